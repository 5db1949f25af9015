// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Matches between two of the computer's players on the real board: every chip
// step goes through Mover, the tray and the Pass command, as in the window.
// Beginner and Advanced are the computer opponent itself (it plays brown; on
// the white side it plays a mirrored copy of the board); the Expert and pubeval
// choose whole turns, and so does GNU Backgammon (gnubg at 0-ply, gnubg1 at
// 1-ply) when it is installed: in a match with gnubg both sides play by the
// standard move rule.

#include <cstdint>
#include <string>
#include <vector>

#include "computer/Experto.h"

namespace dorvane::match {

enum class Jugador { Principiante, Avanzado, Experto, Pubeval, Gnubg, Gnubg1 };
// "beginner", "advanced", "expert", "pubeval", "gnubg", "gnubg1"
bool Nombre(const std::string& texto, Jugador& j);
const char* Nombre(Jugador j);
bool EsGnubg(Jugador j);

struct Resultado {
    uint64_t games = 0;
    uint64_t a_wins = 0;
    uint64_t b_wins = 0;
    uint64_t unfinished = 0;  // games that ended with no winner
    uint64_t bad_turns = 0;   // (recorded games) turns that did not end where the move rule allows
    uint64_t unwritten = 0;   // (recorded games) games whose file could not be written
    std::vector<double> a_ms, b_ms;  // each decision's time
};

// How the games are played and kept, beyond who plays them.
struct Ajustes {
    bool estandar = false;  // both players under the standard move rule
    // A folder: each game is written there as game-NNNNN.mat (NNNNN the game's
    // number), A named in the left column. Empty: nothing is written.
    std::string grabar;
};

// Plays games first .. first + n - 1 of a seed: game g is always the same game.
// A begins the even games, B the odd ones.
// `busqueda` sets how far the Expert looks.
Resultado Jugar(Jugador a, Jugador b, const Red* red, uint64_t seed, uint64_t first, uint64_t n,
                Experto::Busqueda busqueda = {}, const Ajustes& ajustes = {});

}  // namespace dorvane::match
