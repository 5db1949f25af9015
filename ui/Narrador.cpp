// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Narrador.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>

#include "game/Notacion.h"
#include "ui/LineaDeEstado.h"

namespace dorvane {

namespace {

// The steps from `pos` to `meta` with `dados`, by the rules' own steps; the
// first way found.
bool Camino(const Posicion& pos, const Dados& dados, int16_t color, const Posicion& meta,
            std::vector<PasoTurno>& pasos) {
    if (pos == meta) return true;
    if (pasos.size() >= 4) return false;
    std::array<PasoTurno, 30> posibles;
    const int n = PasosPosibles(pos, dados, color, posibles);
    for (int k = 0; k < n; ++k) {
        Posicion p = pos;
        Dados d = dados;
        AplicarPaso(p, d, color, posibles[k]);
        pasos.push_back(posibles[k]);
        if (Camino(p, d, color, meta, pasos)) return true;
        pasos.pop_back();
    }
    return false;
}

bool Ganado(const Estado& e) { return e.LST[kFueraBlanca].Count() == 15 || e.LST[kFueraCafe].Count() == 15; }

}  // namespace

QString JugadaEnNotacion(int16_t color, const Posicion& antes, const std::vector<PasoTurno>& pasos) {
    return QString::fromStdString(FormatearPasos(color, ConGolpes(antes, color, pasos), Forma::Pasos));
}

QString AnunciarJugada(int16_t color, const Posicion& antes, const std::vector<PasoTurno>& pasos) {
    const QString jugada = JugadaEnNotacion(color, antes, pasos);
    return color == kBlanca ? Narrador::tr("White played %1").arg(jugada) : Narrador::tr("Brown played %1").arg(jugada);
}

Narrador::Novedades Narrador::Observar() {
    Novedades n;
    const Estado& e = board_.estado();
    const Posicion ahora = Posicion::De(e);

    // A chip that went to the bar since the last look: on a point where it
    // stood alone and the other side stands now.
    if (visto_) {
        for (int16_t victima : {kBlanca, kCafe}) {
            if (ahora.barra[Lado(victima)] <= previa_.barra[Lado(victima)]) continue;
            const int signo = victima == kBlanca ? 1 : -1;
            for (int p = 0; p < 24; ++p) {
                if (previa_.puntos[p] != signo || ahora.puntos[p] * signo >= 0) continue;
                golpes_.push_back({p, victima, board_.Vuelta()});
                n.anuncios.push_back(victima == kBlanca
                                         ? tr("A white chip was hit on point %1.").arg(NumeroDePunto(p))
                                         : tr("A brown chip was hit on point %1.").arg(NumeroDePunto(p)));
            }
        }
    }

    // A new turn (a roll, a new game, a move taken back): the one before ends.
    if (!visto_ || board_.Vuelta() != vuelta_.numero) {
        CerrarVuelta(ahora, n);
        vuelta_ = Vuelta{};
        vuelta_.numero = board_.Vuelta();
        vuelta_.generacion = board_.Generacion();
        vuelta_.lado = e.Turno;
        vuelta_.computadora = e.Turno == kCafe && board_.programa().Nivel != 0;
        vuelta_.inicio = ahora;
        // A hit is shown until the side that made it is to move again.
        std::erase_if(golpes_, [&](const Golpe& g) {
            return board_.Generacion() != vuelta_.generacion || (g.vuelta != vuelta_.numero && g.victima == -e.Turno);
        });
    }
    // The dice of the turn: the roll sets them one after the other, and the
    // computer may play without the board being looked at again.
    if (e.Dado[0].Visible || e.Dado[1].Visible) {
        vuelta_.v1 = e.Valor_Dado1;
        vuelta_.v2 = e.Valor_Dado2;
    }
    if (e.Jugando) {
        if (!vuelta_.anunciada && !vuelta_.computadora) n.anuncios.push_back(LineaDeEstado::Turno(board_));
        vuelta_.anunciada = true;
    }
    if (Ganado(e) && ganadorDe_ != board_.Generacion() + 1) {
        CerrarVuelta(ahora, n);
        ganadorDe_ = board_.Generacion() + 1;
        n.anuncios.push_back(LineaDeEstado::Turno(board_));
    }
    previa_ = ahora;
    visto_ = true;
    return n;
}

void Narrador::CerrarVuelta(const Posicion& ahora, Novedades& n) {
    if (!visto_ || !vuelta_.computadora || vuelta_.cerrada || vuelta_.v1 == 0) return;
    vuelta_.cerrada = true;
    // A new game began meanwhile: that turn is not this game's.
    if (vuelta_.generacion != board_.Generacion()) return;
    std::vector<PasoTurno> pasos;
    if (!Camino(vuelta_.inicio, Dados::Tirada(vuelta_.v1, vuelta_.v2), kCafe, ahora, pasos) || pasos.empty()) return;
    n.anuncios.push_back(AnunciarJugada(kCafe, vuelta_.inicio, pasos));
    n.jugada = pasos;
    n.antes = vuelta_.inicio;
}

}  // namespace dorvane
