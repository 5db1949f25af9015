// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions labelled by playing them out: the trainer's supervised step. A
// position from the network's own self-play is played out many times, by the
// network alone or by the Expert's look, to the end or for a few turns, and the
// share of those games the side to roll wins is its label: played to the end,
// a value that owes nothing to the network's judgement of that position.

#include <cstdint>
#include <string>
#include <vector>

#include "computer/Experto.h"
#include "computer/Red.h"
#include "game/Turnos.h"

namespace dorvane::etiquetas {

struct Etiqueta {
    Posicion pos;
    int16_t color = kBlanca;  // the side to roll
    float valor = 0;          // its share of the games played out
};

// The chance that `color`, to roll in `pos`, wins when both sides play as the
// Expert with `busqueda` (the network alone by default) under the standard
// rule, estimated from `ensayos` games. Their first rolls go through the 36 in
// turn, so every multiple of 36 plays each first roll equally often; the rest
// of the dice come from `semilla`. With `turnos` above 0, a game not over
// after that many turns counts as the network's chance for it there.
float Simular(const Red& red, const Posicion& pos, int16_t color, int ensayos, uint64_t semilla,
              Experto::Busqueda busqueda = {}, int turnos = 0);

// One position of game `juego` of the self-play of `semilla`: the game is
// played by the network alone, and one of the positions it passes through
// after a move, the game not over, is taken at random.
Etiqueta Muestra(const Red& red, uint64_t semilla, uint64_t juego);

// The labels file: "DVLB", a version, the settings it was made with (seed,
// games per position, how far the players looked, the turns a game is played
// for, the weights' checksum), then the labels. Written and read
// by the trainer alone, on one machine.
struct Cabecera {
    uint64_t semilla = 0;
    uint32_t ensayos = 0;
    uint32_t candidatos = 1;  // the players' look (Experto::Busqueda)
    float margen = 0;
    uint32_t turnos = 0;  // 0: to the end
    uint64_t pesos = 0;  // FNV-1a of the weights that played
    friend bool operator==(const Cabecera&, const Cabecera&) = default;
};
uint64_t HuellaPesos(const Red& red);

// Opens `ruta` for more labels of `cab`: creates it, or finds how many whole
// labels it holds already and cuts any half-written one. False, with the reason
// in `error`, for a file of other settings or not a labels file.
bool Abrir(const std::string& ruta, const Cabecera& cab, uint64_t& hechas, std::string& error);
bool Anadir(const std::string& ruta, const std::vector<Etiqueta>& nuevas);
bool Leer(const std::string& ruta, Cabecera& cab, std::vector<Etiqueta>& todas, std::string& error);

}  // namespace dorvane::etiquetas
