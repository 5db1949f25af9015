// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Colocar.h"

#include <cstdlib>

#include "game/Colocar.h"

namespace dorvane {

// Turns a compact position into a board in mid-game and builds such positions. The chips are laid
// first and the board's state is read back after that, so the turn and dice written over it keep
// the chips' new places. Espejo swaps the sides, and applying it twice gives the first position
// back.
void Colocar(Board& b, const Posicion& pos, int16_t turno, const Dados& d) {
    Disposicion disposicion;
    disposicion.puntos = pos.puntos;
    disposicion.barraBlanca = pos.barra[0];
    disposicion.barraCafe = pos.barra[1];
    Colocar(b, disposicion);
    Estado e = b.estado();
    e.Origen = 0;
    e.Turno = turno;
    e.Valor_Dado1 = d.v1;
    e.Valor_Dado2 = d.v2;
    e.Dado[0].Visible = d.vis1;
    e.Dado[1].Visible = d.vis2;
    e.Dado[0].Cara = d.v1;
    e.Dado[1].Cara = d.v2;
    e.Dobles = d.dobles;
    e.Jugando = true;
    b.SetEstado(e);
}

Posicion Desde(std::initializer_list<std::pair<int, int>> puntos, int barBlanca, int barCafe) {
    Posicion p;
    int blancas = barBlanca, cafes = barCafe;
    for (auto [i, n] : puntos) {
        p.puntos[static_cast<size_t>(i)] = static_cast<int8_t>(n);
        (n > 0 ? blancas : cafes) += std::abs(n);
    }
    p.barra = {static_cast<int8_t>(barBlanca), static_cast<int8_t>(barCafe)};
    // What is left of each side's 15 chips: white with 1 on the bar and points of 5 and 3 has
    // blancas 9, so fuera[0] is 6.
    p.fuera = {static_cast<int8_t>(15 - blancas), static_cast<int8_t>(15 - cafes)};
    return p;
}

Posicion Espejo(const Posicion& pos) {
    Posicion m;
    for (size_t p = 0; p < 24; ++p) m.puntos[23 - p] = static_cast<int8_t>(-pos.puntos[p]);
    m.barra = {pos.barra[1], pos.barra[0]};
    m.fuera = {pos.fuera[1], pos.fuera[0]};
    return m;
}

}  // namespace dorvane
