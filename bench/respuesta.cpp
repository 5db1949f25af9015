// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the computer answers: from the person's last drop of a turn to the
// computer's first step, in the real window (offscreen), at a speed setting
// and level, how deep the call stack is when that step is taken, and the
// longest the window's event loop stood still during the computer's turn (a
// timer of 1 ms keeps time).
//
//   dorvane-bench-respuesta [--speed V] [--rounds N] [--level L]
//
// Prints one line per round and a closing line with min/median/max.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/Colocar.h"
#include "dialogs/FrmVolado.h"
#include "ui/BoardView.h"
#include "ui/FrmPrincipal.h"

using namespace dorvane;

namespace {

using Reloj = std::chrono::steady_clock;

int Profundidad() {
    void* marcos[4096];
    return backtrace(marcos, 4096);
}

// Sees the computer's first step of a turn.
class Vigia : public ComputerWatcher {
public:
    Reloj::time_point visto{};
    int profundidad = 0;
    bool listo = false;
    void AntesDelPaso(int16_t, int16_t) override {
        if (listo) return;
        visto = Reloj::now();
        profundidad = Profundidad();
        listo = true;
    }
    void DespuesDelPaso(const Jugada&) override {}
};

// The deepest stack a timer of the window's event loop was called from.
int maximaEspera = 0;
// The last tick of the 1 ms timer, and the longest gap between two ticks.
Reloj::time_point ultimoLatido{};
double mayorQuietud = 0;

// Answers the boxes and the starting-player dialog as soon as they show.
void Contestar() {
    const auto ahora = Reloj::now();
    mayorQuietud = std::max(mayorQuietud, std::chrono::duration<double, std::milli>(ahora - ultimoLatido).count());
    ultimoLatido = ahora;
    maximaEspera = std::max(maximaEspera, Profundidad());
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* b = box->button(QMessageBox::Ok);
        if (b == nullptr) b = box->button(QMessageBox::Yes);
        if (b != nullptr) b->click();
    } else if (auto* volado = qobject_cast<FrmVolado*>(modal)) {
        volado->Btn->click();
    }
}

}  // namespace

int main(int argc, char** argv) {
    int velocidad = 1, rondas = 20, nivel = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--speed") == 0) velocidad = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0) rondas = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--level") == 0) nivel = std::atoi(argv[i + 1]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    AcercaEstado acerca;
    FrmPrincipal w(acerca, QCoreApplication::applicationDirPath());
    w.Form_Load();
    QTimer contestador;
    QObject::connect(&contestador, &QTimer::timeout, &Contestar);
    contestador.start(1);

    Vigia vigia;
    w.computadora().SetWatcher(&vigia);
    w.mnuLev_Click(nivel == 1 ? 0 : nivel);  // the menu's items: 0 Beginner, 2 Advanced, 3 Expert
    std::vector<double> ms, quietudes;
    std::vector<int> profundidades;
    for (int r = 0; r < rondas; ++r) {
        w.Accion("mnuVs")->trigger();
        // Until the game has begun and it is white's turn with the dice shown.
        const auto hasta = Reloj::now() + std::chrono::seconds(20);
        while (Reloj::now() < hasta &&
               !(w.board().estado().Jugando && w.board().estado().Turno == kBlanca && w.board().estado().Dado[0].Visible))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!w.board().estado().Jugando) {
            std::fprintf(stderr, "round %d: no game began\n", r);
            return 1;
        }
        // White has one chip step left: 12 to 15 with a 3; brown then answers.
        w.programa().Velocidad = static_cast<int16_t>(velocidad);
        Dados d;
        d.v1 = 3;
        d.vis1 = true;
        Colocar(w.board(), Posicion::Inicial(), kBlanca, d);
        vigia.listo = false;
        const int16_t chip = w.board().estado().LST[11].Top();
        const auto arrastre = w.board().Blanca_MouseDown(chip, 1);
        if (!arrastre) return 1;
        maximaEspera = 0;
        const auto t0 = Reloj::now();
        ultimoLatido = t0;
        mayorQuietud = 0;
        w.view()->onDrop(*arrastre, ImagenId{ImagenId::Tipo::Triangle, 14});
        while (!vigia.listo && Reloj::now() < t0 + std::chrono::seconds(60))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!vigia.listo) {
            std::fprintf(stderr, "round %d: the computer did not move\n", r);
            return 1;
        }
        // The rest of brown's turn, and white's roll after it.
        while (!(w.board().estado().Turno == kBlanca && w.board().estado().Jugando) &&
               Reloj::now() < t0 + std::chrono::seconds(120))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ms.push_back(std::chrono::duration<double, std::milli>(vigia.visto - t0).count());
        profundidades.push_back(maximaEspera);
        quietudes.push_back(mayorQuietud);
        std::printf("round %d: %.1f ms; first step at %d frames, timers at up to %d frames; loop still for up to %.1f ms\n",
                    r, ms.back(), vigia.profundidad, maximaEspera, mayorQuietud);
    }
    std::vector<double> orden = ms;
    std::sort(orden.begin(), orden.end());
    std::sort(profundidades.begin(), profundidades.end());
    std::sort(quietudes.begin(), quietudes.end());
    std::printf("speed=%d level=%d rounds=%d first_step_ms min=%.1f median=%.1f max=%.1f timer_depth=%d..%d "
                "loop_still_ms min=%.1f median=%.1f max=%.1f\n",
                velocidad, nivel, rondas, orden.front(), orden[orden.size() / 2], orden.back(), profundidades.front(),
                profundidades.back(), quietudes.front(), quietudes[quietudes.size() / 2], quietudes.back());
    w.CerrarForzado();
    return 0;
}
