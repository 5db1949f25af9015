// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/TablaSacar.h"

#include <algorithm>

namespace dorvane {

namespace {

// kMenores[k][s]: the placements of up to s chips on k points, C(s + k, k).
constexpr auto kMenores = [] {
    std::array<std::array<int32_t, 16>, 7> t{};
    for (int s = 0; s <= 15; ++s) t[0][static_cast<size_t>(s)] = 1;
    for (int k = 1; k <= 6; ++k) {
        int32_t acumulado = 0;
        for (int s = 0; s <= 15; ++s) {
            acumulado += t[static_cast<size_t>(k - 1)][static_cast<size_t>(s)];
            t[static_cast<size_t>(k)][static_cast<size_t>(s)] = acumulado;
        }
    }
    return t;
}();
static_assert(kMenores[6][15] == TablaSacar::kPosiciones);

using Casa = TablaSacar::Casa;

int PuntoMasAlto(const Casa& c) {
    for (int p = 6; p >= 1; --p)
        if (c[static_cast<size_t>(p - 1)] > 0) return p;
    return 0;
}

// Plays one die from point p (d pips from off is point d), if it may go:
// within the board, off exactly, or off from the highest point with a larger
// die.
bool JugarDado(Casa& c, int p, int dado) {
    if (c[static_cast<size_t>(p - 1)] == 0) return false;
    if (p < dado && PuntoMasAlto(c) != p) return false;
    --c[static_cast<size_t>(p - 1)];
    if (p > dado) ++c[static_cast<size_t>(p - dado - 1)];
    return true;
}

}  // namespace

int TablaSacar::Indice(const Casa& casa) {
    int i = 0, queda = 15;
    for (int p = 0; p < 6; ++p) {
        for (int v = 0; v < casa[static_cast<size_t>(p)]; ++v) i += kMenores[static_cast<size_t>(5 - p)][static_cast<size_t>(queda - v)];
        queda -= casa[static_cast<size_t>(p)];
    }
    return i;
}

TablaSacar::TablaSacar() : reparto_(static_cast<size_t>(kPosiciones) * kTiradas, 0.0f), media_(kPosiciones, 0.0f) {
    // Every play lowers the pips, so placements taken by rising pips find the
    // placements their plays reach already counted.
    std::vector<std::pair<int, Casa>> todas;
    todas.reserve(kPosiciones);
    Casa c{};
    for (c[5] = 0; c[5] <= 15; ++c[5])
        for (c[4] = 0; c[4] <= 15 - c[5]; ++c[4])
            for (c[3] = 0; c[3] <= 15 - c[5] - c[4]; ++c[3])
                for (c[2] = 0; c[2] <= 15 - c[5] - c[4] - c[3]; ++c[2])
                    for (c[1] = 0; c[1] <= 15 - c[5] - c[4] - c[3] - c[2]; ++c[1])
                        for (c[0] = 0; c[0] <= 15 - c[5] - c[4] - c[3] - c[2] - c[1]; ++c[0]) {
                            int pips = 0;
                            for (int p = 0; p < 6; ++p) pips += (p + 1) * c[static_cast<size_t>(p)];
                            todas.emplace_back(pips, c);
                        }
    std::stable_sort(todas.begin(), todas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // mejor[i][6 (k - 1) + d - 1]: where the best k steps of die d lead from
    // placement i (k = 1 .. 4, the fewest rolls expected at the end), each
    // found from the best k - 1 after every first step, and the rolls
    // expected there, side by side: a placement's plays are read together.
    struct Fin {
        int32_t indice;
        float media;
    };
    std::vector<std::array<Fin, 24>> mejor(kPosiciones);
    auto fin = [&](int k, int d, int32_t i) {
        return k == 0 ? Fin{i, media_[static_cast<size_t>(i)]}
                      : mejor[static_cast<size_t>(i)][static_cast<size_t>(6 * (k - 1) + d - 1)];
    };
    for (const auto& [pips, casa] : todas) {
        const int32_t i = Indice(casa);
        auto& mio = mejor[static_cast<size_t>(i)];
        if (pips == 0) {
            reparto_[static_cast<size_t>(i) * kTiradas] = 1.0f;
            mio.fill(Fin{i, 0.0f});
            continue;
        }
        // The placements one step of each die reaches.
        std::array<std::array<int32_t, 6>, 6> paso{};
        std::array<int, 6> pasos{};
        for (int d = 1; d <= 6; ++d) {
            for (int p = 6; p >= 1; --p) {
                Casa s = casa;
                if (JugarDado(s, p, d)) paso[static_cast<size_t>(d - 1)][static_cast<size_t>(pasos[static_cast<size_t>(d - 1)]++)] = Indice(s);
            }
        }
        for (int k = 1; k <= 4; ++k) {
            for (int d = 1; d <= 6; ++d) {
                Fin m{i, 1e9f};
                for (int j = 0; j < pasos[static_cast<size_t>(d - 1)]; ++j) {
                    const Fin f = fin(k - 1, d, paso[static_cast<size_t>(d - 1)][static_cast<size_t>(j)]);
                    if (f.media < m.media) m = f;
                }
                mio[static_cast<size_t>(6 * (k - 1) + d - 1)] = m;
            }
        }
        float media = 1.0f;
        float* r = reparto_.data() + static_cast<size_t>(i) * kTiradas;
        for (int a = 1; a <= 6; ++a) {
            for (int b = a; b <= 6; ++b) {
                Fin elegido = fin(4, a, i);
                if (a != b) {
                    // Either die first, then the best step of the other.
                    elegido.media = 1e9f;
                    for (int orden = 0; orden < 2; ++orden) {
                        const int x = orden == 0 ? a : b, y = orden == 0 ? b : a;
                        for (int j = 0; j < pasos[static_cast<size_t>(x - 1)]; ++j) {
                            const Fin f = fin(1, y, paso[static_cast<size_t>(x - 1)][static_cast<size_t>(j)]);
                            if (f.media < elegido.media) elegido = f;
                        }
                    }
                }
                const float peso = (a == b ? 1.0f : 2.0f) / 36.0f;
                media += peso * elegido.media;
                const float* hijo = reparto_.data() + static_cast<size_t>(elegido.indice) * kTiradas;
                for (int n = 0; n + 1 < kTiradas; ++n) r[n + 1] += peso * hijo[n];
                r[kTiradas - 1] += peso * hijo[kTiradas - 1];
            }
        }
        media_[static_cast<size_t>(i)] = media;
    }
}

bool TablaSacar::Cubre(const Posicion& pos) {
    if (pos.barra[0] != 0 || pos.barra[1] != 0 || pos.fuera[0] == 15 || pos.fuera[1] == 15) return false;
    for (int p = 0; p < 18; ++p)
        if (pos.puntos[static_cast<size_t>(p)] > 0) return false;  // white, outside its home (18-23)
    for (int p = 6; p < 24; ++p)
        if (pos.puntos[static_cast<size_t>(p)] < 0) return false;  // brown, outside its home (0-5)
    return true;
}

TablaSacar::Casa TablaSacar::DeLado(const Posicion& pos, int16_t color) {
    Casa c{};
    for (int d = 1; d <= 6; ++d) {
        const int punto = color == kBlanca ? 24 - d : d - 1;
        const int k = pos.puntos[static_cast<size_t>(punto)] * color;
        c[static_cast<size_t>(d - 1)] = static_cast<int8_t>(std::max(k, 0));
    }
    return c;
}

float TablaSacar::Ganar(const Posicion& pos, int16_t color) const {
    const float* yo = Reparto(DeLado(pos, color));
    const float* otro = Reparto(DeLado(pos, static_cast<int16_t>(-color)));
    // The side to roll wins on its n-th roll if the other has not finished in
    // its n - 1: the other needs n rolls or more.
    float quedan = 1.0f, ganar = 0.0f;  // the other's chance of needing n or more
    for (int n = 0; n < kTiradas; ++n) {
        ganar += yo[n] * quedan;
        quedan -= otro[n];
    }
    return std::clamp(ganar, 0.0f, 1.0f);
}

}  // namespace dorvane
