// main() for GoogleTest programs that need a QApplication. gtest_discover_tests runs the
// binary without the test's environment, so the offscreen platform is chosen here as well.
#include <QApplication>
#include <QByteArray>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "Fonts.hpp"

namespace {

void PrepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A fresh private folder: Qt insists on mode 0700 and complains on every start otherwise.
        std::string folder = "/tmp/kolvaron-test-runtime-XXXXXX";
        if (mkdtemp(folder.data()) != nullptr) {
            qputenv("XDG_RUNTIME_DIR", QByteArray(folder.c_str()));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kolvaron::RegisterDesignFonts();
    return RUN_ALL_TESTS();
}
