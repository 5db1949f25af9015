// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a position on a board: the chips where a compact position says, every
// chip image where the board itself would draw it, and the dice as given. The
// tests and the match tool start turns from positions with it.

#include "computer/Turnos.h"
#include "game/Board.h"

namespace dorvane {

void Colocar(Board& b, const Posicion& pos, int16_t turno, const Dados& d);

// The same position seen from the other side: white's chips become brown's and
// each point p becomes point 23 - p.
Posicion Espejo(const Posicion& pos);

}  // namespace dorvane
