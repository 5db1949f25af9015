// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Turnos.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace dorvane {

namespace {

uint64_t Mezclar(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool EnTablero(int t) { return t >= 0 && t <= 23; }

// A point the side cannot land on: two or more chips of the other side.
bool Bloqueado(const Posicion& pos, int punto, int16_t color) { return pos.puntos[punto] * color <= -2; }

int Propias(const Posicion& pos, int punto, int16_t color) {
    const int n = pos.puntos[punto] * color;
    return n > 0 ? n : 0;
}

bool TodasEnCasa(const Posicion& pos, int16_t color) {
    const int desde = color == kBlanca ? 18 : 0;
    int cuenta = pos.fuera[Lado(color)];
    for (int i = desde; i < desde + 6; ++i) cuenta += Propias(pos, i, color);
    return cuenta == 15;
}

// The board's tray judgement, as Board::DadoParaSacar gives it.
int DadoParaSacar(const Posicion& pos, const Dados& d, int16_t color, int origen) {
    if (!EnTablero(origen) || Propias(pos, origen, color) == 0) return 0;
    if (!TodasEnCasa(pos, color)) return 0;
    const int T = color == kBlanca ? 24 : -1;
    const int D = std::abs(origen - T);
    if (d.vis1 && D == d.v1) return 1;
    if (d.vis2 && D == d.v2) return 2;
    auto hayMasAtras = [&] {
        for (int i = origen - color; color == kBlanca ? i >= 18 : i <= 5; i -= color)
            if (Propias(pos, i, color) > 0) return true;
        return false;
    };
    if (d.vis1 && d.v1 >= d.v2) return D > d.v1 || hayMasAtras() ? 0 : 1;
    if (d.vis2 && d.v2 > d.v1) return D > d.v2 || hayMasAtras() ? 0 : 2;
    return 0;
}

}  // namespace

// ---- Posicion ---------------------------------------------------------------

bool Carrera(const Posicion& pos) {
    if (pos.barra[0] > 0 || pos.barra[1] > 0) return false;
    // White runs up the points, brown down: a race once white's rearmost chip
    // is past brown's rearmost.
    int blancaAtras = 24, cafeAtras = -1;
    for (int i = 0; i < 24; ++i)
        if (pos.puntos[static_cast<size_t>(i)] > 0) {
            blancaAtras = i;
            break;
        }
    for (int i = 23; i >= 0; --i)
        if (pos.puntos[static_cast<size_t>(i)] < 0) {
            cafeAtras = i;
            break;
        }
    return blancaAtras > cafeAtras;
}

uint64_t Posicion::Hash() const {
    static_assert(sizeof(Posicion) == 28);
    // The 28 bytes as three words and a half word, each read where it lies: a
    // copy into a padded buffer first would make the processor wait for the
    // copy's overlapping stores before it could read the words back.
    const auto* b = reinterpret_cast<const unsigned char*>(this);
    uint64_t w0, w1, w2;
    uint32_t w3;
    std::memcpy(&w0, b, 8);
    std::memcpy(&w1, b + 8, 8);
    std::memcpy(&w2, b + 16, 8);
    std::memcpy(&w3, b + 24, 4);
    // Each word through its own odd multiplier and rotation, side by side, then
    // one mix: the move generator asks this of every step it tries.
    return Mezclar((w0 * 0x9E3779B97F4A7C15ull) ^ std::rotl(w1 * 0xC2B2AE3D27D4EB4Full, 17) ^
                   std::rotl(w2 * 0x165667B19E3779F9ull, 34) ^
                   std::rotl(static_cast<uint64_t>(w3) * 0xD6E8FEB86659FD93ull, 51));
}

Posicion Posicion::Inicial() {
    Posicion p;
    p.puntos[0] = 2;
    p.puntos[11] = 5;
    p.puntos[16] = 3;
    p.puntos[18] = 5;
    p.puntos[23] = -2;
    p.puntos[12] = -5;
    p.puntos[7] = -3;
    p.puntos[5] = -5;
    return p;
}

Posicion Posicion::De(const Estado& b) {
    Posicion p;
    for (int i = 0; i < 24; ++i) p.puntos[i] = static_cast<int8_t>(b.Puntos[i].Color * b.LST[i].Count());
    p.barra[0] = static_cast<int8_t>(b.LST[kBarraBlanca].Count());
    p.barra[1] = static_cast<int8_t>(b.LST[kBarraCafe].Count());
    p.fuera[0] = static_cast<int8_t>(b.LST[kFueraBlanca].Count());
    p.fuera[1] = static_cast<int8_t>(b.LST[kFueraCafe].Count());
    return p;
}

// ---- Dados --------------------------------------------------------------------

Dados Dados::Tirada(int a, int b) {
    Dados d;
    d.v1 = static_cast<int16_t>(a);
    d.v2 = static_cast<int16_t>(b);
    d.vis1 = d.vis2 = true;
    d.dobles = a == b ? 2 : 0;
    return d;
}

Dados Dados::De(const Estado& b) {
    Dados d;
    d.v1 = b.Valor_Dado1;
    d.v2 = b.Valor_Dado2;
    d.vis1 = b.Dado[0].Visible;
    d.vis2 = b.Dado[1].Visible;
    d.dobles = b.Dobles;
    return d;
}

void Dados::Usar(int dado) {
    if (dado == 1) {
        if (dobles != 0) {
            --dobles;
        } else {
            vis1 = false;
            v1 = 0;
        }
    } else {
        vis2 = false;
        v2 = 0;
    }
}

// ---- Steps ----------------------------------------------------------------------

int DadoDelPaso(const Posicion& pos, const Dados& d, int16_t color, PasoTurno paso) {
    const int lado = Lado(color);
    const int barra = color == kBlanca ? kOrigenBarraBlanca : kOrigenBarraCafe;
    // A chip on the bar enters before any other moves.
    if ((pos.barra[lado] > 0) != (paso.desde == barra)) return 0;
    if (paso.hasta == (color == kBlanca ? kFueraBlanca : kFueraCafe)) return DadoParaSacar(pos, d, color, paso.desde);
    if (!EnTablero(paso.hasta)) return 0;
    if (paso.desde != barra && Propias(pos, paso.desde, color) == 0) return 0;
    // Forwards only: white up the points, brown down.
    if ((paso.hasta - paso.desde) * color <= 0) return 0;
    if (Bloqueado(pos, paso.hasta, color)) return 0;
    const int D = std::abs(paso.desde - paso.hasta);
    if (D == d.v1 && d.vis1) return 1;
    if (D == d.v2 && d.vis2) return 2;
    return 0;
}

void AplicarPaso(Posicion& pos, Dados& d, int16_t color, PasoTurno paso) {
    const int dado = DadoDelPaso(pos, d, color, paso);
    if (dado == 0) return;
    d.Usar(dado);
    const int lado = Lado(color);
    if (EnTablero(paso.desde))
        pos.puntos[paso.desde] = static_cast<int8_t>(pos.puntos[paso.desde] - color);
    else
        --pos.barra[lado];
    if (!EnTablero(paso.hasta)) {
        ++pos.fuera[lado];
        return;
    }
    if (pos.puntos[paso.hasta] == -color) {
        pos.puntos[paso.hasta] = 0;
        ++pos.barra[1 - lado];
    }
    pos.puntos[paso.hasta] = static_cast<int8_t>(pos.puntos[paso.hasta] + color);
}

int PasosPosibles(const Posicion& pos, const Dados& d, int16_t color, std::array<PasoTurno, 30>& out) {
    if (d.Agotados()) return 0;
    int n = 0;
    int valores[2] = {d.vis1 ? d.v1 : 0, d.vis2 && d.v2 != (d.vis1 ? d.v1 : 0) ? d.v2 : 0};
    const int lado = Lado(color);
    if (pos.barra[lado] > 0) {
        const int8_t barra = color == kBlanca ? kOrigenBarraBlanca : kOrigenBarraCafe;
        for (int v : valores) {
            if (v == 0) continue;
            const PasoTurno p{barra, static_cast<int8_t>(barra + color * v)};
            if (DadoDelPaso(pos, d, color, p) != 0) out[n++] = p;
        }
        return n;
    }
    const int8_t bandeja = color == kBlanca ? kFueraBlanca : kFueraCafe;
    const bool casa = TodasEnCasa(pos, color);
    for (int i = 0; i < 24; ++i) {
        if (Propias(pos, i, color) == 0) continue;
        for (int v : valores) {
            if (v == 0) continue;
            const int t = i + color * v;
            if (EnTablero(t) && !Bloqueado(pos, t, color))
                out[n++] = PasoTurno{static_cast<int8_t>(i), static_cast<int8_t>(t)};
        }
        // A bear-off is one step per point, whichever die the tray takes.
        if (casa) {
            const PasoTurno p{static_cast<int8_t>(i), bandeja};
            if (DadoParaSacar(pos, d, color, i) != 0) out[n++] = p;
        }
    }
    return n;
}

// ---- The generator ----------------------------------------------------------------

GeneradorTurnos::GeneradorTurnos() {
    vistos_.assign(1 << 10, 0);
    finales_.assign(1 << 8, -1);
}

bool GeneradorTurnos::Visitar(uint64_t clave) {
    if (clave == 0) clave = 1;  // 0 marks a free slot
    if ((nVistos_ + 1) * 2 > vistos_.size()) {
        // Keep the table at most half full: grow it and put every key back.
        std::vector<uint64_t> viejo(vistos_.size() * 2, 0);
        viejo.swap(vistos_);
        nVistos_ = 0;
        usadosV_.clear();
        for (uint64_t k : viejo)
            if (k != 0) Insertar(k);
    }
    return Insertar(clave);
}

bool GeneradorTurnos::Insertar(uint64_t clave) {
    const size_t mascara = vistos_.size() - 1;
    for (size_t i = clave & mascara;; i = (i + 1) & mascara) {
        if (vistos_[i] == clave) return false;
        if (vistos_[i] == 0) {
            vistos_[i] = clave;
            usadosV_.push_back(static_cast<uint32_t>(i));
            ++nVistos_;
            return true;
        }
    }
}

void GeneradorTurnos::Final(const Posicion& pos, const TurnoCompleto& camino, std::vector<TurnoCompleto>& turnos) {
    if ((turnos.size() + 1) * 2 > finales_.size()) {
        finales_.assign(finales_.size() * 2, -1);
        usadosF_.clear();
        for (size_t t = 0; t < turnos.size(); ++t) {
            const size_t m = finales_.size() - 1;
            size_t i = turnos[t].final.Hash() & m;
            while (finales_[i] >= 0) i = (i + 1) & m;
            finales_[i] = static_cast<int32_t>(t);
            usadosF_.push_back(static_cast<uint32_t>(i));
        }
    }
    const size_t m = finales_.size() - 1;
    for (size_t i = pos.Hash() & m;; i = (i + 1) & m) {
        if (finales_[i] < 0) {
            finales_[i] = static_cast<int32_t>(turnos.size());
            usadosF_.push_back(static_cast<uint32_t>(i));
            turnos.push_back(camino);
            turnos.back().final = pos;
            return;
        }
        TurnoCompleto& listado = turnos[static_cast<size_t>(finales_[i])];
        if (listado.final == pos) {
            // A bear-off by a larger die can end where two steps end too.
            if (masLargo_ && camino.n > listado.n) {
                listado = camino;
                listado.final = pos;
            }
            return;
        }
    }
}

void GeneradorTurnos::Filtrar(const Posicion& pos, const Dados& dados, std::vector<TurnoCompleto>& turnos) const {
    int maximo = 0;
    for (const TurnoCompleto& t : turnos) maximo = std::max(maximo, t.n);
    std::erase_if(turnos, [&](const TurnoCompleto& t) { return t.n < maximo; });
    // One step where both dice show two values: the larger die's, when it has one.
    if (maximo != 1 || !dados.vis1 || !dados.vis2 || dados.v1 == dados.v2) return;
    const int mayor = dados.v1 > dados.v2 ? 1 : 2;
    auto usaMayor = [&](const TurnoCompleto& t) { return DadoDelPaso(pos, dados, color_, t.pasos[0]) == mayor; };
    if (std::any_of(turnos.begin(), turnos.end(), usaMayor))
        std::erase_if(turnos, [&](const TurnoCompleto& t) { return !usaMayor(t); });
}

bool GeneradorTurnos::Permitido(const Posicion& pos, const Dados& dados, int16_t color, PasoTurno paso,
                                Regla regla) {
    if (DadoDelPaso(pos, dados, color, paso) == 0) return false;
    if (regla == Regla::Libre) return true;
    std::vector<TurnoCompleto> permitidos;
    Generar(pos, dados, color, permitidos, Regla::Estandar);
    // A play is the position it ends in: the step is allowed when an allowed end
    // can still be reached after it. (The last chip borne off by the larger die
    // ends where the longer way through the smaller one ends.)
    Posicion despues = pos;
    Dados quedan = dados;
    AplicarPaso(despues, quedan, color, paso);
    Recorrer(despues, quedan, color, propios_, true);
    for (const TurnoCompleto& t : propios_)
        for (const TurnoCompleto& p : permitidos)
            if (p.final == t.final) return true;
    return false;
}

void GeneradorTurnos::Generar(const Posicion& pos, const Dados& dados, int16_t color,
                              std::vector<TurnoCompleto>& turnos, Regla regla) {
    Recorrer(pos, dados, color, turnos, regla == Regla::Estandar);
    if (regla == Regla::Estandar) Filtrar(pos, dados, turnos);
}

void GeneradorTurnos::Recorrer(const Posicion& pos, const Dados& dados, int16_t color,
                               std::vector<TurnoCompleto>& turnos, bool masLargo) {
    turnos.clear();
    color_ = color;
    masLargo_ = masLargo;
    // Only the slots the last turn used are cleared: most turns use few.
    for (uint32_t i : usadosV_) vistos_[i] = 0;
    for (uint32_t i : usadosF_) finales_[i] = -1;
    usadosV_.clear();
    usadosF_.clear();
    nVistos_ = 0;
    TurnoCompleto camino;
    Explorar(pos, dados, camino, turnos);
}

void GeneradorTurnos::Explorar(const Posicion& pos, const Dados& dados, TurnoCompleto& camino,
                               std::vector<TurnoCompleto>& turnos) {
    std::array<PasoTurno, 30> pasos;
    const int n = pos.fuera[Lado(color_)] == 15 ? 0 : PasosPosibles(pos, dados, color_, pasos);
    if (n == 0) {
        // The turn ends here: the dice are used, the game is won, or the Pass
        // command would be accepted.
        Final(pos, camino, turnos);
        return;
    }
    for (int k = 0; k < n; ++k) {
        Posicion p = pos;
        Dados d = dados;
        AplicarPaso(p, d, color_, pasos[k]);
        // The same position with the same dice left has the same future.
        const uint64_t clave =
            p.Hash() ^ Mezclar(static_cast<uint64_t>(d.v1) | static_cast<uint64_t>(d.v2) << 8 |
                               static_cast<uint64_t>(d.vis1) << 16 | static_cast<uint64_t>(d.vis2) << 17 |
                               static_cast<uint64_t>(d.dobles) << 24 | 1ull << 40);
        if (!Visitar(clave)) continue;
        camino.pasos[static_cast<size_t>(camino.n++)] = pasos[k];
        Explorar(p, d, camino, turnos);
        --camino.n;
    }
}

}  // namespace dorvane
