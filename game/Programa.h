// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace dorvane {

// Values the whole program shares: the dialogs read and write them too. The turn
// belongs to the game and lives in its state (Estado::Turno).
struct Programa {
    uint8_t Nivel = 0;        // 0 two players, 1 computer Beginner, 2 Advanced, 3 Expert
    bool Sonido = false;      // sound effects on
    int16_t Velocidad = 100;  // the computer's pause before each move, in yields / 3
    // The standard move rule: both dice when both can be played, else the larger
    // one; with doubles as many steps as can be. Off: each step is judged on its own.
    bool Estandar = false;
};

}  // namespace dorvane
