// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-selfplay: whole games of the computer against a random white player,
// every action checked. Exits non-zero when anything went wrong.
//
//   dorvane-selfplay [--games N] [--seed S] [--level 1|2|3] [--weights FILE] [--trace FILE]

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/SelfPlay.h"
#include "computer/Red.h"

namespace {

int Uso(const char* programa) {
    std::fprintf(stderr, "usage: %s [--games N] [--seed S] [--level 1|2|3] [--weights FILE] [--trace FILE]\n", programa);
    return 2;
}

bool Numero(const char* texto, uint64_t& valor) {
    char* fin = nullptr;
    if (texto == nullptr || *texto == '\0' || *texto == '-') return false;
    valor = std::strtoull(texto, &fin, 10);
    return *fin == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t games = 1000;
    dorvane::selfplay::Opciones o;
    const char* traza = nullptr;
    const char* pesos = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        uint64_t n = 0;
        if (std::strcmp(a, "--games") == 0 && Numero(v, n)) {
            games = n;
        } else if (std::strcmp(a, "--seed") == 0 && Numero(v, n)) {
            o.seed = n;
        } else if (std::strcmp(a, "--level") == 0 && Numero(v, n) && n >= 1 && n <= 3) {
            o.level = static_cast<int>(n);
        } else if (std::strcmp(a, "--weights") == 0 && v != nullptr) {
            pesos = v;
        } else if (std::strcmp(a, "--trace") == 0 && v != nullptr) {
            traza = v;
        } else {
            return Uso(argv[0]);
        }
        ++i;
    }
    dorvane::Red red;
    if (o.level == 3) {
        std::string error;
        if (pesos == nullptr || !red.Cargar(pesos, error)) {
            std::fprintf(stderr, "level 3 needs the Expert's weights (--weights FILE): %s\n",
                         pesos == nullptr ? "none given" : error.c_str());
            return 2;
        }
        o.red = &red;
    }
    if (traza != nullptr) {
        o.trace = std::fopen(traza, "w");
        if (o.trace == nullptr) {
            std::fprintf(stderr, "cannot write %s\n", traza);
            return 2;
        }
    }

    dorvane::selfplay::SelfPlay juego(o);
    const auto inicio = std::chrono::steady_clock::now();
    for (uint64_t g = 0; g < games; ++g) juego.JugarPartida(g);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (o.trace != nullptr) std::fclose(o.trace);

    const auto& t = juego.totales();
    std::printf("games=%" PRIu64 " brown_wins=%" PRIu64 " white_wins=%" PRIu64 " violations=%" PRIu64
                " stuck=%" PRIu64 " moves=%" PRIu64 " seconds=%.3f games_per_s=%.0f\n",
                t.games, t.brown_wins, t.white_wins, t.violations, t.stuck, t.moves, segundos,
                segundos > 0 ? static_cast<double>(t.games) / segundos : 0.0);
    return t.violations == 0 && t.stuck == 0 ? 0 : 1;
}
