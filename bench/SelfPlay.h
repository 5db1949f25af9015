// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole games without a window: brown played by the computer, white by a seeded
// random player who presses and drops like a careless person, illegal tries
// included. Every action is checked, and may be traced as one JSON line.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/Turnos.h"

namespace dorvane {
class Red;
}

namespace dorvane::selfplay {

// A small, fast generator (SplitMix64): one seed gives the same games anywhere.
class Azar {
public:
    explicit Azar(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniforme() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // 0 <= r < 1
    int Entero(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t s_;
};

// The seed of one stream among many of a run (a round and a thread, a game and
// a trial): far apart for neighbouring numbers.
inline uint64_t Semilla(uint64_t seed, uint64_t a, uint64_t b) {
    Azar z(seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full));
    return z.Next();
}

// A roll of both dice from a stream.
inline Dados Tirar(Azar& azar) { return Dados::Tirada(1 + azar.Entero(6), 1 + azar.Entero(6)); }

struct Totales {
    uint64_t games = 0;
    uint64_t brown_wins = 0;
    uint64_t white_wins = 0;
    uint64_t violations = 0;
    uint64_t stuck = 0;
    uint64_t moves = 0;    // chips moved, entered or borne off, both sides
    uint64_t actions = 0;  // everything either side did
};

struct Opciones {
    uint64_t seed = 1;
    int level = 2;                   // 1 Beginner, 2 Advanced, 3 Expert
    const Red* red = nullptr;        // the Expert's evaluator, for level 3
    std::FILE* trace = nullptr;      // one JSON object per action, when given
    uint64_t maxWhiteActions = 50000;  // a game still running after this many is stuck
    std::FILE* report = stderr;      // where each fault is described
};

// Plays games one after another and adds them up. Game g of a seed is always
// the same game, whatever was played before it.
class SelfPlay {
public:
    explicit SelfPlay(const Opciones& opciones) : o_(opciones) {}
    void JugarPartida(uint64_t g);
    const Totales& totales() const { return t_; }

private:
    Opciones o_;
    Totales t_;
    uint64_t informes_ = 0;
};

}  // namespace dorvane::selfplay
