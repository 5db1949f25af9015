// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest inside a QApplication. Without a display named, the tests use
// the offscreen platform (also when the build lists the tests it holds).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
