// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/Rasgos.h"

#include <array>

namespace dorvane {

namespace {

// The board seen along `color`'s own way round: step r = 0 is where its chips
// start, 23 the last point before its tray; chips count positive for `color`,
// negative for the other side.
struct Vista {
    Vista(const Posicion& pos, int16_t color) {
        for (int r = 0; r < 24; ++r) n[static_cast<size_t>(r)] = pos.puntos[static_cast<size_t>(color == kBlanca ? r : 23 - r)] * color;
        barra = pos.barra[static_cast<size_t>(Lado(color))];
    }
    bool Propia(int r) const { return r >= 0 && r < 24 && n[static_cast<size_t>(r)] > 0; }
    bool Abierto(int r) const { return n[static_cast<size_t>(r)] > -2; }
    bool Suelta(int r) const { return r >= 0 && r < 24 && n[static_cast<size_t>(r)] == -1; }

    std::array<int, 24> n{};
    int barra = 0;
};

// A chip standing on `desde` (or, with `extra`, one more chip on that step)
// hits with one die `d`.
bool GolpeDirecto(const Vista& v, int d, int extra) {
    for (int r = 0; r + d < 24; ++r)
        if ((v.Propia(r) || r == extra) && v.Suelta(r + d)) return true;
    return false;
}

// Up to `pasos` steps of `d` by one chip, every point on the way open.
bool GolpeDoble(const Vista& v, int d, int pasos, int extra) {
    for (int r = 0; r < 24; ++r) {
        if (!v.Propia(r) && r != extra) continue;
        for (int m = 1; m <= pasos; ++m) {
            const int t = r + m * d;
            if (t >= 24 || !v.Abierto(t)) break;
            if (v.Suelta(t)) return true;
        }
    }
    return false;
}

bool Golpea(const Vista& v, int a, int b) {
    if (v.barra == 0) {
        if (a == b) return GolpeDoble(v, a, 4, -1);
        if (GolpeDirecto(v, a, -1) || GolpeDirecto(v, b, -1)) return true;
        // Both dice by one chip, through whichever point between is open.
        for (int r = 0; r + a + b < 24; ++r)
            if (v.Propia(r) && v.Suelta(r + a + b) && (v.Abierto(r + a) || v.Abierto(r + b))) return true;
        return false;
    }
    // From the bar a die d lands on step d - 1.
    if (a == b) {
        const int e = a - 1;
        if (!v.Abierto(e)) return false;
        if (v.Suelta(e)) return true;
        const int resto = 4 - v.barra;
        return resto > 0 && GolpeDoble(v, a, resto, e);
    }
    for (const auto& [entra, luego] : {std::pair{a, b}, std::pair{b, a}}) {
        const int e = entra - 1;
        if (!v.Abierto(e)) continue;
        if (v.Suelta(e)) return true;
        if (v.barra == 1 && GolpeDirecto(v, luego, e)) return true;
    }
    return false;
}

// The 21 rolls as bits: the doubles first (bit a - 1 for a-a), then the others.
struct TablaTiradas {
    struct Suma {
        int a, b;
        uint32_t bit;
    };
    std::array<uint32_t, 64> directos{};  // by distances 1..6 as bits 0..5: the rolls with one of them
    std::array<Suma, 15> sumas{};
    uint32_t dobles = 0x3F;

    constexpr TablaTiradas() {
        std::array<uint32_t, 7> con{};  // con[d]: the rolls that show a d
        int k = 6;
        for (int a = 1; a <= 6; ++a) {
            con[static_cast<size_t>(a)] |= 1u << (a - 1);
            for (int b = a + 1; b <= 6; ++b) {
                const uint32_t bit = 1u << k;
                sumas[static_cast<size_t>(k - 6)] = {a, b, bit};
                con[static_cast<size_t>(a)] |= bit;
                con[static_cast<size_t>(b)] |= bit;
                ++k;
            }
        }
        for (uint32_t m = 0; m < 64; ++m)
            for (int d = 1; d <= 6; ++d)
                if ((m >> (d - 1)) & 1u) directos[m] |= con[static_cast<size_t>(d)];
    }
};
constexpr TablaTiradas kTiradas;

}  // namespace

int Pips(const Posicion& pos, int16_t color) {
    int pips = 25 * pos.barra[static_cast<size_t>(Lado(color))];
    for (int p = 0; p < 24; ++p) {
        const int n = pos.puntos[static_cast<size_t>(p)] * color;
        if (n > 0) pips += n * (color == kBlanca ? 24 - p : p + 1);
    }
    return pips;
}

bool EsCarrera(const Posicion& pos) {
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

int LargoMuro(const Posicion& pos, int16_t color) {
    int mejor = 0, actual = 0;
    for (int p = 0; p < 24; ++p) {
        actual = pos.puntos[static_cast<size_t>(p)] * color >= 2 ? actual + 1 : 0;
        if (actual > mejor) mejor = actual;
    }
    return mejor;
}


int Tiros(const Posicion& pos, int16_t color) {
    uint32_t sueltas = 0, propias = 0, abiertos = 0;
    for (int r = 0; r < 24; ++r) {
        const int n = pos.puntos[static_cast<size_t>(color == kBlanca ? r : 23 - r)] * color;
        sueltas |= static_cast<uint32_t>(n == -1) << r;
        propias |= static_cast<uint32_t>(n > 0) << r;
        abiertos |= static_cast<uint32_t>(n > -2) << r;
    }
    if (sueltas == 0) return 0;
    if (pos.barra[static_cast<size_t>(Lado(color))] > 0) {
        const Vista v(pos, color);
        int tiros = 0;
        for (int a = 1; a <= 6; ++a)
            for (int b = a; b <= 6; ++b)
                if (Golpea(v, a, b)) tiros += a == b ? 1 : 2;
        return tiros;
    }
    // Step r counts as open below the board too: no chip stands there to pass.
    auto abierto = [&](int r) { return ((abiertos >> r) & 1u) != 0; };
    constexpr uint32_t kTodas = (1u << 21) - 1;
    uint32_t golpean = 0;
    for (uint32_t s = sueltas; s != 0 && golpean != kTodas; s &= s - 1) {
        const int t = __builtin_ctz(s);
        // Bit d: a chip of ours stands d steps behind this blot.
        uint32_t d = 0;
        for (uint32_t p = propias & ((1u << t) - 1); p != 0; p &= p - 1) d |= 1u << (t - __builtin_ctz(p));
        uint32_t m = kTiradas.directos[(d >> 1) & 63u];
        for (const auto& c : kTiradas.sumas)
            if (!(m & c.bit) && ((d >> (c.a + c.b)) & 1u) && (abierto(t - c.a) || abierto(t - c.b))) m |= c.bit;
        for (int a = 1; a <= 6; ++a) {
            const uint32_t bit = 1u << (a - 1);
            for (int k = 2; k <= 4 && !(m & bit) && k * a <= t; ++k) {
                if (!abierto(t - (k - 1) * a)) break;  // the point the chip passes last
                if ((d >> (k * a)) & 1u) m |= bit;
            }
        }
        golpean |= m;
    }
    return __builtin_popcount(golpean & kTiradas.dobles) + 2 * __builtin_popcount(golpean & ~kTiradas.dobles);
}

}  // namespace dorvane
