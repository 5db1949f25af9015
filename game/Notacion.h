// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves in the standard notation of the game, as players and other programs
// write them: "52: 13/8 13/11", "bar/22*", "6/off", "8/5(2)", "13/7/1".
//
// Points are numbered from the mover's side: 24 is the point farthest from its
// tray, 1 the nearest; the bar is 25 ("bar") and the tray 0 ("off"). White
// moves from index 0 up, so white's point k is index 24 - k; brown moves from
// index 23 down, so brown's point k is index k - 1.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/Registro.h"

namespace dorvane {

// The mover's number (0..25) of a step's `desde` (a point or the bar origin)
// and of its `hasta` (a point or the tray).
int NumeroDesde(int16_t color, int desde);
int NumeroHasta(int16_t color, int hasta);

// How steps are written.
enum class Forma : uint8_t {
    Pasos,     // every step on its own, in the order played: "8/5 8/5 6/1* 6/1"
    Agrupada,  // a chip's steps chained and repeated moves counted: "8/5(2) 6/1*/off"
    Archivo,   // as Pasos, the bar and the tray by number, as match files write them: "25/22 6/0"
};

// The steps of one turn of `color`: "13/8 13/11", "bar/22*", "6/off"; empty
// when there are none.
std::string FormatearPasos(int16_t color, const std::vector<PasoJugado>& pasos, Forma forma = Forma::Agrupada);
// Steps of `color` played from `antes`, as the rules played them, each with
// whether it hits (the notation's '*'): found by moving the chips on a copy.
std::vector<PasoJugado> ConGolpes(const Posicion& antes, int16_t color, const std::vector<PasoTurno>& pasos);
// A whole turn, the dice first, the larger first: "52: 13/8 13/11"; a turn
// with no step is its dice alone ("52:").
std::string FormatearTurno(const TurnoJugado& turno, Forma forma = Forma::Agrupada);

// Why a typed move cannot be played.
enum class MotivoNotacion : uint8_t {
    Vacia,         // nothing was typed
    Malformada,    // not a move in the notation: "13-8", "13/", "8/5(0)"
    PuntoInvalido, // a number outside 1..24, the bar as a destination, off as an origin
    SinFicha,      // no chip of the mover stands there
    BarraPrimero,  // a chip on the bar has to enter first
    Atras,         // against the direction of play
    Bloqueado,     // two or more of the other side's chips stand there
    NoEnCasa,      // a bear-off before every chip is home
    SinDado,       // no die left fits that distance
    NoPermitido,   // the standard rule forbids it (both dice, or the larger, must be played)
};

struct ErrorNotacion {
    size_t indice = 0;    // which move of the text (0 the first), counted by the spaces between them
    std::string ficha;    // that move as typed
    MotivoNotacion motivo = MotivoNotacion::Malformada;
    friend bool operator==(const ErrorNotacion&, const ErrorNotacion&) = default;
};

// The reason in English, for logs and tests (the window words it itself).
std::string_view Describir(MotivoNotacion motivo);

// Reads a move typed in the notation ("24/18 13/11", "bar/22", "6/off",
// "8/5(2)", "13/7/1", "13/7*/1"; "bar" and "off" in any case, or 25 and 0;
// any spaces between the moves) into the steps `color` plays from `pos` with
// `dados`, in an order the board accepts them. A move whose distance no single
// die fits is played by several dice, one chip, through open points. Every step
// must be one the board accepts there and, under the standard rule, one that
// rule allows. The move need not use every die.
std::variant<std::vector<PasoTurno>, ErrorNotacion> LeerJugada(std::string_view texto, const Posicion& pos,
                                                                const Dados& dados, int16_t color,
                                                                Regla regla = Regla::Libre);

}  // namespace dorvane
