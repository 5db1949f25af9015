// SPDX-License-Identifier: GPL-3.0-or-later
// Dorvane: the splash first, then the board.

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include "assets/Assets.h"
#include "dialogs/FrmAbout.h"
#include "settings/Salida.h"
#include "translations/Idioma.h"
#include "ui/Altavoz.h"
#include "ui/Argumentos.h"
#include "ui/FrmPrincipal.h"
#include "ui/Senales.h"

namespace {

// Once the splash has been painted, loads the sound player's module (Qt
// Multimedia and its libraries, a few milliseconds), then runs `despues`: the
// splash is not kept waiting for either, and the board needs them ready when
// the splash closes.
class Tras_Pintar : public QObject {
public:
    explicit Tras_Pintar(std::function<void()> despues) : despues_(std::move(despues)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            objeto->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { dorvane::altavoz::Precargar(); });
            QTimer::singleShot(0, this, despues_);
        }
        return false;
    }

private:
    std::function<void()> despues_;
};

}  // namespace

static int Jugar(int argc, char** argv) {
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
    // (games/dorvane), since Qt reads the program's path from /proc/self/exe.
    const QString carpeta = QCoreApplication::applicationDirPath();
    dorvane::AcercaEstado acerca;
    std::unique_ptr<dorvane::FrmPrincipal> ventana;

    // The splash closes itself and opens the board; until then closing it must
    // not end the program.
    app.setQuitOnLastWindowClosed(false);
    // The board's window is made, hidden, while the player looks at the splash
    // (or at once if the splash is closed first): closing the splash then has
    // only to load and show it.
    auto crear = [&] {
        if (ventana) return;
        ventana = std::make_unique<dorvane::FrmPrincipal>(acerca, carpeta);
        ventana->Preparar();
    };
    bool abierta = false;
    auto abrir = [&] {
        if (abierta) return;
        abierta = true;
        crear();
        ventana->Form_Load();
        app.setQuitOnLastWindowClosed(true);
    };
    Tras_Pintar precarga(crear);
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

int main(int argc, char** argv) {
    // --help and --version are answered before any window exists.
    if (const int salida = dorvane::Leer_Argumentos(argc, argv); salida >= 0) return salida;
    // The window, the sounds and the application are gone by now; the sound
    // library's exit handlers are not run (see settings/Salida.h).
    dorvane::Salir(Jugar(argc, argv));
}
