// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An unfinished game kept so that it can be resumed: the match text of its
// record, with what resuming needs besides in comment lines that other readers
// skip — that it is a saved game, who played brown (two players or a computer
// level) and the dice of every roll so far, taken-back ones included, so that
// Undo still cannot roll again after a resume. Who is to move follows from the
// record (its last turn, and whether that turn is over).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/Registro.h"

namespace dorvane {

struct PartidaGuardada {
    Registro registro;
    uint8_t nivel = 0;  // Programa::Nivel: 0 two players, 1..3 the computer's level
    std::vector<std::array<int16_t, 2>> tirados;  // Board::Tirados()
    friend bool operator==(const PartidaGuardada&, const PartidaGuardada&) = default;
};

// The file's text; empty when the record cannot be written as a match file.
std::string EscribirPartida(const PartidaGuardada& partida);

// Reads a saved game back. On failure, why, in English, the line named when
// one is at fault.
std::variant<PartidaGuardada, std::string> LeerPartida(std::string_view texto);

// Writes `texto` to `ruta` so that the file is either the old one or the whole
// new one, whatever happens: a temporary file beside it, flushed to the disk,
// renamed over it, the folder flushed. The folder is made when missing. On
// failure, false with the system's reason in `error`.
bool EscribirAtomico(const std::string& ruta, std::string_view texto, std::string& error);

}  // namespace dorvane
