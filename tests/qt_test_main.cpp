// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest inside a QApplication. Without a display named, the tests use
// the offscreen platform (also when the build lists the tests it holds).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/Salida.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int estado = 0;
    // The unfinished game a window keeps goes into a folder of the tests' own.
    QTemporaryDir estadoUsuario;
    if (estadoUsuario.isValid()) qputenv("XDG_STATE_HOME", estadoUsuario.path().toLocal8Bit());
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        estado = RUN_ALL_TESTS();
    }
    // Not through the libraries' exit handlers: the sound library's can abort
    // a program whose tests all passed (see settings/Salida.h).
    dorvane::Salir(estado);
}
