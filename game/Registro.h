// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game as a record: where it started, the rule it is played by, and every
// turn in order — the side, the dice, the chip steps (passes included). The
// board's state is one moment of it; Undo, the move list, saving, opening and
// reviewing all read the record.
//
// Plain values: a record copies and compares as a whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Turnos.h"

namespace dorvane {

// One chip step as it was played: the board's step and whether it hit a lone
// chip of the other side on the point it reached.
struct PasoJugado {
    PasoTurno paso;
    bool comio = false;
    friend bool operator==(const PasoJugado&, const PasoJugado&) = default;
};

// One turn: the side, the dice as rolled (die 1, die 2), the steps in the order
// played, and whether the turn ended with the Pass command.
struct TurnoJugado {
    int16_t color = kBlanca;
    int16_t dado1 = 0, dado2 = 0;
    std::vector<PasoJugado> pasos;
    bool pasado = false;
    // Where the random stream stood before these dice were rolled: whoever rolls
    // fills it in, so that taking the turn back can roll the same dice again.
    // The record never reads it.
    uint64_t azar = 0;
    friend bool operator==(const TurnoJugado&, const TurnoJugado&) = default;
};

// A moment of the game: the chips, the dice still to play and the side to move.
struct Instante {
    Posicion posicion;
    Dados dados;
    int16_t color = 0;  // 0 before the first turn
};

class Registro {
public:
    Posicion inicio = Posicion::Inicial();
    Regla regla = Regla::Libre;
    // The players' names, by side (Lado: 0 white, 1 brown).
    std::array<std::string, 2> nombres{};
    // The side whose moves a match file writes in its left column.
    int16_t izquierda = kBlanca;
    // The winner (kBlanca, kCafe) when the game is over, 0 while it is not: set
    // by the step that bears off the fifteenth chip. A game read from a file may
    // end before that (a side resigned there).
    int16_t ganador = 0;
    std::vector<TurnoJugado> turnos;

    friend bool operator==(const Registro&, const Registro&) = default;

    // ---- Writing the game as it is played -----------------------------------
    // A new turn: `color` rolled `dado1`, `dado2` (each 1..6). False, and
    // nothing changes, for dice out of range or a colour that is neither side.
    bool AgregarTurno(int16_t color, int dado1, int dado2, uint64_t azar = 0);
    // A step of the current turn. False, and nothing changes, when there is no
    // turn, the turn was passed, or the board would refuse the step there; the
    // hit is found from the position.
    bool AgregarPaso(PasoTurno paso);
    // The current turn ends with the Pass command. False when there is no turn.
    bool MarcarPase();
    // Takes back the current turn's last step (or its pass). False when the
    // current turn has neither: take the turn itself back with QuitarTurno.
    bool DeshacerPaso();
    // Takes back the whole current turn, dice and all. False when there is none.
    bool QuitarTurno();

    // ---- Reading it back ------------------------------------------------------
    // The moment after `pasos` steps of turn `turno` (its dice rolled, those steps
    // played). `turno` == turnos.size() is the moment after the last turn, with
    // no dice; `pasos` beyond the turn's count stops at its end. Steps the board
    // would refuse are not played (a record built through AgregarPaso has none).
    Instante En(size_t turno, size_t pasos) const;
    // Where the chips stand after everything recorded.
    Posicion Final() const;
    // Whether turn `i` was played out under the record's rule: every step
    // accepted in order, no step left undone (the dice used, none playable, or
    // the game won) and, under the standard rule, an end that rule allows.
    bool TurnoValido(size_t i) const;
    // The same for a turn played from `antes` under `regla`.
    static bool TurnoValido(const Posicion& antes, const TurnoJugado& turno, Regla regla);
};

}  // namespace dorvane
