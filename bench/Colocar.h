// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a position on a board: the chips where a compact position says, every
// chip image where the board itself would draw it, and the dice as given. The
// tests and the match tool start turns from positions with it.

#include <initializer_list>
#include <utility>

#include "game/Turnos.h"
#include "game/Board.h"

namespace dorvane {

void Colocar(Board& b, const Posicion& pos, int16_t turno, const Dados& d);

// A compact position from (point, signed count) pairs, positive for white;
// the chips of a side on no point and no bar are borne off.
Posicion Desde(std::initializer_list<std::pair<int, int>> puntos, int barBlanca = 0, int barCafe = 0);

// The same position seen from the other side: white's chips become brown's and
// each point p becomes point 23 - p.
Posicion Espejo(const Posicion& pos);

}  // namespace dorvane
