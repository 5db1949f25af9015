// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-selfplay: whole games of the computer against a random white player,
// every action checked. Exits non-zero when anything went wrong.
//
//   dorvane-selfplay [--games N] [--seed S] [--level 1|2|3] [--weights FILE] [--trace FILE] [--signature FILE]
//
// With --signature, the totals must be the ones FILE gives for this seed and
// level (a line "seed=S level=L games=N brown_wins=..."): the computer's play
// changes only on purpose, with the new totals in the same commit.

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "bench/SelfPlay.h"
#include "computer/Red.h"

namespace {

// Returns the exit status for bad arguments, so main can print the usage and leave in one
// statement.
int Uso(const char* programa) {
    std::fprintf(stderr,
                 "usage: %s [--games N] [--seed S] [--level 1|2|3] [--weights FILE] [--trace FILE] [--signature FILE]\n",
                 programa);
    return 2;
}

// Accepts a decimal number only when the whole text is used up: "12" gives 12, while "12x" stops
// at the x and is refused. A null pointer, which main passes when an option is the last argument,
// is refused too. A leading minus is turned away first because strtoull would wrap -1 round to the
// largest value instead of failing.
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
    const char* firma = nullptr;
    const char* pesos = nullptr;
    // Every option takes a value, so each turn of the loop uses two arguments. An unknown name, a
    // missing value or a level outside 1 to 3 falls through to the usage.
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
        } else if (std::strcmp(a, "--signature") == 0 && v != nullptr) {
            firma = v;
        } else {
            return Uso(argv[0]);
        }
        ++i;
    }
    // The options keep a pointer to the network and the network is given the table's address, so
    // both are declared here, outside the branch, to outlive the games. The table is built only
    // for level 3.
    dorvane::Red red;
    std::optional<dorvane::TablaSacar> tabla;
    if (o.level == 3) {
        std::string error;
        if (pesos == nullptr || !red.Cargar(pesos, error)) {
            std::fprintf(stderr, "level 3 needs the Expert's weights (--weights FILE): %s\n",
                         pesos == nullptr ? "none given" : error.c_str());
            return 2;
        }
        tabla.emplace();
        red.SetTabla(&*tabla);
        o.red = &red;
    }
    if (traza != nullptr) {
        o.trace = std::fopen(traza, "w");
        if (o.trace == nullptr) {
            std::fprintf(stderr, "cannot write %s\n", traza);
            return 2;
        }
    }

    // The options must be complete by now, the network and the trace included.
    dorvane::selfplay::SelfPlay juego(o);
    const auto inicio = std::chrono::steady_clock::now();
    for (uint64_t g = 0; g < games; ++g) juego.JugarPartida(g);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (o.trace != nullptr) std::fclose(o.trace);

    const auto& t = juego.totales();
    // This text is both printed and compared with the signature, so the timings, which differ from
    // run to run, are kept out of it.
    char totales[256];
    std::snprintf(totales, sizeof totales,
                  "games=%" PRIu64 " brown_wins=%" PRIu64 " white_wins=%" PRIu64 " violations=%" PRIu64
                  " stuck=%" PRIu64 " moves=%" PRIu64 " actions=%" PRIu64,
                  t.games, t.brown_wins, t.white_wins, t.violations, t.stuck, t.moves, t.actions);
    std::printf("%s seconds=%.3f games_per_s=%.0f\n", totales, segundos,
                segundos > 0 ? static_cast<double>(t.games) / segundos : 0.0);
    bool firmaBien = true;
    if (firma != nullptr) {
        std::ifstream archivo(firma);
        if (!archivo) {
            std::fprintf(stderr, "cannot read %s\n", firma);
            return 2;
        }
        // The closing space stops seed=1 from matching seed=12 and leaves the rest of the line
        // starting at "games=", as the totals do. The game count is therefore compared too.
        const std::string clave = "seed=" + std::to_string(o.seed) + " level=" + std::to_string(o.level) + " ";
        std::string linea, esperada;
        // If several lines match, the last one counts.
        while (std::getline(archivo, linea))
            if (linea.rfind(clave, 0) == 0) esperada = linea.substr(clave.size());
        // With no matching line the expected text is empty and never equals the totals, so that
        // fails as well.
        if (esperada != totales) {
            std::fprintf(stderr, "the signature changed: %s gives\n  %s\nthis run played\n  %s\n", firma,
                         esperada.empty() ? "(no line for this seed and level)" : esperada.c_str(), totales);
            firmaBien = false;
        }
    }
    return t.violations == 0 && t.stuck == 0 && firmaBien ? 0 : 1;
}
