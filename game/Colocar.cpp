// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Colocar.h"

#include <cstdlib>

namespace dorvane {

// Rebuilds the chips of a board in passes over a copy of its state: clear all stacks and write
// that back, place the chips on points through Mover while `Origen` reads kColocando, then re-read
// the state to fill bar and borne-off stacks. The counters `white` and `brown` hand out chip
// indexes from 0 upward across these passes, so no chip lands in two stacks. Each side's chips in
// `d` must total at most 15.
void Colocar(Board& b, const Disposicion& d) {
    const int16_t origen = b.estado().Origen;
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

    int16_t white = 0, brown = 0;
    for (int p = 0; p < 24; ++p) {
        const int n = d.puntos[static_cast<size_t>(p)];
        for (int k = 0; k < std::abs(n); ++k) {
            if (n > 0)
                b.Mover(kBlanca, white++, static_cast<int16_t>(p));
            else
                b.Mover(kCafe, brown++, static_cast<int16_t>(p));
        }
    }

    // Mover has changed the board since `e` was written, so the copy is fetched again; the old one
    // would put the empty stacks back.
    e = b.estado();
    for (int k = 0; k < d.barraBlanca; ++k) {
        e.Blanca[white].Left = e.Tablero[0].Left - e.Blanca[0].Width;
        e.Blanca[white].Top = e.Tablero[0].Height / 2 - 1.5f * e.Cafe[0].Height;
        e.LST[kBarraBlanca].Push(white++);
    }
    for (int k = 0; k < d.barraCafe; ++k) {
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
    e.Origen = origen;
    b.SetEstado(e);

    // The flags are asked of the rules once the chips stand where they are.
    const bool blancas = b.TodasEnCasa(kBlanca), cafes = b.TodasEnCasa(kCafe);
    e.Blancas_En_Casa = e.Adios[1].Visible = blancas;
    e.Cafes_En_Casa = e.Adios[0].Visible = cafes;
    b.SetEstado(e);
}

}  // namespace dorvane
