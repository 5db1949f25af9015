// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Invariants.h"

namespace dorvane {

// Walks the 28 stacks, tallying how often each chip index turns up per colour, then demands a
// tally of exactly 1 for every chip. Stacks hold bare indexes, so a point's colour comes from its
// owner, while bar and borne-off stacks have a fixed one. The first breach found ends the check.
std::string CheckInvariants(const Estado& b) {
    int seenWhite[15] = {}, seenBrown[15] = {};
    for (int loc = 0; loc < 28; ++loc) {
        const Pila& s = b.LST[loc];
        for (int k = 0; k < s.Count(); ++k) {
            bool white;
            if (loc < 24) {
                if (b.Puntos[loc].Color == 0) return "point " + std::to_string(loc) + " holds chips but has no owner";
                white = b.Puntos[loc].Color == kBlanca;
            } else {
                white = loc == kBarraBlanca || loc == kFueraBlanca;
            }
            const int f = s[k];
            // Tested before the tally, because `f` indexes an array of 15.
            if (f < 0 || f > 14) return "bad chip index at " + std::to_string(loc);
            ++(white ? seenWhite : seenBrown)[f];
        }
        if (loc < 24 && s.Empty() && b.Puntos[loc].Color != 0)
            return "empty point " + std::to_string(loc) + " has an owner";
    }
    for (int f = 0; f < 15; ++f) {
        if (seenWhite[f] != 1) return "white chip " + std::to_string(f) + " is in " + std::to_string(seenWhite[f]) + " stacks";
        if (seenBrown[f] != 1) return "brown chip " + std::to_string(f) + " is in " + std::to_string(seenBrown[f]) + " stacks";
    }
    return {};
}

std::string CheckInvariants(const Board& b) { return CheckInvariants(b.estado()); }

}  // namespace dorvane
