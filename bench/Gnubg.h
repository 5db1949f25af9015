// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GNU Backgammon as a benchmark opponent: one gnubg process, driven through
// its embedded Python, chooses whole turns for either colour. It plays for the
// plain chance to win (a one-point match, no cube) and by the standard move
// rule. gnubg is only an opponent and a yardstick: nothing of it is kept.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Turnos.h"

namespace dorvane::match {

class Gnubg {
public:
    static constexpr const char* kPrograma = "/usr/games/gnubg";
    static bool Instalado();

    // Starts gnubg looking `capas` plies ahead (0 is its network alone), in a
    // scratch home of its own. False, with the reason in `error`, when it
    // cannot be started.
    bool Iniciar(int capas, std::string& error);
    ~Gnubg();

    // The turn gnubg chooses, as listed by the generator under the standard
    // rule. Stops the program with a message when gnubg does not answer or
    // answers a turn the generator does not list.
    const TurnoCompleto& Elegir(const Posicion& pos, const Dados& dados, int16_t color);

    // gnubg's board for `color` to move: the other side's 25 counts, then the
    // mover's, each along its own way round (0 the point nearest home, 24 the
    // bar), as the line the script reads.
    static std::string Tablero(const Posicion& pos, int16_t color);
    // The end position after gnubg's steps: pairs of from/to in the mover's
    // numbering (1-24, 25 the bar, 0 off), a lone opposing chip hit.
    static Posicion Aplicar(const Posicion& pos, int16_t color, const std::vector<int>& pasos);

private:
    [[noreturn]] void Fallo(const std::string& que);

    std::filesystem::path dir_;
    int pid_ = -1;
    std::FILE* aGnubg_ = nullptr;
    std::FILE* deGnubg_ = nullptr;
    GeneradorTurnos gen_;
    std::vector<TurnoCompleto> turnos_;
};

}  // namespace dorvane::match
