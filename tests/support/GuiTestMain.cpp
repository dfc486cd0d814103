// main() for GoogleTest programs that need a QApplication. gtest_discover_tests runs the
// binary without the test's environment, so the offscreen platform is chosen here as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Fonts.hpp"

namespace {

// Returns the runtime folder it made, removed again when the program ends (ctest starts one
// process per test, so leftovers would pile up).
std::unique_ptr<QTemporaryDir> PrepareEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A fresh private folder (QTemporaryDir makes it 0700): Qt complains on every start
        // otherwise.
        auto folder = std::make_unique<QTemporaryDir>();
        if (folder->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
            return folder;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QTemporaryDir> runtimeFolder = PrepareEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kolvaron::RegisterDesignFonts();
    return RUN_ALL_TESTS();
}
