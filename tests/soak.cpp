// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-soak: the real main window under a long run of seeded random input.
//
//   dorvane-soak --seed S --level 0|1|2|3 (--minutes N | --actions N)
//
// Level 0 plays two-player games, 1, 2 and 3 games against the computer as
// Beginner, Advanced and Expert. The driver acts through real Qt events, as a
// careless person would: presses, moves and releases of both buttons on and off the board, the
// menu commands through their actions and their shortcuts, F1, Enter, Esc and
// the arrow keys into whatever dialog is up (the About box among them), the
// Expert's hint, new games and passes at any moment, also while the dice roll
// and while the computer pauses; the Expert's weights lie beside the window
// as beside the game. Every modal box is
// answered at random. After every action it checks the board's invariants, that
// the view draws exactly the model, and that a drag and the pointer agree with
// the game. A failure prints the seed and the action number; the run closes
// with one line: actions=N games=G failures=F.

#define QTEST_QPA_MOUSE_HANDLING  // mouse events through the window system, as a person's
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dialogs/Form1.h"
#include "dialogs/FrmAbout.h"
#include "game/Invariants.h"
#include "settings/Salida.h"
#include "tests/VistaModelo.h"
#include "ui/BoardView.h"
#include "ui/FrmPrincipal.h"

namespace dorvane::soak {

namespace {

using Reloj = std::chrono::steady_clock;
using T = ImagenId::Tipo;

struct Opciones {
    uint64_t seed = 1;
    int level = 0;
    double minutes = 0;
    uint64_t actions = 0;  // 0: until the minutes are up
};

// The window with dice drawn from the run's seed. Each yield of a roll or of the
// computer's pause hands the driver a turn from the event loop before the rules
// go on, so how much happens in a yield follows the seed, not the clock.
class Ventana : public FrmPrincipal {
public:
    Ventana(AcercaEstado& acerca, QString dir, std::mt19937_64& azar) : FrmPrincipal(acerca, std::move(dir)), azar_(azar) {}
    double Random() override { return std::uniform_real_distribution<double>(0.0, 1.0)(azar_); }
    void Ceder(std::function<void()> seguir) override {
        QTimer::singleShot(0, this, [this] {
            if (alCeder) alCeder();
        });
        FrmPrincipal::Ceder(std::move(seguir));
    }
    std::function<void()> alCeder;

private:
    std::mt19937_64& azar_;
};

class Driver {
public:
    Driver(const Opciones& o, QString programDir) : o_(o), programDir_(std::move(programDir)), azar_(o.seed) {
        fin_ = o.minutes > 0 ? Reloj::now() + std::chrono::duration_cast<Reloj::duration>(
                                                  std::chrono::duration<double, std::ratio<60>>(o.minutes))
                             : Reloj::time_point::max();
    }

    // The Level menu's item for the computer this run plays against (Beginner
    // in a two-player run, where the level only waits for a later game).
    const char* MenuNivel() const {
        switch (o_.level) {
            case 2: return "mnuLev2";
            case 3: return "mnuLev3";
            default: return "mnuLev0";
        }
    }

    // Runs windows one after another (an accepted exit closes one) until done.
    void Correr() {
        while (!Terminado()) {
            AcercaEstado acerca;
            Ventana w(acerca, programDir_, dados_);
            w_ = &w;
            w.SetYieldSlice(0);
            w.alCeder = [this] { EnLaEspera(); };
            w.Form_Load();
            w.activateWindow();
            if (!QTest::qWaitForWindowExposed(&w)) std::fprintf(stderr, "the window was never shown\n");
            // The first game starts from the loop, where the driver answers its dialog.
            const uint32_t cadena = ++cadena_;
            QTimer::singleShot(0, [this, cadena] {
                Seguir(cadena);
                pila_.emplace_back();
                Anunciar("the first game");
                if (o_.level != 0) w_->Accion(MenuNivel())->trigger();
                ++games_;
                w_->Accion(o_.level == 0 ? "mnuNew" : "mnuVs")->trigger();
                const std::string hecha = pila_.back();
                pila_.pop_back();
                if (w_ != nullptr && w_->isVisible()) Revisar(hecha);
            });
            QApplication::exec();
            if (w.isVisible()) w.CerrarForzado();
            QApplication::processEvents();
            w_ = nullptr;
        }
    }

    void Informe() const {
        std::printf("actions=%" PRIu64 " games=%" PRIu64 " failures=%" PRIu64 "\n", actions_, games_, failures_);
        std::fflush(stdout);
    }
    uint64_t failures() const { return failures_; }

private:
    bool Terminado() const {
        return failures_ > 0 || (o_.actions > 0 && actions_ >= o_.actions) || Reloj::now() >= fin_;
    }
    int Entero(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(azar_)); }
    bool Moneda(int porCiento) { return Entero(100) < porCiento; }

    // A yield of the rules: now and then an action happens right there.
    void EnLaEspera() {
        if (w_ == nullptr || Terminado() || !w_->isVisible() || Entero(100) >= 5) return;
        Actuar();
    }

    // Queues the next action of this window's run. Each action queues the one
    // after it before it acts, so the run goes on inside whatever modal box or
    // roll the action opens.
    void Seguir(uint32_t cadena) {
        QTimer::singleShot(0, [this, cadena] { Paso(cadena); });
    }

    void Paso(uint32_t cadena) {
        if (w_ == nullptr || cadena != cadena_) return;  // a window whose run is over
        // QTest lets events run right after it sends one; an action found there
        // would nest in the one being sent. Only a loop that an action opened (a
        // modal box, a roll, the computer's pause) takes the next action.
        if (enviando_ > 0 && QThread::currentThread()->loopLevel() == nivelEnvio_) {
            Seguir(cadena);
            return;
        }
        if (Terminado() || !w_->isVisible()) {
            Salir();
            return;
        }
        Seguir(cadena);
        // The speed dialog takes no answer while its chip slides in: waiting for
        // it costs no action, so the run does not depend on how long it takes.
        if (auto* velocidad = qobject_cast<Form1*>(QApplication::activeModalWidget());
            velocidad != nullptr && !velocidad->BtnAceptar->isEnabled())
            return;
        Actuar();
    }

    void Actuar() {
        ++actions_;
        pila_.emplace_back();
        const int nivelAntes = nivelEnvio_;
        nivelEnvio_ = QThread::currentThread()->loopLevel();
        ++enviando_;
        if (QWidget* modal = QApplication::activeModalWidget())
            EnDialogo(modal);
        else
            EnVentana();
        --enviando_;
        nivelEnvio_ = nivelAntes;
        const std::string hecha = pila_.back();
        pila_.pop_back();
        if (w_ != nullptr && w_->isVisible()) Revisar(hecha);
    }

    // Names the action about to be sent; with its number it lets a failure be replayed.
    void Anunciar(std::string que) {
        que = std::to_string(actions_) + ": " + que;
        if (traza_) que += " [depth " + std::to_string(pila_.size()) + "]";
        if (traza_) std::fprintf(stderr, "%s\n", que.c_str());
        if (pila_.empty()) pila_.emplace_back();
        pila_.back() = std::move(que);
    }

    // Ends this window's run: the turn being played unwinds, every loop returns.
    void Salir() {
        ++cadena_;
        if (w_->isVisible()) w_->CerrarForzado();
        QApplication::exit(0);
    }

    // ---- Acting ------------------------------------------------------------------

    QPoint PuntoDeInteres() {
        BoardView& v = *w_->view();
        const Estado& b = w_->board().estado();
        QPoint p;
        switch (Entero(6)) {
            case 0: p = v.Centro({T::Blanca, static_cast<int16_t>(Entero(15))}); break;
            case 1: p = v.Centro({T::Cafe, static_cast<int16_t>(Entero(15))}); break;
            case 2: p = v.Centro({T::Triangle, static_cast<int16_t>(Entero(24))}); break;
            case 3: p = v.Centro({T::Adios, static_cast<int16_t>(Entero(2))}); break;
            case 4: {  // the top chip of a point, where a person grabs
                const int punto = Entero(24);
                if (b.LST[punto].Empty()) return PuntoDeInteres();
                p = v.Centro({b.Puntos[punto].Color == kBlanca ? T::Blanca : T::Cafe, b.LST[punto].Top()});
                break;
            }
            default: p = v.Centro({T::Dado, static_cast<int16_t>(Entero(2))}); break;
        }
        // Somewhere on the picture, not only its centre.
        return v.mapTo(w_->centralWidget(), p + QPoint(Entero(21) - 10, Entero(21) - 10));
    }

    QPoint Punto() {
        QWidget* fondo = w_->centralWidget();
        if (Moneda(75)) return PuntoDeInteres();
        return {Entero(fondo->width()), Entero(fondo->height())};  // anywhere, on the board or off it
    }

    void Raton() {
        QWidget* fondo = w_->centralWidget();
        const Qt::MouseButton boton = Moneda(85) ? Qt::LeftButton : Qt::RightButton;
        const QPoint p = Punto();
        const auto xy = [&] { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
        const bool pulsado = (botones_ & boton) != 0;
        switch (Entero(4)) {
            case 0:
                if (pulsado) break;
                botones_ |= boton;
                Anunciar("press " + std::string(boton == Qt::LeftButton ? "left" : "right") + " at " + xy());
                QTest::mousePress(fondo, boton, {}, p);
                return;
            case 1:
                if (!pulsado) break;
                botones_ &= ~boton;
                Anunciar("release " + std::string(boton == Qt::LeftButton ? "left" : "right") + " at " + xy());
                QTest::mouseRelease(fondo, boton, {}, p);
                return;
            case 2:
                Anunciar("move to " + xy());
                QTest::mouseMove(fondo, p);
                return;
            default:
                break;
        }
        if (pulsado) {  // let go first, where the pointer is
            botones_ &= ~boton;
            Anunciar("release " + std::string(boton == Qt::LeftButton ? "left" : "right") + " at " + xy());
            QTest::mouseRelease(fondo, boton, {}, p);
            return;
        }
        Anunciar("click " + std::string(boton == Qt::LeftButton ? "left" : "right") + " at " + xy());
        QTest::mouseClick(fondo, boton, {}, p);
    }

    void Tecla(QWindow* ventana, Qt::Key k, Qt::KeyboardModifiers m, const char* nombre) {
        Anunciar(std::string("key ") + nombre);
        QTest::keyClick(ventana, k, m);
    }

    void Menu(const char* nombre) {
        Anunciar(std::string("menu ") + nombre);
        w_->Accion(nombre)->trigger();
    }

    // A drag a player means: the top chip of a point of the side to move (or of
    // its bar) towards the point one of the dice shows, released there or, now
    // and then, held on while other things happen.
    void Jugada() {
        const Estado& b = w_->board().estado();
        BoardView& v = *w_->view();
        const int16_t lado = b.Turno;
        if (lado == 0 || !b.Jugando || (lado == kCafe && w_->programa().Nivel != 0 && Moneda(90))) return Raton();
        const int dado = Moneda(50) ? b.Valor_Dado1 : b.Valor_Dado2;
        const int barra = lado == kBlanca ? kBarraBlanca : kBarraCafe;
        int desde = barra;
        if (b.LST[barra].Empty()) {
            std::vector<int> propios;
            for (int p = 0; p < 24; ++p)
                if (!b.LST[p].Empty() && b.Puntos[p].Color == lado) propios.push_back(p);
            if (propios.empty()) return Raton();
            desde = propios[static_cast<size_t>(Entero(static_cast<int>(propios.size())))];
        }
        const int hasta = desde == barra ? (lado == kBlanca ? dado - 1 : 24 - dado) : desde + lado * dado;
        QWidget* fondo = w_->centralWidget();
        const T tipo = lado == kBlanca ? T::Blanca : T::Cafe;
        const QPoint a = v.mapTo(fondo, v.Centro({tipo, b.LST[desde].Top()}));
        const QPoint z = hasta >= 0 && hasta < 24 ? v.mapTo(fondo, v.Centro({T::Triangle, static_cast<int16_t>(hasta)}))
                                                  : v.mapTo(fondo, v.Centro({T::Adios, static_cast<int16_t>(lado == kBlanca ? 1 : 0)}));
        if ((botones_ & Qt::LeftButton) != 0) return Raton();
        const bool suelta = Moneda(85);
        Anunciar("drag from " + std::to_string(desde) + " towards " + std::to_string(hasta) + (suelta ? "" : ", held"));
        botones_ |= Qt::LeftButton;
        QTest::mousePress(fondo, Qt::LeftButton, {}, a);
        if (w_ == nullptr || !w_->isVisible()) return;
        QTest::mouseMove(fondo, z);
        if (!suelta || w_ == nullptr || !w_->isVisible()) return;
        botones_ &= ~Qt::LeftButton;
        QTest::mouseRelease(fondo, Qt::LeftButton, {}, z);
    }

    void EnVentana() {
        const int r = Entero(1000);
        if (r < 450) return Jugada();
        if (r < 700) return Raton();
        // The window takes the keys back, as after a click on it.
        if (!w_->isActiveWindow()) w_->activateWindow();
        QWindow* ventana = w_->windowHandle();
        const bool contra = o_.level != 0;
        if (r < 720) return Tecla(ventana, Qt::Key_F9, {}, "F9");
        if (r < 735) return Menu("mnuPasar");
        if (r < 738) {
            ++games_;
            return Tecla(ventana, contra ? Qt::Key_C : Qt::Key_J, Qt::ControlModifier, contra ? "Ctrl+C" : "Ctrl+J");
        }
        if (r < 741) {
            ++games_;
            return Menu(contra ? "mnuVs" : "mnuNew");
        }
        if (r < 742) {  // the other kind of game, now and then
            ++games_;
            return Menu(contra ? "mnuNew" : "mnuVs");
        }
        if (r < 760) return Moneda(50) ? Tecla(ventana, Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z") : Menu("mnuDeshacer");
        if (r < 762) return Menu("mnuEstadisticas");
        if (r < 764) return Menu("mnuAjustar");  // the board scaled to the window, or not
        if (r < 800) return Jugada();
        if (r < 815) return Tecla(ventana, Qt::Key_F1, {}, "F1");
        if (r < 820) return Menu(Moneda(50) ? "mnuCont" : "mnuIndice");
        if (r < 830) return Menu(MenuNivel());
        if (r < 840) return Menu("mnuSonido");
        if (r < 842) return Menu("mnuVel");
        if (r < 850) return Menu("mnuSalir");
        if (r < 870) return Tecla(ventana, Moneda(50) ? Qt::Key_Return : Qt::Key_Escape, {}, "Enter/Esc");
        if (r < 885) {
            Anunciar("close the help window");
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("dorvane::HelpWindow") && top->isVisible()) top->close();
            return;
        }
        if (r < 890) return Menu("mnuAcerca");
        if (r < 905) return Moneda(50) ? Tecla(ventana, Qt::Key_H, Qt::ControlModifier, "Ctrl+H") : Menu("mnuHint");
        return Raton();
    }

    void EnDialogo(QWidget* modal) {
        QWindow* ventana = modal->windowHandle();
        // A button still held from the board is let go first, over the board:
        // the box swallows that release, as it does a person's.
        for (const Qt::MouseButton boton : {Qt::LeftButton, Qt::RightButton}) {
            if ((botones_ & boton) == 0) continue;
            botones_ &= ~boton;
            Anunciar(std::string("release ") + (boton == Qt::LeftButton ? "left" : "right") + " under the box");
            QTest::mouseRelease(w_->centralWidget(), boton, {}, Punto());
            return;
        }
        // The About box would close itself on its clock, after a time the run
        // does not decide: its clock is stopped, and the keys and clicks the
        // run sends close it, as a person's do.
        if (auto* acerca = qobject_cast<FrmAbout*>(modal); acerca != nullptr && acerca->Timer1->isActive()) {
            Anunciar("the About box's clock stopped");
            acerca->Timer1->stop();
            return;
        }
        const int r = Entero(100);
        if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && r < 60) {
            const QList<QAbstractButton*> botones = box->buttons();
            QAbstractButton* b = botones.at(Entero(static_cast<int>(botones.size())));
            Anunciar("box \"" + box->text().toStdString() + "\": " + b->text().toStdString());
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
        if (r < 25) return Tecla(ventana, Qt::Key_Return, {}, "Enter");
        if (r < 40) return Tecla(ventana, Qt::Key_Escape, {}, "Esc");
        if (r < 45) return Tecla(ventana, Qt::Key_F1, {}, "F1");
        if (r < 60) return Tecla(ventana, Moneda(50) ? Qt::Key_Left : Qt::Key_Right, {}, "Left/Right");
        if (r < 65) return Tecla(ventana, Qt::Key_Tab, {}, "Tab");
        if (r < 70) return Tecla(ventana, Qt::Key_Space, {}, "Space");
        if (r < 90) {
            const QList<QAbstractButton*> botones = modal->findChildren<QAbstractButton*>();
            if (!botones.isEmpty()) {
                QAbstractButton* b = botones.at(Entero(static_cast<int>(botones.size())));
                Anunciar("dialog button " + b->text().toStdString());
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        Anunciar("click on the board under the box");
        QTest::mouseClick(w_->centralWidget(), Qt::LeftButton, {}, Punto());
    }

    // ---- Checking ------------------------------------------------------------------

    void Revisar(const std::string& despues) {
        const Board& b = w_->board();
        std::string fallo = CheckInvariants(b);
        if (fallo.empty()) fallo = test::DiferenciasDeVista(*w_->view(), b);
        // A drag belongs to the game and the turn it was started in, and no modal
        // box opens over it. The driver keeps its own record of where each drag
        // began, so this holds whatever the window believes.
        const auto& arrastre = w_->view()->Arrastre();
        const Agarre ahora{b.Generacion(), b.estado().Turno};
        if (!arrastre) {
            agarre_.reset();
        } else if (!agarre_) {
            agarre_ = ahora;
        } else if (fallo.empty() && !(*agarre_ == ahora)) {
            fallo = agarre_->generacion != ahora.generacion ? "a drag is still held in a new game"
                                                            : "a drag is still held after its turn ended";
        }
        if (fallo.empty() && arrastre && QApplication::activeModalWidget() != nullptr)
            fallo = "a drag is still held under a modal box";
        if (fallo.empty() && arrastre && !b.ArrastreVigente(*arrastre))
            fallo = "the rules hold the drag's turn over, the view still holds the drag";
        if (fallo.empty() && !w_->Ocupado()) {
            const QCursor* puntero = QApplication::overrideCursor();
            if (!arrastre && puntero != nullptr) fallo = "the pointer stays changed with no drag and nothing busy";
            if (arrastre && (puntero == nullptr || puntero->shape() != Qt::BitmapCursor))
                fallo = "a chip is dragged without the ring pointer";
        }
        if (fallo.empty()) return;
        ++failures_;
        std::fprintf(stderr, "FAILURE seed=%" PRIu64 " level=%d after action %s: %s\n", o_.seed, o_.level,
                     despues.c_str(), fallo.c_str());
    }

    struct Agarre {
        uint32_t generacion;
        int16_t turno;
        friend bool operator==(const Agarre&, const Agarre&) = default;
    };

    Opciones o_;
    QString programDir_;
    std::optional<Agarre> agarre_;  // the game and turn the drag held now began in
    std::mt19937_64 azar_;                      // the driver's choices
    std::mt19937_64 dados_{azar_()};            // the game's dice, from the same seed
    Reloj::time_point fin_;
    Ventana* w_ = nullptr;
    Qt::MouseButtons botones_ = Qt::NoButton;
    std::vector<std::string> pila_;  // the action each nested step is sending
    int enviando_ = 0;    // actions being sent, nested
    int nivelEnvio_ = 0;  // the event loop level the innermost one was sent from
    bool traza_ = qEnvironmentVariableIsSet("DORVANE_SOAK_TRACE");  // every action on stderr
    uint32_t cadena_ = 0;  // which window's run the queued actions belong to
    uint64_t actions_ = 0, games_ = 0, failures_ = 0;
};

int Uso(const char* programa) {
    std::fprintf(stderr, "usage: %s --seed S --level 0|1|2|3 (--minutes N | --actions N)\n", programa);
    return 2;
}

}  // namespace

int Main(int argc, char** argv) {
    Opciones o;
    for (int i = 1; i < argc; i += 2) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (v == nullptr || *v == '\0' || *v == '-') return Uso(argv[0]);
        char* fin = nullptr;
        if (std::strcmp(a, "--seed") == 0) {
            o.seed = std::strtoull(v, &fin, 10);
        } else if (std::strcmp(a, "--level") == 0) {
            o.level = static_cast<int>(std::strtol(v, &fin, 10));
            if (o.level < 0 || o.level > 3) return Uso(argv[0]);
        } else if (std::strcmp(a, "--minutes") == 0) {
            o.minutes = std::strtod(v, &fin);
        } else if (std::strcmp(a, "--actions") == 0) {
            o.actions = std::strtoull(v, &fin, 10);
        } else {
            return Uso(argv[0]);
        }
        if (fin == nullptr || *fin != '\0') return Uso(argv[0]);
    }
    if (o.minutes <= 0 && o.actions == 0) return Uso(argv[0]);

    // The settings the run writes (an accepted exit saves them) stay in a folder of its own.
    QTemporaryDir ajustes;
    if (!ajustes.isValid()) return 2;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());

    // The game's files, found beside the program under the program's own name,
    // so F1 opens the real help book.
    QTemporaryDir programa;
    if (!programa.isValid()) return 2;
    const QString runtime = QStringLiteral(DORVANE_RUNTIME_DIR);
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    for (const auto& [desde, hacia] : {std::pair{QStringLiteral("Sonidos"), QStringLiteral("Sonidos")},
                                       {QStringLiteral("Dorvane.avi"), QStringLiteral("Dorvane.avi")},
                                       {QStringLiteral("dorvane.qch"), QStringLiteral("dorvane.qch")},
                                       {QStringLiteral("dorvane.qhc"), base + QStringLiteral(".qhc")},
                                       {QStringLiteral("dorvane-expert-2.dvnn"), QStringLiteral("dorvane-expert-2.dvnn")}})
        QFile::link(runtime + QLatin1Char('/') + desde, programa.path() + QLatin1Char('/') + hacia);

    Driver driver(o, programa.path());
    driver.Correr();
    driver.Informe();
    return driver.failures() == 0 ? 0 : 1;
}

}  // namespace dorvane::soak

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int estado = 0;
    // The unfinished game a window keeps goes into a folder of the run's own.
    QTemporaryDir estadoUsuario;
    if (estadoUsuario.isValid()) qputenv("XDG_STATE_HOME", estadoUsuario.path().toLocal8Bit());
    {
        QApplication app(argc, argv);
        estado = dorvane::soak::Main(argc, argv);
    }
    // Not through the libraries' exit handlers: the sound library's can abort
    // a run that found nothing wrong (see settings/Salida.h).
    dorvane::Salir(estado);
}
