#include "bench/Colocar.h"

#include <cstdlib>

namespace dorvane {

void Colocar(Board& b, const Posicion& pos, int16_t turno, const Dados& d) {
    for (int i = 0; i < 24; ++i) {
        b.Puntos[i].Color = 0;
        b.Puntos[i].Y = i < 12 ? b.Tablero[0].Top + 120
                               : b.Triangle[23].Top + b.Triangle[23].Height - b.Cafe[0].Height - 120;
    }
    for (auto& s : b.LST) s.Clear();
    for (int i = 0; i < 15; ++i) b.Blanca[i].Enabled = b.Cafe[i].Enabled = true;
    b.Bandeja_Blanca = b.Bandeja_Cafe = 0;
    int16_t white = 0, brown = 0;
    b.Origen = kColocando;
    for (int p = 0; p < 24; ++p) {
        const int n = pos.puntos[static_cast<size_t>(p)];
        for (int k = 0; k < std::abs(n); ++k) {
            if (n > 0)
                b.Mover(kBlanca, white++, static_cast<int16_t>(p));
            else
                b.Mover(kCafe, brown++, static_cast<int16_t>(p));
        }
    }
    // Hit chips wait beside the case, as Comer leaves them.
    for (int k = 0; k < pos.barra[0]; ++k) {
        b.Blanca[white].Left = b.Tablero[0].Left - b.Blanca[0].Width;
        b.Blanca[white].Top = b.Tablero[0].Height / 2 - 1.5f * b.Cafe[0].Height;
        b.LST[kBarraBlanca].Push(white++);
    }
    for (int k = 0; k < pos.barra[1]; ++k) {
        b.Cafe[brown].Left = b.Tablero[0].Left - b.Cafe[0].Width;
        b.Cafe[brown].Top = b.Triangle[23].Top;
        b.LST[kBarraCafe].Push(brown++);
    }
    while (white < 15) {
        b.Blanca[white].Enabled = false;
        b.LST[kFueraBlanca].Push(white++);
    }
    while (brown < 15) {
        b.Cafe[brown].Enabled = false;
        b.LST[kFueraCafe].Push(brown++);
    }
    b.Origen = 0;
    b.Blancas_En_Casa = b.Adios[1].Visible = b.TodasEnCasa(kBlanca);
    b.Cafes_En_Casa = b.Adios[0].Visible = b.TodasEnCasa(kCafe);
    b.programa().Turno = turno;
    b.Valor_Dado1 = d.v1;
    b.Valor_Dado2 = d.v2;
    b.Dado[0].Visible = d.vis1;
    b.Dado[1].Visible = d.vis2;
    b.Dado[0].Cara = d.v1;
    b.Dado[1].Cara = d.v2;
    b.Dobles = d.dobles;
    b.Jugando = true;
}

Posicion Espejo(const Posicion& pos) {
    Posicion m;
    for (size_t p = 0; p < 24; ++p) m.puntos[23 - p] = static_cast<int8_t>(-pos.puntos[p]);
    m.barra = {pos.barra[1], pos.barra[0]};
    m.fuera = {pos.fuera[1], pos.fuera[0]};
    return m;
}

}  // namespace dorvane
