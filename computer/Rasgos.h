// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player sees at a glance in a position, beyond where the chips stand:
// the race, the walls and the shots. The Expert's evaluator takes these as
// inputs beside the raw chip counts; a network with one hidden layer finds them
// hard to compose by itself (a shot depends on the dice, on where the chips
// are and on the points between them all at once).

#include <cstdint>

#include "computer/Turnos.h"

namespace dorvane {

// The pips `color` still has to travel: every chip's distance to its tray,
// 25 for a chip on the bar.
int Pips(const Posicion& pos, int16_t color);

// No chip of either side can meet one of the other any more: no chip on a bar,
// and every white chip is past every brown one.
bool EsCarrera(const Posicion& pos);

// The longest run of neighbouring points on which `color` has two chips or
// more (a wall the other side cannot land in).
int LargoMuro(const Posicion& pos, int16_t color);

// Of the 36 rolls, how many let `color`, to move now, hit at least one lone
// chip of the other side: with one die, with both dice through a point it can
// land on, or with up to four steps of a double. A chip on the bar must enter
// first; with two or more there, only an entering chip can hit.
int Tiros(const Posicion& pos, int16_t color);

}  // namespace dorvane
