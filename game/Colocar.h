// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a whole position on a board at once: what the tests, the benchmarks and
// the match tool start from. The chips on points are laid out by the rules' own
// placing moves, hit chips wait beside the case where a hit leaves them, and
// every chip of a side that is on no point and no bar counts as borne off.

#include <array>
#include <cstdint>

#include "game/Board.h"

namespace dorvane {

struct Disposicion {
    std::array<int8_t, 24> puntos{};  // chips on each point: positive white, negative brown
    int8_t barraBlanca = 0;           // white chips on the bar
    int8_t barraCafe = 0;             // brown chips on the bar
};

// Lays `d` out on `b`. The turn, the dice and `Origen` stay as they were; the
// all-home flags and the trays follow the new position.
void Colocar(Board& b, const Disposicion& d);

}  // namespace dorvane
