// Dorvane: the splash first, then the board.

#include <QApplication>
#include <QIcon>

#include <memory>

#include "assets/Assets.h"
#include "dialogs/FrmAbout.h"
#include "ui/FrmPrincipal.h"
#include "ui/Senales.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.dorvane.Dorvane"));
    dorvane::InitAssets();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icono.png")));

    const QString carpeta = QCoreApplication::applicationDirPath();
    dorvane::AcercaEstado acerca;
    std::unique_ptr<dorvane::FrmPrincipal> ventana;

    // The splash closes itself and opens the board; until then closing it must
    // not end the program.
    app.setQuitOnLastWindowClosed(false);
    auto abrir = [&] {
        if (ventana) return;
        ventana = std::make_unique<dorvane::FrmPrincipal>(acerca, carpeta);
        ventana->Form_Load();
        app.setQuitOnLastWindowClosed(true);
    };
    dorvane::FrmAbout::Splash(acerca, carpeta, abrir);

    // A termination signal ends the game at once, also from inside a dialog:
    // nothing is asked and nothing is written.
    dorvane::Senales senales([&] {
        if (ventana) ventana->CerrarForzado();
        QCoreApplication::quit();
    });
    // Once the game has decided to end, no library may keep the process alive.
    dorvane::Senales::Vigilar();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { dorvane::Senales::Plazo(); });
    return app.exec();
}
