// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Registro.h"

#include <algorithm>

namespace dorvane {

namespace {

// Builds a game turn by turn and answers questions about it by replaying. Only the starting
// position is kept: En plays the recorded steps forward from it, and the methods that add or
// remove steps ask it where the chips stand. What a step may do is decided by DadoDelPaso and
// AplicarPaso. The winner is the one result stored, so it is set when a step wins and looked at
// again when steps are taken back.
bool EnTablero(int t) { return t >= 0 && t <= 23; }

// Whether `paso` would hit: it reaches a point where one chip of the other side stands.
bool Comeria(const Posicion& pos, int16_t color, PasoTurno paso) {
    // Chips count in their side's sign, so -color is exactly one opposing chip. The range test
    // comes first because the tray is no index of `puntos`.
    return EnTablero(paso.hasta) && pos.puntos[static_cast<size_t>(paso.hasta)] == -color;
}

bool Ganado(const Posicion& pos) { return pos.fuera[0] == 15 || pos.fuera[1] == 15; }

}  // namespace

bool Registro::AgregarTurno(int16_t color, int dado1, int dado2, uint64_t azar) {
    if (color != kBlanca && color != kCafe) return false;
    if (dado1 < 1 || dado1 > 6 || dado2 < 1 || dado2 > 6) return false;
    TurnoJugado t;
    t.color = color;
    t.dado1 = static_cast<int16_t>(dado1);
    t.dado2 = static_cast<int16_t>(dado2);
    t.azar = azar;
    turnos.push_back(std::move(t));
    return true;
}

bool Registro::AgregarPaso(PasoTurno paso) {
    if (turnos.empty() || turnos.back().pasado) return false;
    TurnoJugado& t = turnos.back();
    const Instante ahora = En(turnos.size() - 1, t.pasos.size());
    if (Ganado(ahora.posicion) || DadoDelPaso(ahora.posicion, ahora.dados, t.color, paso) == 0) return false;
    // The hit is read from the position before the step: once applied, the hit chip is on the bar
    // and the point holds the mover's.
    t.pasos.push_back({paso, Comeria(ahora.posicion, t.color, paso)});
    Posicion despues = ahora.posicion;
    Dados dados = ahora.dados;
    AplicarPaso(despues, dados, t.color, paso);
    if (Ganado(despues)) ganador = t.color;
    return true;
}

bool Registro::MarcarPase() {
    if (turnos.empty()) return false;
    turnos.back().pasado = true;
    return true;
}

bool Registro::DeshacerPaso() {
    if (turnos.empty()) return false;
    TurnoJugado& t = turnos.back();
    // A pass came after the turn's steps, so it is taken back alone and first; the next call
    // removes a step.
    if (t.pasado) {
        t.pasado = false;
        return true;
    }
    if (t.pasos.empty()) return false;
    t.pasos.pop_back();
    if (ganador != 0 && !Ganado(Final())) ganador = 0;
    return true;
}

bool Registro::QuitarTurno() {
    if (turnos.empty()) return false;
    turnos.pop_back();
    if (ganador != 0 && !Ganado(Final())) ganador = 0;
    return true;
}

Instante Registro::En(size_t turno, size_t pasos) const {
    Instante m;
    m.posicion = inicio;
    const size_t hasta = std::min(turno, turnos.size());
    // En(2, 1) plays turns 0 and 1 whole, then one step of turn 2. Each turn starts with fresh
    // dice, so what an earlier one left unused does not carry over.
    for (size_t i = 0; i <= hasta && i < turnos.size(); ++i) {
        const TurnoJugado& t = turnos[i];
        m.dados = Dados::Tirada(t.dado1, t.dado2);
        m.color = t.color;
        const size_t n = i == hasta ? std::min(pasos, t.pasos.size()) : t.pasos.size();
        for (size_t k = 0; k < n; ++k) AplicarPaso(m.posicion, m.dados, t.color, t.pasos[k].paso);
    }
    if (turno >= turnos.size()) {
        // After the last turn: nobody has rolled yet.
        m.dados = Dados{};
        m.color = turnos.empty() ? int16_t{0} : static_cast<int16_t>(-turnos.back().color);
    }
    return m;
}

Posicion Registro::Final() const { return En(turnos.size(), 0).posicion; }

bool Registro::TurnoValido(size_t i) const {
    if (i >= turnos.size()) return false;
    return TurnoValido(En(i, 0).posicion, turnos[i], regla);
}

bool Registro::TurnoValido(const Posicion& inicio, const TurnoJugado& t, Regla regla) {
    if (Ganado(inicio)) return false;  // nobody plays after the game is won
    if (t.color != kBlanca && t.color != kCafe) return false;
    const Dados tirada = Dados::Tirada(t.dado1, t.dado2);
    Posicion pos = inicio;
    Dados dados = tirada;
    for (const PasoJugado& p : t.pasos) {
        if (Ganado(pos) || DadoDelPaso(pos, dados, t.color, p.paso) == 0) return false;
        // The recorded hit must agree with the board, in both directions.
        if (p.comio != Comeria(pos, t.color, p.paso)) return false;
        AplicarPaso(pos, dados, t.color, p.paso);
    }
    std::array<PasoTurno, 30> quedan;
    // A step still playable means the turn was cut short: a 52 with the 5 played and the 2
    // playable is refused, and `pasado` makes no difference.
    if (!Ganado(pos) && PasosPosibles(pos, dados, t.color, quedan) > 0) return false;
    if (regla == Regla::Libre) return true;
    // Under the standard rule the end must be one it allows. (A bear-off by the
    // larger die may reach in one step an end the rule reaches in two.)
    thread_local GeneradorTurnos gen;
    thread_local std::vector<TurnoCompleto> permitidos;
    // The list starts from the whole roll and the position before the turn, not from what the
    // steps left. When nothing can be played it holds one entry ending at `inicio`, so a turn
    // without steps still matches.
    gen.Generar(inicio, tirada, t.color, permitidos, Regla::Estandar);
    // Ends are compared, not steps, so 13/8 13/11 and 13/11 13/8 count as the same play.
    return std::any_of(permitidos.begin(), permitidos.end(), [&](const TurnoCompleto& c) {
        return c.final == pos;
    });
}

}  // namespace dorvane
