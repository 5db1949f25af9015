// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bear-off table: once both sides have every chip in their home boards (or
// off) and none on the bar, no chip can meet another, and each side's best
// play is the one that bears its chips off in the fewest rolls. For each of the
// 54,264 ways to place up to 15 chips on the six home points, the table holds
// the chance of needing exactly n rolls to bear them all off when every roll
// is played to leave the fewest rolls expected; the chance that the side to
// roll wins follows from both sides' counts. Built in memory from the rules
// alone: no file, nothing learnt.

#include <array>
#include <cstdint>
#include <vector>

#include "game/Turnos.h"

namespace dorvane {

class TablaSacar {
public:
    static constexpr int kPosiciones = 54264;  // C(21, 6)
    static constexpr int kTiradas = 32;        // rolls counted; a longer bear-off counts as the last

    // Chips on the home points, index d - 1 for the point d pips from off.
    using Casa = std::array<int8_t, 6>;

    TablaSacar();

    // Both sides have all their chips home or off, none on the bar, and the
    // game is not over.
    static bool Cubre(const Posicion& pos);
    // The chance that `color`, to roll in a position the table covers, wins.
    float Ganar(const Posicion& pos, int16_t color) const;
    // The rolls one side's chips are expected to need (0 when none are left).
    float Media(const Casa& casa) const { return media_[static_cast<size_t>(Indice(casa))]; }
    // One side's chips in its home board.
    static Casa DeLado(const Posicion& pos, int16_t color);
    // A placement's number, 0 .. kPosiciones - 1.
    static int Indice(const Casa& casa);

private:
    // The chance of bearing off in exactly n rolls, n = 0 .. kTiradas - 1.
    const float* Reparto(const Casa& casa) const {
        return reparto_.data() + static_cast<size_t>(Indice(casa)) * kTiradas;
    }

    std::vector<float> reparto_;
    std::vector<float> media_;
};

}  // namespace dorvane
