// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/Experto.h"

#include <algorithm>
#include <cmath>

namespace dorvane {

namespace {

// The weight tables of pubeval as Gerald Tesauro published them, placed by him
// in the public domain for benchmark use. Public-domain data, kept as published.
constexpr float kContacto[122] = {
    0.25696f,  -0.66937f, -1.66135f, -2.02487f, -2.53398f, -0.16092f, -1.11725f, -1.06654f, -0.92830f, -1.99558f,
    -1.10388f, -0.80802f, 0.09856f,  -0.62086f, -1.27999f, -0.59220f, -0.73667f, 0.89032f,  -0.38933f, -1.59847f,
    -1.50197f, -0.60966f, 1.56166f,  -0.47389f, -1.80390f, -0.83425f, -0.97741f, -1.41371f, 0.24500f,  0.10970f,
    -1.36476f, -1.05572f, 1.15420f,  0.11069f,  -0.38319f, -0.74816f, -0.59244f, 0.81116f,  -0.39511f, 0.11424f,
    -0.73169f, -0.56074f, 1.09792f,  0.15977f,  0.13786f,  -1.18435f, -0.43363f, 1.06169f,  -0.21329f, 0.04798f,
    -0.94373f, -0.22982f, 1.22737f,  -0.13099f, -0.06295f, -0.75882f, -0.13658f, 1.78389f,  0.30416f,  0.36797f,
    -0.69851f, 0.13003f,  1.23070f,  0.40868f,  -0.21081f, -0.64073f, 0.31061f,  1.59554f,  0.65718f,  0.25429f,
    -0.80789f, 0.08240f,  1.78964f,  0.54304f,  0.41174f,  -1.06161f, 0.07851f,  2.01451f,  0.49786f,  0.91936f,
    -0.90750f, 0.05941f,  1.83120f,  0.58722f,  1.28777f,  -0.83711f, -0.33248f, 2.64983f,  0.52698f,  0.82132f,
    -0.58897f, -1.18223f, 3.35809f,  0.62017f,  0.57353f,  -0.07276f, -0.36214f, 4.37655f,  0.45481f,  0.21746f,
    0.10504f,  -0.61977f, 3.54001f,  0.04612f,  -0.18108f, 0.63211f,  -0.87046f, 2.47673f,  -0.48016f, -1.27157f,
    0.86505f,  -1.11342f, 1.24612f,  -0.82385f, -2.77082f, 1.23606f,  -1.59529f, 0.10438f,  -1.30206f, -4.11520f,
    5.62596f,  -2.75800f};
// The first weight of each group of five, and the one at index 120, are zero here, so in a race
// Puntuar gets nothing from opposing blots or from chips on the other side's bar.
constexpr float kCarrera[122] = {
    0.00000f,  -0.17160f, 0.27010f,  0.29906f,  -0.08471f, 0.00000f,  -1.40375f, -1.05121f, 0.07217f,  -0.01351f,
    0.00000f,  -1.29506f, -2.16183f, 0.13246f,  -1.03508f, 0.00000f,  -2.29847f, -2.34631f, 0.17253f,  0.08302f,
    0.00000f,  -1.27266f, -2.87401f, -0.07456f, -0.34240f, 0.00000f,  -1.34640f, -2.46556f, -0.13022f, -0.01591f,
    0.00000f,  0.27448f,  0.60015f,  0.48302f,  0.25236f,  0.00000f,  0.39521f,  0.68178f,  0.05281f,  0.09266f,
    0.00000f,  0.24855f,  -0.06844f, -0.37646f, 0.05685f,  0.00000f,  0.17405f,  0.00430f,  0.74427f,  0.00576f,
    0.00000f,  0.12392f,  0.31202f,  -0.91035f, -0.16270f, 0.00000f,  0.01418f,  -0.10839f, -0.02781f, -0.88035f,
    0.00000f,  1.07274f,  2.00366f,  1.16242f,  0.22520f,  0.00000f,  0.85631f,  1.06349f,  1.49549f,  0.18966f,
    0.00000f,  0.37183f,  -0.50352f, -0.14818f, 0.12039f,  0.00000f,  0.13681f,  0.13978f,  1.11245f,  -0.12707f,
    0.00000f,  -0.22082f, 0.20178f,  -0.06285f, -0.52728f, 0.00000f,  -0.13597f, -0.19412f, -0.09308f, -1.26062f,
    0.00000f,  3.05454f,  5.16874f,  1.50680f,  5.35000f,  0.00000f,  2.19605f,  3.85390f,  0.88296f,  2.30052f,
    0.00000f,  0.92321f,  1.08744f,  -0.11696f, -0.78560f, 0.00000f,  -0.09795f, -0.83050f, -1.09167f, -4.94251f,
    0.00000f,  -1.00316f, -3.66465f, -2.56906f, -9.67677f, 0.00000f,  -2.77982f, -7.26713f, -3.40177f, -12.32252f,
    0.00000f,  3.42040f};

}  // namespace

size_t Experto::Cercanos(std::vector<std::pair<float, size_t>>& v, int cuantos, float margen) {
    // A count of 0 or less becomes 1 before the cast, which would otherwise wrap a negative number
    // to a huge one. Capping it at the list's length keeps the sort's middle iterator in range.
    const size_t k = std::min<size_t>(static_cast<size_t>(std::max(cuantos, 1)), v.size());
    // Pairs compare by value, then by index, so equal values keep the earlier turn first. Past the
    // first k the order is unspecified.
    std::partial_sort(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    // The first always counts, even with a margin of 0. With values 0.40, 0.45 and 0.52 and a
    // margin of 0.10 the result is 2, as 0.52 lies 0.12 away.
    size_t n = 1;
    while (n < k && v[n].first - v[0].first < margen) ++n;
    return n;
}

// Narrows the turns in up to three passes, each dearer than the last and run only on what the one
// before left close. The reference returned points into turnos_, so it holds only until the next
// call, which fills that list again.
const TurnoCompleto& Experto::Elegir(const Posicion& pos, const Dados& dados, int16_t color) {
    gen_.Generar(pos, dados, color, turnos_, regla_);
    if (turnos_.size() == 1) return turnos_[0];  // nothing to choose between
    size_t mejor = 0;
    float menor = 2.0f;
    const auto otro = static_cast<int16_t>(-color);
    orden_.clear();
    // Every end position is a turn away from this one: judged from its sums.
    red_.Preparar(pos, otro, raiz_);
    for (size_t i = 0; i < turnos_.size(); ++i) {
        const float v = red_.EvaluarDesde(raiz_, turnos_[i].final, otro);
        // The value is the other side's chance, so lower is better; the index is the turn's place
        // in turnos_, which sorting would otherwise lose.
        orden_.emplace_back(v, i);
        if (v < menor) {
            menor = v;
            mejor = i;
        }
    }
    if (busqueda_.candidatos <= 1) return turnos_[mejor];
    // The close candidates, best first, are looked at one roll further.
    const size_t cerca = Cercanos(orden_, busqueda_.candidatos, busqueda_.margen);
    if (cerca < 2) return turnos_[mejor];
    float mayor = -1.0f;
    mirados_.clear();
    // Only grows, so the arrays are reused from turn to turn. Slot c belongs to orden_[c], so
    // orden_ must not be sorted again after this.
    trasMirados_.resize(std::max(trasMirados_.size(), cerca));
    for (size_t c = 0; c < cerca; ++c) {
        const float v = UnaTiradaMas(turnos_[orden_[c].second].final, color, &trasMirados_[c]);
        // Negated so that an ascending sort puts the best first. The index c is a place in orden_
        // and trasMirados_, not in turnos_.
        mirados_.emplace_back(-v, c);
        if (v > mayor) {
            mayor = v;
            mejor = orden_[c].second;
        }
    }
    // The closest of those, by that look, are looked at a roll further still,
    // from the answers that look already found.
    if (busqueda_.hondos <= 1 || (!busqueda_.hondoEnCarreras && Carrera(pos))) return turnos_[mejor];
    const size_t k = std::min<size_t>(static_cast<size_t>(busqueda_.hondos), mirados_.size());
    std::partial_sort(mirados_.begin(), mirados_.begin() + static_cast<std::ptrdiff_t>(k), mirados_.end());
    const size_t primero = mirados_[0].second;
    hondos_.assign(1, primero);
    for (size_t h = 1; h < k; ++h) {
        // Its distance to the best by the look one roll further, and by the
        // evaluator before it (whose values are the other side's).
        const size_t c = mirados_[h].second;
        const float distancia = mirados_[h].first - mirados_[0].first;
        // Negative when the evaluator had preferred this candidate to the one the look now puts
        // first.
        const float antes = orden_[c].first - orden_[primero].first;
        // With kNivel, a candidate 0.012 behind now and 0.030 behind before gets 0.008 + 0.5 *
        // 0.018 = 0.017 and stays in. Had it been 0.014 behind before, its margin would be 0.009
        // and it would drop out.
        const float margen = std::min(busqueda_.margenMaximo,
                                      busqueda_.margenHondo + busqueda_.pesoCambio * std::abs(distancia - antes));
        // No early exit on a failure: each candidate has its own margin, so one further behind may
        // still pass.
        if (distancia < margen) hondos_.push_back(c);
    }
    if (hondos_.size() < 2) return turnos_[mejor];
    // Starts afresh, since values from the deeper look are compared only with each other, not with
    // those of the look before.
    mayor = -1.0f;
    for (size_t c : hondos_) {
        const size_t turno = orden_[c].second;
        // For a finished position UnaTiradaMas returns before writing any answers, so this slot of
        // trasMirados_ may still hold those of an earlier turn and must not be read.
        const bool ganado = turnos_[turno].final.fuera[static_cast<size_t>(Lado(color))] == 15;
        const float v = ganado ? 1.0f : TrasLasRespuestas(trasMirados_[c], color);
        if (v > mayor) {
            mayor = v;
            mejor = turno;
        }
    }
    return turnos_[mejor];
}

float Experto::DosTiradasMas(const Posicion& pos, int16_t color) {
    if (pos.fuera[static_cast<size_t>(Lado(color))] == 15) return 1.0f;
    // Called only for the answers it leaves in tras_; the value is dropped. The check above has to
    // come first, because a won position would leave tras_ unwritten.
    UnaTiradaMas(pos, color, &tras_);
    return TrasLasRespuestas(tras_, color);
}

// `tras` must follow the roll order of UnaTiradaMas: 1-1 at 0, 1-2 at 1, up to 6-6 at 20. The
// looks made here pass no array to fill, so they cannot overwrite the answers being read.
float Experto::TrasLasRespuestas(const std::array<Posicion, 21>& tras, int16_t color) {
    const auto otro = static_cast<int16_t>(-color);
    // Rolls the other side cannot use, or uses alike, leave the same position:
    // it is judged once.
    std::array<float, 21> valor{};
    float suma = 0;
    size_t n = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b, ++n) {
            size_t igual = 0;
            while (igual < n && !(tras[igual] == tras[n])) ++igual;
            // The look gives the chance of the side that has just answered, hence the complement.
            // If that answer bore off its last chip, the look gives 1 and the roll counts 0.
            valor[n] = igual < n ? valor[igual] : 1.0f - UnaTiradaMas(tras[n], otro);
            // A double comes up one way in 36, any other roll two: 6 * 1 + 15 * 2 = 36, the
            // divisor below.
            suma += (a == b ? 1.0f : 2.0f) * valor[n];
        }
    }
    return suma / 36.0f;
}

float Experto::UnaTiradaMas(const Posicion& pos, int16_t color) { return UnaTiradaMas(pos, color, nullptr); }

float Experto::UnaTiradaMas(const Posicion& pos, int16_t color, std::array<Posicion, 21>* tras) {
    const auto otro = static_cast<int16_t>(-color);
    if (pos.fuera[static_cast<size_t>(Lado(color))] == 15) return 1.0f;
    float suma = 0;
    // Prepared from the view of `color`, as every answer below is judged: for the other colour Red
    // would fall back to a full evaluation instead of adding up the changes.
    red_.Preparar(pos, color, base_);
    const auto filtro = static_cast<size_t>(std::max(busqueda_.filtro, 0));
    size_t n = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b, ++n) {
            genRespuesta_.Generar(pos, Dados::Tirada(b, a), otro, respuestas_, regla_);
            float peor = 2.0f;  // the other side answers with what is worst for `color`
            auto juzgar = [&](const Posicion& final) {
                const float v = red_.EvaluarDesde(base_, final, color);
                if (v < peor) {
                    peor = v;
                    // Overwritten whenever a worse answer turns up, so the one left at the end is
                    // the answer whose value enters the sum.
                    if (tras != nullptr) (*tras)[n] = final;
                }
            };
            if (filtro == 0 || respuestas_.size() <= filtro) {
                for (const auto& r : respuestas_) juzgar(r.final);
            } else {
                vistazo_.clear();
                for (size_t i = 0; i < respuestas_.size(); ++i)
                    vistazo_.emplace_back(red_.EvaluarAprox(base_, respuestas_[i].final, color), i);
                std::partial_sort(vistazo_.begin(), vistazo_.begin() + static_cast<std::ptrdiff_t>(filtro),
                                  vistazo_.end());
                // The minimum over part of the answers can't be lower than over all of them, so
                // the filter can only leave a roll's value equal or too high for `color`.
                for (size_t j = 0; j < filtro; ++j) juzgar(respuestas_[vistazo_[j].second].final);
            }
            suma += (a == b ? 1.0f : 2.0f) * peor;
        }
    }
    return suma / 36.0f;
}

float Pubeval::Puntuar(const Posicion& pos, int16_t color, bool carrera) {
    const int lado = Lado(color);
    // Far above what the weighted sum can reach, so a turn that bears off the last chip is chosen
    // over any that does not.
    if (pos.fuera[static_cast<size_t>(lado)] == 15) return 1e9f;
    const float* w = carrera ? kCarrera : kContacto;
    float s = 0;
    // Block j (0..23) is the point j + 1 steps from the side's bearing-off edge
    // counted from its far end: its 24-point first.
    for (int j = 0; j < 24; ++j) {
        const int distancia = 24 - j;  // 24 .. 1 pips from the tray
        const int punto = color == kCafe ? distancia - 1 : 24 - distancia;
        // Own chips become positive and opposing ones negative for either colour. At j = 0 white
        // reads point 0 and brown point 23; at j = 23 it is the reverse.
        const int n = pos.puntos[static_cast<size_t>(punto)] * color;
        const float* b = w + 5 * j;
        if (n == -1) s += b[0];
        if (n == 1) s += b[1];
        // The terms from here on add up: three chips give b[2] + b[3], five give b[2] + b[4] *
        // 1.0. An opposing point of two or more adds nothing.
        if (n >= 2) s += b[2];
        if (n == 3) s += b[3];
        if (n >= 4) s += b[4] * static_cast<float>(n - 3) / 2.0f;
    }
    s += w[120] * static_cast<float>(pos.barra[static_cast<size_t>(1 - lado)]) / 2.0f;
    s += w[121] * static_cast<float>(pos.fuera[static_cast<size_t>(lado)]) / 15.0f;
    return s;
}

const TurnoCompleto& Pubeval::Elegir(const Posicion& pos, const Dados& dados, int16_t color) {
    gen_.Generar(pos, dados, color, turnos_, regla_);
    // Judged once, before the move, so all the turns are scored with the same table; sums from
    // different tables could not be compared.
    const bool carrera = dorvane::Carrera(pos);
    size_t mejor = 0;
    float mayor = -1e30f;
    for (size_t i = 0; i < turnos_.size(); ++i) {
        const float v = Puntuar(turnos_[i].final, color, carrera);
        // Strictly greater, so among equal scores the first turn generated wins.
        if (v > mayor) {
            mayor = v;
            mejor = i;
        }
    }
    return turnos_[mejor];
}

}  // namespace dorvane
