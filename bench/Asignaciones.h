// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the heap allocations of the whole program, through a replacement of the
// global operator new: the computer's move search must make none. Link
// Asignaciones.cpp into a program to count its allocations.

#include <cstdint>

namespace dorvane {

// How many times operator new has run since the program started.
uint64_t Asignaciones();

}  // namespace dorvane
