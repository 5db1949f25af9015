// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "game/Board.h"

namespace dorvane {

// Checks what must hold between any two actions of a game: every chip in exactly
// one stack, each stack of one colour that matches its point's owner, and an
// owner exactly on the points that hold chips. Returns an empty text when all
// hold, else what is wrong.
std::string CheckInvariants(const Estado& e);
std::string CheckInvariants(const Board& b);

}  // namespace dorvane
