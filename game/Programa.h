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
};

}  // namespace dorvane
