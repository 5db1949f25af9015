// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Colocar.h"

#include <cstdlib>

namespace dorvane {

void Colocar(Board& b, const Posicion& pos, int16_t turno, const Dados& d) {
    Estado e = b.estado();
    for (int i = 0; i < 24; ++i) {
        e.Puntos[i].Color = 0;
        e.Puntos[i].Y = i < 12 ? e.Tablero[0].Top + 120
                               : e.Triangle[23].Top + e.Triangle[23].Height - e.Cafe[0].Height - 120;
    }
    for (auto& s : e.LST) s.Clear();
    for (int i = 0; i < 15; ++i) e.Blanca[i].Enabled = e.Cafe[i].Enabled = true;
    e.Bandeja_Blanca = e.Bandeja_Cafe = 0;
    e.Origen = kColocando;
    b.SetEstado(e);
    // The chips on points are laid out by the rules' own placing moves.
    int16_t white = 0, brown = 0;
    for (int p = 0; p < 24; ++p) {
        const int n = pos.puntos[static_cast<size_t>(p)];
        for (int k = 0; k < std::abs(n); ++k) {
            if (n > 0)
                b.Mover(kBlanca, white++, static_cast<int16_t>(p));
            else
                b.Mover(kCafe, brown++, static_cast<int16_t>(p));
        }
    }
    e = b.estado();
    // Hit chips wait beside the case, as Comer leaves them.
    for (int k = 0; k < pos.barra[0]; ++k) {
        e.Blanca[white].Left = e.Tablero[0].Left - e.Blanca[0].Width;
        e.Blanca[white].Top = e.Tablero[0].Height / 2 - 1.5f * e.Cafe[0].Height;
        e.LST[kBarraBlanca].Push(white++);
    }
    for (int k = 0; k < pos.barra[1]; ++k) {
        e.Cafe[brown].Left = e.Tablero[0].Left - e.Cafe[0].Width;
        e.Cafe[brown].Top = e.Triangle[23].Top;
        e.LST[kBarraCafe].Push(brown++);
    }
    while (white < 15) {
        e.Blanca[white].Enabled = false;
        e.LST[kFueraBlanca].Push(white++);
    }
    while (brown < 15) {
        e.Cafe[brown].Enabled = false;
        e.LST[kFueraCafe].Push(brown++);
    }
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
    const bool blancas = b.TodasEnCasa(kBlanca), cafes = b.TodasEnCasa(kCafe);
    e.Blancas_En_Casa = e.Adios[1].Visible = blancas;
    e.Cafes_En_Casa = e.Adios[0].Visible = cafes;
    b.SetEstado(e);
}

Posicion Espejo(const Posicion& pos) {
    Posicion m;
    for (size_t p = 0; p < 24; ++p) m.puntos[23 - p] = static_cast<int8_t>(-pos.puntos[p]);
    m.barra = {pos.barra[1], pos.barra[0]};
    m.fuera = {pos.fuera[1], pos.fuera[0]};
    return m;
}

}  // namespace dorvane
