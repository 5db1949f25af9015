// SPDX-License-Identifier: GPL-3.0-or-later
// Dorvane: the splash first, then the board.

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QThreadPool>
#include <QTimer>

#include <memory>

#include "assets/Assets.h"
#include "dialogs/FrmAbout.h"
#include "translations/Idioma.h"
#include "ui/Altavoz.h"
#include "ui/FrmPrincipal.h"
#include "ui/Senales.h"

namespace {

// Once the splash has been painted, loads the sound player's module (Qt
// Multimedia and its libraries, a few milliseconds): the splash is not kept
// waiting for it, and the board needs it ready when the splash closes.
class Tras_Pintar : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            objeto->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { dorvane::altavoz::Precargar(); });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.dorvane.Dorvane"));
    dorvane::InstalarTraducciones(app);
    // Qt loads the sound files on the global thread pool, which would start a
    // thread per file on a machine with many cores; two are plenty for six
    // short sounds, and they go once the sounds are in.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QThreadPool::globalInstance()->setExpiryTimeout(2000);
    dorvane::InitAssets();
    // From pixmaps, not a file name: an icon file would have Qt probe it with
    // every picture format it knows, loading all their plugins before the splash.
    QIcon icono(dorvane::Dibujo(QStringLiteral("icono"), 1.0));
    icono.addPixmap(dorvane::Dibujo(QStringLiteral("icono"), 2.0));
    QApplication::setWindowIcon(icono);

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
    Tras_Pintar precarga;
    dorvane::FrmAbout::Splash(acerca, carpeta, abrir)->installEventFilter(&precarga);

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
