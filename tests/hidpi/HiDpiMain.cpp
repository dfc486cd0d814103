// main() of the high-resolution tests. Qt reads QT_SCALE_FACTOR once, when the application is
// made, so it is fixed here first: 2 unless the caller asked for another scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Fonts.hpp"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", "2");
    }
    std::unique_ptr<QTemporaryDir> runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeFolder = std::make_unique<QTemporaryDir>();
        if (runtimeFolder->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
        }
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kolvaron::RegisterDesignFonts();
    return RUN_ALL_TESTS();
}
