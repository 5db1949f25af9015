// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The match text format (".mat") that analysis programs import and export:
// a header ("1 point match"), then each game — "Game N", the players' names and
// scores, numbered lines with both players' turns in two columns
// ("  1) 52: 13/8 13/11              31: 8/5 6/5"), and "Wins 1 point" under the
// winner's column.
//
// Only games without the doubling cube are read and written. Dorvane adds
// comment lines (";"), which other readers skip, for what the format has no
// place for: the move rule the games were played by, which side the left
// column is, and where the random stream stood before each turn's roll
// (TurnoJugado::azar, when it is known). A file without them was played by the
// standard rule, the left column white.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/Notacion.h"
#include "game/Registro.h"

namespace dorvane {

// The largest file read: a long session of games is a few hundred KiB.
inline constexpr size_t kMaximoMat = size_t{4} << 20;

enum class MotivoMat : uint8_t {
    Grande,       // over kMaximoMat
    Binario,      // not text (a NUL or another control character)
    Encabezado,   // no "N point match" line before the games
    SinJuegos,    // no "Game N" line
    Nombres,      // the line after "Game N" is not the players' names and scores
    Doblaje,      // the doubling cube was used ("Doubles", "Takes", "Drops"): not supported
    Linea,        // a line that is none of the format's lines
    Jugada,       // a move that does not parse (`jugada` tells which and why)
    Ilegal,       // a move the rule the file was played by does not allow (see `jugada`)
    Orden,        // a turn out of turn: the two columns do not alternate
    DespuesDelFin,  // a move after the game was won
    Inicio,       // (writing) a game that does not begin at the starting position
};

struct ErrorMat {
    size_t linea = 0;  // 1 the first line; 0 the file as a whole
    MotivoMat motivo = MotivoMat::Linea;
    std::string texto;  // the line's text (trimmed, at most 80 characters)
    std::optional<ErrorNotacion> jugada;  // for Jugada and Ilegal, when one move is at fault
};

// The whole message in English, the line named: for logs and the tools.
std::string Describir(const ErrorMat& error);

// The games as one file. The names, the rule and the left column's side come
// from the first game (a name the line cannot hold is mended: a colon becomes
// "_", a missing name "Player 1" or "Player 2"); a single game is
// written as a one-point match, several as a session of single games (a
// "0 point match"). Fails (Inicio) for a game that does not begin at the
// starting position, which the format cannot hold.
std::variant<std::string, ErrorMat> EscribirMat(const std::vector<Registro>& juegos);

// Reads every game of a file's text, each replayed and checked turn by turn.
// The last turn of a game that has no winner may be unfinished.
std::variant<std::vector<Registro>, ErrorMat> LeerMat(std::string_view texto);

// Reads a file from disk (at most kMaximoMat bytes) and then as LeerMat.
// An unreadable file is reported at line 0 with its system error as `texto`.
std::variant<std::vector<Registro>, ErrorMat> AbrirMat(const std::string& ruta);

}  // namespace dorvane
