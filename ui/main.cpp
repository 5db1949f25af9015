// Dorvane: the splash first, then the board.

#include <QApplication>
#include <QIcon>

#include <memory>

#include "assets/Assets.h"
#include "dialogs/FrmAbout.h"
#include "translations/Idioma.h"
#include "ui/FrmPrincipal.h"
#include "ui/Senales.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.dorvane.Dorvane"));
    dorvane::InstalarTraducciones(app);
    dorvane::InitAssets();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icono.png")));

    // The program's own folder, where its sounds, animation and help lie: the
    // real one, also when the program is started through a link to it
    // (bin/dorvane), since Qt reads the program's path from /proc/self/exe.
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
    return app.exec();
}
