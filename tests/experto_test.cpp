// SPDX-License-Identifier: GPL-3.0-or-later
// The Expert's evaluator, its weights file, the whole-turn players, and the
// Expert level playing brown's turn through the board one step per pause.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Colocar.h"
#include "bench/Etiquetas.h"
#include "bench/SelfPlay.h"
#include "computer/Computer.h"
#include "computer/Experto.h"
#include "computer/Red.h"
#include "computer/TablaSacar.h"
#include "tests/FakeHost.h"
#include "tests/PesosExperto.h"

namespace dorvane::test {
namespace {

const std::string kPesos = DORVANE_EXPERT_WEIGHTS;

std::string Temporal(const std::string& nombre) { return ::testing::TempDir() + "/" + nombre; }

std::vector<char> Leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Escribir(const std::string& ruta, const std::vector<char>& b) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// A weights file's bytes with its checksum made to match them again.
std::vector<char> Resellar(std::vector<char> b) {
    b.resize(b.size() - 8);
    const uint64_t c = Red::Checksum(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(c >> (8 * i)));
    return b;
}

TEST(Red, TheShippedWeightsLoadAndJudgeBothSidesAlike) {
    Red red;
    std::string error;
    ASSERT_TRUE(red.Cargar(kPesos, error)) << error;
    ASSERT_NE(red.RedVistazo(), nullptr);  // its first sight's own, smaller network
    EXPECT_LT(red.RedVistazo()->Ocultas(), red.Ocultas());
    const Posicion inicio = Posicion::Inicial();
    // The network sees the side to move first: the mirrored position is the
    // same position for the other colour.
    const Posicion otra = Espejo(Desde({{0, 2}, {11, 5}, {16, 3}, {18, 4}, {20, 1}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}));
    const Posicion una = Desde({{0, 2}, {11, 5}, {16, 3}, {18, 4}, {20, 1}, {23, -2}, {12, -5}, {7, -3}, {5, -5}});
    EXPECT_FLOAT_EQ(red.Evaluar(una, kBlanca), red.Evaluar(otra, kCafe));
    EXPECT_FLOAT_EQ(red.Evaluar(inicio, kBlanca), red.Evaluar(inicio, kCafe));
    const float v = red.Evaluar(inicio, kBlanca);
    EXPECT_GT(v, 0.3f);
    EXPECT_LT(v, 0.8f);
    // A finished game is certain.
    const Posicion ganada = Desde({{0, -15}});
    EXPECT_EQ(red.Evaluar(ganada, kBlanca), 1.0f);
    EXPECT_EQ(red.Evaluar(ganada, kCafe), 0.0f);
    // Far ahead in the race is far better than far behind.
    const Posicion carrera = Desde({{23, 2}, {22, 1}, {4, -3}, {10, -5}, {15, -5}});
    EXPECT_GT(red.Evaluar(carrera, kBlanca), 0.95f);
    EXPECT_LT(red.Evaluar(carrera, kCafe), 0.05f);
}

TEST(Red, ABadWeightsFileIsRefusedWithItsReason) {
    const std::vector<char> buena = Leer(kPesos);
    ASSERT_GT(buena.size(), 1000u);
    struct Caso {
        const char* nombre;
        std::vector<char> datos;
        const char* razon;
    };
    std::vector<Caso> casos;
    casos.push_back({"empty", {}, "not a weights file"});
    casos.push_back({"a picture", {'\x89', 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a weights file"});
    auto cortada = buena;
    cortada.resize(buena.size() / 2);
    casos.push_back({"cut in half", cortada, "checksum"});
    auto volteada = buena;
    volteada[volteada.size() / 2] = static_cast<char>(volteada[volteada.size() / 2] ^ 0x10);
    casos.push_back({"one bit flipped", volteada, "checksum"});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = Temporal("mala.dvnn");
        Escribir(ruta, c.datos);
        Red red;
        std::string error;
        EXPECT_FALSE(red.Cargar(ruta, error));
        EXPECT_NE(error.find(c.razon), std::string::npos) << error;
        EXPECT_TRUE(red.Vacia());
    }
    // Another version, with a checksum that matches it: refused all the same.
    Red nueva(8, 3);
    const std::string ruta = Temporal("otra.dvnn");
    ASSERT_TRUE(nueva.Guardar(ruta));
    auto otra = Leer(ruta);
    otra[4] = 4;
    Escribir(ruta, Resellar(otra));
    std::string error;
    Red red;
    EXPECT_FALSE(red.Cargar(ruta, error));
    EXPECT_NE(error.find("another version"), std::string::npos) << error;
    EXPECT_FALSE(red.Cargar(Temporal("no-such-file.dvnn"), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// A file of the first version, before the contact measures, is the same
// network with their weights at zero: it judges every position as it did.
TEST(Red, AFileOfTheFirstVersionReadsWithTheContactMeasuresAtZero) {
    Red red(8, 3);
    const std::string ruta = Temporal("v1.dvnn");
    ASSERT_TRUE(red.Guardar(ruta));
    // The same bytes as the first version wrote them: no contact rows.
    auto b = Leer(ruta);
    b[4] = 1;
    b[8] = static_cast<char>(2 * Red::kPorLado);
    const size_t filas = 16 + 4 * static_cast<size_t>(2 * Red::kPorLado) * 8;
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(filas), b.begin() + static_cast<std::ptrdiff_t>(filas + 4 * 2 * Red::kRasgos * 8));
    Escribir(ruta, Resellar(b));
    Red vieja;
    std::string error;
    ASSERT_TRUE(vieja.Cargar(ruta, error)) << error;
    ASSERT_EQ(vieja.Pesos().size(), red.Pesos().size());
    std::vector<float> esperados = red.Pesos();
    std::fill(esperados.begin() + 2 * Red::kPorLado * 8, esperados.begin() + Red::kEntradas * 8, 0.0f);
    EXPECT_EQ(vieja.Pesos(), esperados);
    const Posicion pos = Desde({{0, 2}, {11, 4}, {13, 1}, {16, 3}, {18, 5}, {23, -1}, {21, -1}, {12, -5}, {7, -3}, {5, -4}}, 0, 1);
    red.Pesos() = esperados;
    EXPECT_EQ(vieja.Evaluar(pos, kBlanca), red.Evaluar(pos, kBlanca));
}

// The contact measures, worked out by hand: every roll counted that hits, that
// is stopped by a made point, that enters or not.
TEST(Red, ContactMeasuresCountTheRollsByHand) {
    struct Caso {
        const char* nombre;
        Posicion pos;
        int golpes, perdida, encerrado, barrera, cerrados;  // rolls of 36, pips, points
    };
    const Caso casos[] = {
        // A lone chip three pips in front of a brown chip: every 3, 1-2 by
        // either way and 1-1; the hit costs the chip its 11 pips.
        {"a direct and an indirect shot", Desde({{10, 1}, {20, 2}, {13, -1}, {0, -2}}), 14, 14 * 11, 0, 0, 1},
        // Points 11 and 12 stop every way round the 3: only the 3s hit.
        {"combinations stopped", Desde({{10, 1}, {11, 2}, {12, 2}, {20, 2}, {13, -1}, {0, -2}}), 11, 11 * 11, 0, 2, 1},
        // Behind a five-point prime only 1-6 gets out, through point 1.
        {"behind a five-point prime", Desde({{0, 2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -2}}), 0, 0, 34, 0, 0},
        // Behind six points nothing does.
        {"behind a full prime", Desde({{0, 2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -2}, {7, -2}}), 0, 0, 36, 0, 0},
        // On the bar against a closed board: no roll enters.
        {"on the bar, the board closed", Desde({{12, 2}, {0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}}, 1, 0), 0, 0, 36, 0, 0},
        // A brown chip on the bar must enter first: every 4 enters on the
        // lone chip, and 3-1 enters on 21 and goes on; 2 and 1 cannot enter.
        {"hit from the bar", Desde({{20, 1}, {22, 2}, {23, 2}, {5, -2}}, 0, 1), 13, 13 * 21, 0, 2, 2},
        // Two on the bar: only the entering chips hit, so 3-1 no longer does.
        {"two on the bar", Desde({{20, 1}, {22, 2}, {23, 2}, {5, -2}}, 0, 2), 11, 11 * 21, 0, 2, 2},
        // The race: nothing left to hit or to get past.
        {"a race", Desde({{20, 3}, {21, 1}, {22, 2}, {5, -2}, {3, -1}}), 0, 0, 0, 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Red::Rasgos m = Red::Medir(c.pos, kBlanca);
        EXPECT_FLOAT_EQ(m.tiros, static_cast<float>(c.golpes) / 36.0f);
        EXPECT_FLOAT_EQ(m.perdida, static_cast<float>(c.perdida) / (36.0f * 24.0f));
        EXPECT_FLOAT_EQ(m.encierro, static_cast<float>(c.encerrado) / 36.0f);
        EXPECT_FLOAT_EQ(m.barrera, static_cast<float>(c.barrera) / 6.0f);
        EXPECT_FLOAT_EQ(m.bloqueo, static_cast<float>(c.cerrados * c.cerrados) / 36.0f);
        // Brown's measures of the same position seen from the other side.
        const Red::Rasgos e = Red::Medir(Espejo(c.pos), kCafe);
        EXPECT_EQ(e.tiros, m.tiros);
        EXPECT_EQ(e.perdida, m.perdida);
        EXPECT_EQ(e.encierro, m.encierro);
        EXPECT_EQ(e.barrera, m.barrera);
        EXPECT_EQ(e.bloqueo, m.bloqueo);
    }
}

// The shots counted by bits agree with the move generator itself: over the
// positions of a few games, every roll with which some turn of the other side
// hits a lone chip, and the farthest chip such a turn hits.
TEST(Red, ShotsAgreeWithEveryTurnTheOtherSideCanPlay) {
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    Pubeval pubeval;
    uint64_t azar = 2024;
    auto dado = [&] {
        azar = azar * 6364136223846793005ull + 1442695040888963407ull;
        return 1 + static_cast<int>((azar >> 33) % 6);
    };
    int conGolpe = 0, desdeLaBarra = 0;
    for (int juego = 0; juego < 12; ++juego) {
        Posicion pos = Posicion::Inicial();
        int16_t turno = juego % 2 == 0 ? kBlanca : kCafe;
        for (int t = 0; t < 200 && pos.fuera[0] < 15 && pos.fuera[1] < 15; ++t) {
            for (int16_t color : {kBlanca, kCafe}) {
                const auto otro = static_cast<int16_t>(-color);
                int golpes = 0, perdida = 0;
                for (int a = 1; a <= 6; ++a) {
                    for (int b = a; b <= 6; ++b) {
                        gen.Generar(pos, Dados::Tirada(a, b), otro, turnos, Regla::Libre);
                        int mayor = 0;  // the farthest lone chip hit, in pips from its start, plus one
                        for (const auto& u : turnos) {
                            for (int r = 0; r < 24; ++r) {
                                const size_t p = static_cast<size_t>(color == kBlanca ? r : 23 - r);
                                if (pos.puntos[p] * color == 1 && u.final.puntos[p] * color != 1) mayor = std::max(mayor, r + 1);
                            }
                        }
                        if (mayor > 0) {
                            golpes += a == b ? 1 : 2;
                            perdida += (a == b ? 1 : 2) * mayor;
                        }
                    }
                }
                const Red::Rasgos m = Red::Medir(pos, color);
                EXPECT_FLOAT_EQ(m.tiros, static_cast<float>(golpes) / 36.0f) << juego << "/" << t;
                EXPECT_FLOAT_EQ(m.perdida, static_cast<float>(perdida) / (36.0f * 24.0f)) << juego << "/" << t;
                conGolpe += golpes > 0;
                desdeLaBarra += golpes > 0 && pos.barra[static_cast<size_t>(Lado(otro))] > 0;
            }
            pos = pubeval.Elegir(pos, Dados::Tirada(dado(), dado()), turno).final;
            turno = static_cast<int16_t>(-turno);
        }
    }
    // The games met shots, some of them from the bar.
    EXPECT_GT(conGolpe, 100);
    EXPECT_GT(desdeLaBarra, 5);
}

TEST(Red, SavedWeightsComeBackExactly) {
    Red red(16, 42);
    const std::string ruta = Temporal("ida.dvnn");
    ASSERT_TRUE(red.Guardar(ruta));
    Red vuelta;
    std::string error;
    ASSERT_TRUE(vuelta.Cargar(ruta, error)) << error;
    EXPECT_EQ(vuelta.Pesos(), red.Pesos());
    EXPECT_EQ(vuelta.Ocultas(), 16);
}

// A widened network judges every position exactly as the narrower one did, and
// its new units can learn: their output weights have a slope, and once those
// move, so do their input weights.
TEST(Red, AWidenedNetworkJudgesAsBeforeAndItsNewUnitsLearn) {
    const Red estrecha(8, 3);
    Red ancha = estrecha;
    ancha.Ampliar(12, 5);
    ASSERT_EQ(ancha.Ocultas(), 12);
    ASSERT_EQ(ancha.Pesos().size(), static_cast<size_t>(Red::kEntradas) * 12 + 2 * 12 + 1);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    const Posicion desde[] = {Posicion::Inicial(),
                              Desde({{0, 2}, {11, 4}, {16, 3}, {18, 5}, {21, 1}, {12, -5}, {7, -3}, {5, -5}}, 0, 2)};
    for (const Posicion& p : desde)
        for (auto [a, b] : {std::pair{6, 5}, std::pair{2, 2}}) {
            gen.Generar(p, Dados::Tirada(a, b), kBlanca, turnos);
            for (const auto& t : turnos) EXPECT_EQ(ancha.Evaluar(t.final, kCafe), estrecha.Evaluar(t.final, kCafe));
        }

    const Posicion pos = desde[1];
    std::vector<float> g(ancha.Pesos().size(), 0.0f);
    ancha.Gradiente(pos, kBlanca, 1.0f, g);
    const size_t salida = static_cast<size_t>(Red::kEntradas) * 12 + 12;
    Red::Entradas e;
    const auto fila = static_cast<size_t>(e[static_cast<size_t>(Red::Codificar(pos, kBlanca, e) - 1)].indice) * 12;
    for (size_t j = 8; j < 12; ++j) {
        EXPECT_NE(g[salida + j], 0.0f) << "output weight of new unit " << j;
        EXPECT_EQ(g[fila + j], 0.0f) << "input weight of new unit " << j;
    }
    ancha.Pesos()[salida + 9] = 0.5f;
    std::fill(g.begin(), g.end(), 0.0f);
    ancha.Gradiente(pos, kBlanca, 1.0f, g);
    EXPECT_NE(g[fila + 9], 0.0f);

    ancha.Ampliar(4, 5);  // never narrows
    EXPECT_EQ(ancha.Ocultas(), 12);
}

// The gradient the trainer learns with matches the network's own slope.
TEST(Red, GradientMatchesFiniteDifferences) {
    Red red(6, 9);
    const Posicion pos = Desde({{0, 2}, {11, 4}, {13, 1}, {16, 3}, {18, 5}, {23, -1}, {21, -1}, {12, -5}, {7, -3}, {5, -4}}, 0, 1);
    std::vector<float> g(red.Pesos().size(), 0.0f);
    red.Gradiente(pos, kBlanca, 1.0f, g);
    Red::Entradas e;
    const int n = Red::Codificar(pos, kBlanca, e);
    std::vector<size_t> indices = {static_cast<size_t>(e[0].indice) * 6 + 2, static_cast<size_t>(e[static_cast<size_t>(n - 1)].indice) * 6 + 5,
                                   Red::kEntradas * 6 + 1, Red::kEntradas * 6 + 6 + 3, red.Pesos().size() - 1};
    for (size_t i : indices) {
        const float w = red.Pesos()[i];
        red.Pesos()[i] = w + 1e-2f;
        const float mas = red.Evaluar(pos, kBlanca);
        red.Pesos()[i] = w - 1e-2f;
        const float menos = red.Evaluar(pos, kBlanca);
        red.Pesos()[i] = w;
        EXPECT_NEAR(g[i], (mas - menos) / 2e-2f, 2e-3f) << "weight " << i;
    }
}

// Positions whose turns hit, enter, bear off and play doubles.
std::array<Posicion, 3> Variadas() {
    return {Posicion::Inicial(),
            Desde({{0, 2}, {11, 4}, {16, 3}, {18, 5}, {21, 1}, {12, -5}, {7, -3}, {5, -5}}, 0, 2),
            Desde({{18, 3}, {20, 2}, {22, 4}, {4, -2}, {3, -3}, {1, -4}, {0, -2}})};
}

// Positions a turn away, evaluated from the sums of the one before: the same
// values as a full evaluation, whatever the turn changed (hits, entries,
// bear-offs, doubles).
TEST(Red, EvaluatingFromANearbyPositionAgreesWithTheFullEvaluation) {
    Red red;
    std::string error;
    ASSERT_TRUE(red.Cargar(kPesos, error)) << error;
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    const auto desde = Variadas();
    int comparadas = 0;
    for (const Posicion& p : desde) {
        for (int16_t color : {kBlanca, kCafe}) {
            Red::Base base;
            red.Preparar(p, static_cast<int16_t>(-color), base);
            for (auto [a, b] : {std::pair{6, 5}, std::pair{3, 3}, std::pair{2, 1}}) {
                gen.Generar(p, Dados::Tirada(a, b), color, turnos);
                for (const auto& t : turnos) {
                    EXPECT_NEAR(red.EvaluarDesde(base, t.final, static_cast<int16_t>(-color)),
                                red.Evaluar(t.final, static_cast<int16_t>(-color)), 2e-5f);
                    ++comparadas;
                }
            }
        }
    }
    EXPECT_GT(comparadas, 100);
}

// The first sight is the full evaluation with the contact measures left as
// the base's: where a turn leaves them as they were the two agree to the bit,
// and where it changes them they part.
TEST(Red, TheFirstSightLeavesOutOnlyTheContactMeasures) {
    // The shipped network, without the first sight's network of its own.
    Red red(test::Pesos().Ocultas(), 1);
    red.Pesos() = test::Pesos().Pesos();
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    const auto desde = Variadas();
    int iguales = 0, distintas = 0;
    for (const Posicion& p : desde) {
        for (int16_t color : {kBlanca, kCafe}) {
            const auto otro = static_cast<int16_t>(-color);
            Red::Base base;
            red.Preparar(p, otro, base);
            for (auto [a, b] : {std::pair{6, 5}, std::pair{3, 3}, std::pair{2, 1}}) {
                gen.Generar(p, Dados::Tirada(a, b), color, turnos);
                for (const auto& t : turnos) {
                    std::array<float, 2 * Red::kRasgos> rasgos;
                    Red::ValoresRasgos(t.final, otro, rasgos);
                    const float vistazo = red.EvaluarAprox(base, t.final, otro);
                    // A base that believes the turn's measures are its own
                    // sees no change in them: the full evaluation from it is
                    // the first sight.
                    Red::Base misma = base;
                    misma.rasgos = rasgos;
                    EXPECT_EQ(vistazo, red.EvaluarDesde(misma, t.final, otro));
                    if (rasgos == base.rasgos) {
                        EXPECT_EQ(vistazo, red.EvaluarDesde(base, t.final, otro));
                        ++iguales;
                    } else if (vistazo != red.EvaluarDesde(base, t.final, otro)) {
                        ++distintas;
                    }
                }
            }
        }
    }
    EXPECT_GT(iguales, 10);
    EXPECT_GT(distintas, 100);
}


// A first sight with a network of its own ranks by that network alone, and
// the file keeps it: read back, or copied, the network judges as before. A
// file whose first sight's part is cut or names no units is refused.
TEST(Red, AFirstSightOfItsOwnRanksByItsNetworkAndIsKeptInTheFile) {
    const Red grande(16, 42), pequena(4, 7);
    Red con = grande;
    con.SetRedVistazo(pequena);
    const std::string ruta = Temporal("vistazo.dvnn");
    ASSERT_TRUE(con.Guardar(ruta));
    Red vuelta;
    std::string error;
    ASSERT_TRUE(vuelta.Cargar(ruta, error)) << error;
    ASSERT_NE(vuelta.RedVistazo(), nullptr);
    EXPECT_EQ(vuelta.Pesos(), grande.Pesos());
    EXPECT_EQ(vuelta.RedVistazo()->Pesos(), pequena.Pesos());
    const Red copia = vuelta;
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    int distintas = 0, juzgadas = 0;
    for (const Posicion& p : Variadas()) {
        Red::Base bg, bp;
        grande.Preparar(p, kCafe, bg);
        pequena.Preparar(p, kCafe, bp);
        for (const Red* r : {static_cast<const Red*>(&con), static_cast<const Red*>(&vuelta), &copia}) {
            Red::Base b;
            r->Preparar(p, kCafe, b);
            gen.Generar(p, Dados::Tirada(6, 4), kBlanca, turnos);
            for (const auto& t : turnos) {
                EXPECT_EQ(r->EvaluarAprox(b, t.final, kCafe), pequena.EvaluarAprox(bp, t.final, kCafe));
                EXPECT_EQ(r->EvaluarDesde(b, t.final, kCafe), grande.EvaluarDesde(bg, t.final, kCafe));
                if (r->EvaluarAprox(b, t.final, kCafe) != grande.EvaluarAprox(bg, t.final, kCafe)) ++distintas;
                ++juzgadas;
            }
        }
    }
    EXPECT_GT(juzgadas, 50);
    EXPECT_EQ(distintas, juzgadas);
    // Without one, the file is of the version before, as it always was.
    ASSERT_TRUE(grande.Guardar(Temporal("sin.dvnn")));
    EXPECT_EQ(Leer(Temporal("sin.dvnn"))[4], static_cast<char>(Red::kVersion));
    EXPECT_EQ(Leer(ruta)[4], static_cast<char>(Red::kVersionVistazo));
    // Damaged where the first sight's network lies, with a checksum that matches.
    const auto buena = Leer(ruta);
    const size_t principal = 16 + 4 * grande.Pesos().size();
    auto cortada = buena;
    cortada.erase(cortada.end() - 8 - 4 * 10, cortada.end() - 8);
    auto sinUnidades = buena;
    std::fill(sinUnidades.begin() + static_cast<std::ptrdiff_t>(principal),
              sinUnidades.begin() + static_cast<std::ptrdiff_t>(principal + 4), '\0');
    auto sinNada = buena;
    sinNada.erase(sinNada.begin() + static_cast<std::ptrdiff_t>(principal), sinNada.end() - 8);
    for (const auto& mala : {cortada, sinUnidades, sinNada}) {
        Escribir(ruta, Resellar(mala));
        Red r;
        EXPECT_FALSE(r.Cargar(ruta, error));
        EXPECT_NE(error.find("length does not match"), std::string::npos) << error;
        EXPECT_TRUE(r.Vacia());
        EXPECT_EQ(r.RedVistazo(), nullptr);
    }
}

// A position played out is labelled for the side to roll: a last chip that any
// roll bears off is a sure win for the side that rolls first, and a sure loss
// for the other, whichever colour it is.
TEST(Etiquetas, APlayedOutPositionIsLabelledForTheSideToRoll) {
    const Red& red = test::Pesos();
    const Posicion blanca = Desde({{23, 1}, {22, -15}});
    const Posicion cafe = Espejo(blanca);
    struct Caso {
        const Posicion* pos;
        int16_t color;
        float valor;
    };
    for (const Caso c : {Caso{&blanca, kBlanca, 1.0f}, Caso{&blanca, kCafe, 0.0f}, Caso{&cafe, kCafe, 1.0f},
                         Caso{&cafe, kBlanca, 0.0f}}) {
        for (Experto::Busqueda b : {Experto::Busqueda{}, Experto::kUnaTirada})
            EXPECT_EQ(etiquetas::Simular(red, *c.pos, c.color, 40, 3, b), c.valor) << c.color;
    }
    // From the start the side to roll is about even, and the same seed gives
    // the same games.
    const float inicio = etiquetas::Simular(red, Posicion::Inicial(), kBlanca, 72, 9);
    EXPECT_GT(inicio, 0.3f);
    EXPECT_LT(inicio, 0.7f);
    EXPECT_EQ(etiquetas::Simular(red, Posicion::Inicial(), kBlanca, 72, 9), inicio);
    // Played for one turn over the 36 first rolls and judged there by the
    // bear-off table, a bear-off comes out at the table's own chance (within
    // what choosing by the chance to win, not the rolls, adds).
    const TablaSacar tabla;
    Red conTabla = red;
    conTabla.SetTabla(&tabla);
    for (const Posicion& p : {Desde({{18, 3}, {20, 2}, {22, 4}, {0, -2}, {3, -3}, {5, -2}}),
                              Espejo(Desde({{19, 5}, {23, 1}, {1, -6}, {4, -1}}))}) {
        for (int16_t c : {kBlanca, kCafe}) {
            const float uno = etiquetas::Simular(conTabla, p, c, 36, 5, {}, 1);
            EXPECT_NEAR(uno, tabla.Ganar(p, c), 0.01f);
            EXPECT_GE(uno, tabla.Ganar(p, c) - 1e-5f);
        }
    }
    // A sample is a position of the game after a move, the game not over.
    for (uint64_t g = 0; g < 20; ++g) {
        const etiquetas::Etiqueta e = etiquetas::Muestra(red, 4, g);
        EXPECT_LT(e.pos.fuera[0], 15);
        EXPECT_LT(e.pos.fuera[1], 15);
        EXPECT_NE(e.pos, Posicion::Inicial());
        EXPECT_EQ(etiquetas::Muestra(red, 4, g).pos, e.pos);
    }
}

// The labels file takes labels in several sittings, cuts a half-written one,
// gives them all back, and refuses a file of other settings or none at all.
TEST(Etiquetas, TheLabelsFileResumesAndRefusesOtherSettings) {
    const std::string ruta = ::testing::TempDir() + "/etiquetas_test.lb";
    std::remove(ruta.c_str());
    const etiquetas::Cabecera cab{7, 36, 1, 0.0f, 0, etiquetas::HuellaPesos(test::Pesos())};
    uint64_t hechas = 99;
    std::string error;
    ASSERT_TRUE(etiquetas::Abrir(ruta, cab, hechas, error)) << error;
    EXPECT_EQ(hechas, 0u);
    const std::vector<etiquetas::Etiqueta> primeras{{Posicion::Inicial(), kBlanca, 0.5f},
                                                    {Desde({{23, 1}, {22, -15}}), kCafe, 0.25f}};
    ASSERT_TRUE(etiquetas::Anadir(ruta, primeras));
    {
        std::ofstream f(ruta, std::ios::binary | std::ios::app);
        f << "half";  // stopped while writing the next
    }
    ASSERT_TRUE(etiquetas::Abrir(ruta, cab, hechas, error)) << error;
    EXPECT_EQ(hechas, 2u);
    ASSERT_TRUE(etiquetas::Anadir(ruta, {{Desde({{0, 2}, {5, -3}}, 1, 0), kBlanca, 1.0f}}));
    etiquetas::Cabecera leida;
    std::vector<etiquetas::Etiqueta> todas;
    ASSERT_TRUE(etiquetas::Leer(ruta, leida, todas, error)) << error;
    EXPECT_EQ(leida, cab);
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[1].pos, primeras[1].pos);
    EXPECT_EQ(todas[1].color, kCafe);
    EXPECT_EQ(todas[1].valor, 0.25f);
    EXPECT_EQ(todas[2].pos.barra[0], 1);

    etiquetas::Cabecera otra = cab;
    otra.ensayos = 72;
    EXPECT_FALSE(etiquetas::Abrir(ruta, otra, hechas, error));
    EXPECT_NE(error.find("other settings"), std::string::npos) << error;
    {
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        f << "DVNN and something else entirely";
    }
    EXPECT_FALSE(etiquetas::Abrir(ruta, cab, hechas, error));
    EXPECT_FALSE(etiquetas::Leer(ruta, leida, todas, error));
    EXPECT_EQ(error, "not a labels file");
    std::remove(ruta.c_str());
}

// The bear-off table against counts made by hand: one chip on each home point
// (the rolls that fail to bear it off in one), two chips on the ace that any
// roll takes off, chips on the 2- and 3-points that every roll with a 1 leaves
// behind, and races decided by one roll.
TEST(TablaSacar, CountsTheRollsAndTheChancesByHand) {
    const TablaSacar t;
    struct Caso {
        TablaSacar::Casa casa;
        float media;
    };
    for (const Caso& c : {Caso{{0, 0, 0, 0, 0, 0}, 0.0f}, Caso{{1, 0, 0, 0, 0, 0}, 1.0f}, Caso{{0, 0, 1, 0, 0, 0}, 1.0f},
                          Caso{{0, 0, 0, 1, 0, 0}, 1.0f + 2.0f / 36}, Caso{{0, 0, 0, 0, 1, 0}, 1.0f + 5.0f / 36},
                          Caso{{0, 0, 0, 0, 0, 1}, 1.0f + 9.0f / 36}, Caso{{2, 0, 0, 0, 0, 0}, 1.0f},
                          Caso{{0, 1, 1, 0, 0, 0}, 1.0f + 11.0f / 36}})
        EXPECT_NEAR(t.Media(c.casa), c.media, 1e-5f) << int(c.casa[0]) << int(c.casa[1]) << int(c.casa[4]) << int(c.casa[5]);
    // Fifteen chips on one point need more rolls the farther it is.
    float antes = 0;
    for (int d = 0; d < 6; ++d) {
        TablaSacar::Casa c{};
        c[static_cast<size_t>(d)] = 15;
        EXPECT_GT(t.Media(c), antes);
        antes = t.Media(c);
    }

    // White, to roll, has two chips on its 6-point and brown one on its ace:
    // white wins only by bearing both off now, with 3-3, 4-4, 5-5 or 6-6.
    const Posicion carrera = Desde({{18, 2}, {0, -1}});
    ASSERT_TRUE(TablaSacar::Cubre(carrera));
    EXPECT_NEAR(t.Ganar(carrera, kBlanca), 4.0f / 36, 1e-5f);
    EXPECT_NEAR(t.Ganar(carrera, kCafe), 1.0f, 1e-5f);
    EXPECT_NEAR(t.Ganar(Espejo(carrera), kCafe), 4.0f / 36, 1e-5f);
    // Brown, to roll against white's last chip, must bear off its chips on the
    // 2- and 6-points at once: a 6 with a 2 or more, or any double but 1-1.
    const Posicion pareja = Desde({{23, 1}, {1, -1}, {5, -1}});
    EXPECT_NEAR(t.Ganar(pareja, kBlanca), 1.0f, 1e-5f);
    EXPECT_NEAR(t.Ganar(pareja, kCafe), 13.0f / 36, 1e-5f);
}

TEST(TablaSacar, CoversOnlyBearOffsWithNoContactLeft) {
    struct Caso {
        Posicion pos;
        bool cubre;
    };
    for (const Caso& c : {Caso{Posicion::Inicial(), false}, Caso{Desde({{18, 2}, {0, -1}}), true},
                          Caso{Desde({{17, 1}, {18, 1}, {0, -1}}), false},  // a white chip still outside
                          Caso{Desde({{18, 2}, {6, -1}}), false},           // and a brown one
                          Caso{Desde({{18, 1}, {0, -1}}, 1, 0), false},     // white on the bar
                          Caso{Desde({{18, 2}}), false}})                   // brown has won
        EXPECT_EQ(TablaSacar::Cubre(c.pos), c.cubre);
}

// With the table, the network answers the bear-offs it covers from it, in
// either way of evaluating, and its copies do too; elsewhere it is unchanged.
TEST(TablaSacar, TheNetworkAnswersCoveredPositionsFromIt) {
    const TablaSacar t;
    Red red = test::Pesos();
    const Posicion carrera = Desde({{18, 2}, {0, -1}});
    const Posicion contacto = Posicion::Inicial();
    const float sola = red.Evaluar(carrera, kBlanca), inicio = red.Evaluar(contacto, kBlanca);
    EXPECT_GT(std::fabs(sola - 4.0f / 36), 0.01f);  // the network alone misjudges it
    red.SetTabla(&t);
    const Red copia = red;
    for (const Red* r : {static_cast<const Red*>(&red), &copia}) {
        EXPECT_EQ(r->Evaluar(carrera, kBlanca), t.Ganar(carrera, kBlanca));
        EXPECT_EQ(r->Evaluar(contacto, kBlanca), inicio);
        Red::Base base;
        r->Preparar(Desde({{17, 1}, {18, 1}, {0, -1}}), kBlanca, base);
        EXPECT_EQ(r->EvaluarDesde(base, carrera, kBlanca), t.Ganar(carrera, kBlanca));
        EXPECT_EQ(r->EvaluarAprox(base, carrera, kBlanca), t.Ganar(carrera, kBlanca));  // by its first sight's network
    }
    red.SetTabla(nullptr);
    EXPECT_EQ(red.Evaluar(carrera, kBlanca), sola);
}

// The game's lazy network builds the table on a thread of its own and answers
// from it once it is whole; a damaged file builds nothing.
TEST(TablaSacar, TheLazyNetworkBuildsItBesideTheGame) {
    RedPerezosa lazy(DORVANE_EXPERT_WEIGHTS);
    const Red* red = lazy.Obtener();
    ASSERT_NE(red, nullptr);
    lazy.EsperarTabla();
    ASSERT_NE(red->Tabla(), nullptr);
    const Posicion carrera = Desde({{18, 2}, {0, -1}});
    EXPECT_NEAR(red->Evaluar(carrera, kBlanca), 4.0f / 36, 1e-5f);
    RedPerezosa ninguna(::testing::TempDir() + "/no-such-weights.dvnn");
    EXPECT_EQ(ninguna.Obtener(), nullptr);
    ninguna.EsperarTabla();
}

// The looks one and two rolls further, with the bear-off table at their
// leaves, in races of one chip a side counted by hand. White has just moved
// and has its last chip on point p of its home; brown, to roll, has its last on
// point q of its. Brown fails to bear its chip off in one roll with 0 (q of 3
// or less), 2 (4: 1-2), 5 (5: 1-2, 1-3, 1-1) or 9 (6: those and 1-4, 2-3) of
// the 36 rolls; white then wins if it bears its own off at once, for a chip
// left behind by a failed roll stands on its 3-point or nearer and comes off
// with any roll.
TEST(Experto, LooksOneAndTwoRollsFurtherInRacesCountedByHand) {
    const TablaSacar tabla;
    Red red = test::Pesos();
    red.SetTabla(&tabla);
    const int falla[7] = {0, 0, 0, 0, 2, 5, 9};
    for (int p = 1; p <= 6; ++p) {
        for (int q = 1; q <= 6; ++q) {
            // White's point p is board point 24 - p; brown's q is board point q - 1.
            const Posicion pos = Desde({{24 - p, 1}, {q - 1, -1}});
            const float gana = static_cast<float>(falla[q]) / 36 * (1.0f - static_cast<float>(falla[p]) / 36);
            for (const auto& [nombre, lado, de] : {std::tuple{"white", kBlanca, pos}, std::tuple{"brown", kCafe, Espejo(pos)}}) {
                SCOPED_TRACE(::testing::Message() << nombre << " p=" << p << " q=" << q);
                Experto experto(red);
                EXPECT_NEAR(experto.UnaTiradaMas(de, lado), gana, 1e-5f);
                EXPECT_NEAR(experto.DosTiradasMas(de, lado), gana, 1e-5f);
            }
        }
    }
}

// The Expert level looks two rolls further only while the chips still meet:
// in a race it plays as the look one roll further alone, though a look two
// rolls further there would have chosen otherwise at some turns; with contact,
// it leaves the best of the look one roll further only for a play better two
// rolls further, and its widened margin looks at calls the plain one leaves.
TEST(Experto, LooksTwoRollsFurtherOnlyWhileTheChipsMeet) {
    const TablaSacar tabla;
    Red red = test::Pesos();
    red.SetTabla(&tabla);
    Experto::Busqueda tambienCarreras = Experto::kNivel, sinCambio = Experto::kNivel;
    tambienCarreras.hondoEnCarreras = true;
    sinCambio.pesoCambio = 0.0f;
    Experto nivel(red, Experto::kNivel), una(red, Experto::kUnaTirada), carreras(red, tambienCarreras),
        llano(red, sinCambio);
    Pubeval pubeval;
    for (auto* e : {&nivel, &una, &carreras, &llano}) e->SetRegla(Regla::Estandar);
    pubeval.SetRegla(Regla::Estandar);
    selfplay::Azar azar(21);
    int enCarrera = 0, otraEnCarrera = 0, conContacto = 0, mejoradas = 0, otraConContacto = 0;
    for (int juego = 0; juego < 6; ++juego) {
        Posicion pos = Posicion::Inicial();
        for (int16_t color = kBlanca; pos.fuera[0] < 15 && pos.fuera[1] < 15; color = static_cast<int16_t>(-color)) {
            const Dados dados = selfplay::Tirar(azar);
            const Posicion elegida = nivel.Elegir(pos, dados, color).final;
            if (Carrera(pos)) {
                ++enCarrera;
                EXPECT_EQ(elegida, una.Elegir(pos, dados, color).final);
                if (carreras.Elegir(pos, dados, color).final != elegida) ++otraEnCarrera;
            } else {
                ++conContacto;
                // Where it leaves the best of the look one roll further, the
                // play it takes is better two rolls further.
                const Posicion primera = una.Elegir(pos, dados, color).final;
                if (primera != elegida) {
                    ++mejoradas;
                    EXPECT_GT(nivel.DosTiradasMas(elegida, color), nivel.DosTiradasMas(primera, color));
                }
                if (llano.Elegir(pos, dados, color).final != elegida) ++otraConContacto;
            }
            // The games go on by pubeval's choices, which leave more races to judge.
            pos = pubeval.Elegir(pos, dados, color).final;
        }
    }
    EXPECT_GT(enCarrera, 40);
    EXPECT_GT(otraEnCarrera, 0);
    EXPECT_GT(conContacto, 100);
    EXPECT_GT(mejoradas, 0);
    EXPECT_GT(otraConContacto, 0);
}

// Judging only the answers the first sight ranks best can only miss the other
// side's best answer, never find a better one: the look one roll further then
// gives the mover as much or more, exactly as much when every answer is
// judged, and, over the positions of a few games, hardly more.
TEST(Experto, JudgesFullyOnlyTheAnswersTheFirstSightRanksBest) {
    const Red& red = test::Pesos();
    Experto::Busqueda cinco = Experto::kUnaTirada, todas = Experto::kUnaTirada;
    cinco.filtro = 5;
    todas.filtro = 100000;
    Experto plena(red, Experto::kUnaTirada), filtrada(red, cinco), sinLimite(red, todas);
    for (auto* e : {&plena, &filtrada, &sinLimite}) e->SetRegla(Regla::Estandar);
    Pubeval pubeval;
    pubeval.SetRegla(Regla::Estandar);
    selfplay::Azar azar(31);
    int posiciones = 0, masAltas = 0;
    double exceso = 0;
    for (int juego = 0; juego < 3; ++juego) {
        Posicion pos = Posicion::Inicial();
        for (int16_t color = kBlanca; pos.fuera[0] < 15 && pos.fuera[1] < 15; color = static_cast<int16_t>(-color)) {
            pos = pubeval.Elegir(pos, selfplay::Tirar(azar), color).final;
            const float v = plena.UnaTiradaMas(pos, color);
            const float f = filtrada.UnaTiradaMas(pos, color);
            EXPECT_GE(f, v);
            EXPECT_EQ(sinLimite.UnaTiradaMas(pos, color), v);
            exceso += f - v;
            if (f > v) ++masAltas;
            ++posiciones;
        }
    }
    ASSERT_GT(posiciones, 100);
    EXPECT_GT(masAltas, 0);
    EXPECT_LT(exceso / posiciones, 0.001);
}

TEST(Jugadores, TakeTheWinAndPassWhenNothingMoves) {
    Red red;
    std::string error;
    ASSERT_TRUE(red.Cargar(kPesos, error)) << error;
    Experto experto(red);
    Pubeval pubeval;
    // Two chips left, and a roll that bears both off.
    const Posicion final = Desde({{22, 1}, {20, 1}, {3, -15}});
    for (auto* t : {&experto.Elegir(final, Dados::Tirada(4, 3), kBlanca), &pubeval.Elegir(final, Dados::Tirada(4, 3), kBlanca)}) {
        EXPECT_EQ(t->final.fuera[0], 15);
        EXPECT_EQ(t->n, 2);
    }
    // Brown on the bar against a closed board: no step, the turn is passed.
    const Posicion cerrado = Desde({{18, 2}, {19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {5, -14}}, 3, 1);
    EXPECT_EQ(experto.Elegir(cerrado, Dados::Tirada(6, 3), kCafe).n, 0);
    EXPECT_EQ(pubeval.Elegir(cerrado, Dados::Tirada(6, 3), kCafe).n, 0);
}

TEST(Pubeval, RaceOnlyWhenNoChipCanMeetAnother) {
    EXPECT_FALSE(Carrera(Posicion::Inicial()));
    EXPECT_TRUE(Carrera(Desde({{20, 15}, {10, -15}})));
    EXPECT_FALSE(Carrera(Desde({{20, 15}, {21, -15}})));
    EXPECT_FALSE(Carrera(Desde({{20, 14}, {3, -15}}, 1)));
    // A blot of the other side counts against the side; the same chips safe
    // on a point count for it.
    const Posicion suelta = Desde({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -4}, {6, -1}});
    const Posicion junta = Desde({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -3}, {6, -2}});
    EXPECT_GT(Pubeval::Puntuar(junta, kCafe, false), Pubeval::Puntuar(suelta, kCafe, false));
}

// Chips on the bar count for pubeval as the other side's only: sending the
// other side's chips there is worth something, the side's own chips on the
// bar are not an input at all (they only lack from the points).
TEST(Pubeval, TheBarTermCountsTheOtherSidesChips) {
    const Posicion base = Desde({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}});
    for (const int16_t color : {kBlanca, kCafe}) {
        SCOPED_TRACE(color);
        const auto lado = static_cast<size_t>(Lado(color));
        Posicion otro = base, propio = base;
        otro.barra[1 - lado] = 2;
        propio.barra[lado] = 2;
        for (const bool carrera : {false, true}) {
            EXPECT_EQ(Pubeval::Puntuar(propio, color, carrera), Pubeval::Puntuar(base, color, carrera)) << carrera;
        }
        EXPECT_GT(Pubeval::Puntuar(otro, color, false), Pubeval::Puntuar(base, color, false));
    }
}

// ---- The Expert level on the board -------------------------------------------

struct StepLog : ComputerWatcher {
    explicit StepLog(FakeHost& h) : host(h) {}
    void AntesDelPaso(int16_t, int16_t) override { yields.push_back(host.yields); }
    void DespuesDelPaso(const Jugada& j) override { steps.push_back(j); }
    FakeHost& host;
    std::vector<int> yields;
    std::vector<Jugada> steps;
};

struct ExpertMatch : Game {
    Red red;
    Computer computer{board};
    StepLog log{host};
    ExpertMatch() {
        std::string error;
        EXPECT_TRUE(red.Cargar(kPesos, error)) << error;
        board.SetComputer(&computer);
        computer.SetWatcher(&log);
        computer.SetRed(&red);
        programa.Velocidad = 2;
    }
};

TEST(NivelExperto, PlaysTheChosenTurnOneStepPerPause) {
    struct Caso {
        const char* nombre;
        Posicion pos;
        int a, b;
    };
    const Caso casos[] = {
        {"opening", Posicion::Inicial(), 6, 4},
        {"doubles", Posicion::Inicial(), 3, 3},
        {"from the bar, with a hit", Desde({{0, 2}, {11, 4}, {16, 3}, {18, 5}, {21, 1}, {12, -5}, {7, -3}, {5, -5}}, 0, 2), 3, 5},
        {"bearing off", Desde({{18, 3}, {20, 2}, {4, -2}, {3, -3}, {1, -4}, {0, -2}}), 6, 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ExpertMatch m;
        m.programa.Nivel = 3;
        Colocar(m.board, c.pos, kCafe, Dados::Tirada(c.a, c.b));
        Experto experto(m.red, Experto::kNivel);
        const TurnoCompleto esperado = experto.Elegir(c.pos, Dados::Tirada(c.a, c.b), kCafe);
        ASSERT_GT(esperado.n, 0);
        m.host.QueueDice(1, 2);  // white's next roll
        const int antes = m.host.yields;
        m.computer.Tirar_Computer();
        ASSERT_EQ(m.log.steps.size(), static_cast<size_t>(esperado.n));
        for (int k = 0; k < esperado.n; ++k) {
            const PasoTurno p = esperado.pasos[static_cast<size_t>(k)];
            const Jugada& j = m.log.steps[static_cast<size_t>(k)];
            if (p.desde == kOrigenBarraCafe) {
                EXPECT_EQ(j.tipo, Jugada::Tipo::Entrar);
            } else if (p.hasta == kFueraCafe) {
                EXPECT_EQ(j.tipo, Jugada::Tipo::Sacar);
                EXPECT_EQ(j.desde, p.desde);
            } else {
                EXPECT_EQ(j.tipo, Jugada::Tipo::Mover);
                EXPECT_EQ(j.desde, p.desde);
            }
            if (j.tipo != Jugada::Tipo::Sacar) {
                EXPECT_EQ(j.hasta, p.hasta);
            }
            // Each step waits its own pause: 3 yields per unit of speed.
            EXPECT_EQ(m.log.yields[static_cast<size_t>(k)] - (k == 0 ? antes : m.log.yields[static_cast<size_t>(k - 1)]), 6);
        }
        EXPECT_EQ(CheckInvariants(m.board), "");
        EXPECT_TRUE(Posicion::De(m.board.estado()) == esperado.final);
        EXPECT_EQ(m.board.estado().Turno, kBlanca);  // the last die handed the turn over
    }
}

// The Expert thinks away from the window: its turn waits for the thought while
// the call that began it returns to the window's loop, and a thought whose game
// is gone by the time it ends moves nothing.
TEST(NivelExperto, ThinksAwayFromTheWindowAndNoThoughtOutlivesItsGame) {
    ExpertMatch m;
    m.programa.Nivel = 3;
    m.host.pensarDespues = true;
    Colocar(m.board, Posicion::Inicial(), kCafe, Dados::Tirada(6, 4));
    Experto experto(m.red, Experto::kNivel);
    const TurnoCompleto esperado = experto.Elegir(Posicion::Inicial(), Dados::Tirada(6, 4), kCafe);
    m.host.QueueDice(1, 2);  // white's next roll
    Tarea turno = m.computer.Tirar_Computer();
    // The pause has gone by; the turn waits for its thought, the board as it was.
    ASSERT_EQ(m.host.pensamientos.size(), 1u);
    EXPECT_FALSE(turno.Terminada());
    EXPECT_TRUE(m.log.steps.empty());
    EXPECT_TRUE(Posicion::De(m.board.estado()) == Posicion::Inicial());
    auto [trabajo, hecho] = std::move(m.host.pensamientos.front());
    m.host.pensamientos.pop_front();
    trabajo();
    EXPECT_TRUE(m.log.steps.empty()) << "the thought moved a chip itself";
    hecho();
    // One thought for the whole turn, played step by step.
    EXPECT_TRUE(m.host.pensamientos.empty());
    EXPECT_TRUE(turno.Terminada());
    EXPECT_EQ(m.log.steps.size(), static_cast<size_t>(esperado.n));
    EXPECT_TRUE(Posicion::De(m.board.estado()) == esperado.final);
    EXPECT_EQ(m.board.estado().Turno, kBlanca);

    // Again, and a new game begins while it thinks.
    Colocar(m.board, Posicion::Inicial(), kCafe, Dados::Tirada(3, 1));
    Tarea otro = m.computer.Tirar_Computer();
    ASSERT_EQ(m.host.pensamientos.size(), 1u);
    m.board.mnuNew_Click();
    const Posicion nueva = Posicion::De(m.board.estado());
    const Dados dados = Dados::De(m.board.estado());
    auto [trabajo2, hecho2] = std::move(m.host.pensamientos.front());
    m.host.pensamientos.pop_front();
    trabajo2();
    hecho2();
    EXPECT_EQ(m.log.steps.size(), static_cast<size_t>(esperado.n)) << "a step of the game that is gone";
    EXPECT_TRUE(Posicion::De(m.board.estado()) == nueva);
    EXPECT_TRUE(Dados::De(m.board.estado()) == dados);
    EXPECT_EQ(CheckInvariants(m.board), "");
}

TEST(NivelExperto, PassesOnlyWhenNoStepIsPossible) {
    ExpertMatch m;
    m.programa.Nivel = 3;
    const Posicion cerrado = Desde({{18, 2}, {19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {5, -14}}, 3, 1);
    Colocar(m.board, cerrado, kCafe, Dados::Tirada(6, 3));
    m.computer.Tirar_Computer();
    ASSERT_EQ(m.log.steps.size(), 1u);
    EXPECT_EQ(m.log.steps[0].tipo, Jugada::Tipo::Pasar);
    EXPECT_EQ(m.board.estado().Turno, kBlanca);
    const auto boxes = m.host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Dorvane|The player with brown chips passed|64");
}

TEST(NivelExperto, WithoutItsWeightsPlaysAsAdvanced) {
    // Same position, same dice: level 3 with no network steps exactly as level 2.
    std::vector<Jugada> pasos[2];
    for (int nivel : {2, 3}) {
        Game g;
        Computer computer(g.board);
        StepLog log(g.host);
        g.board.SetComputer(&computer);
        computer.SetWatcher(&log);
        g.programa.Nivel = static_cast<uint8_t>(nivel);
        g.programa.Velocidad = 1;
        Colocar(g.board, Posicion::Inicial(), kCafe, Dados::Tirada(5, 2));
        computer.Tirar_Computer();
        pasos[nivel - 2] = log.steps;
    }
    ASSERT_EQ(pasos[0].size(), pasos[1].size());
    for (size_t k = 0; k < pasos[0].size(); ++k) {
        EXPECT_EQ(pasos[0][k].desde, pasos[1][k].desde);
        EXPECT_EQ(pasos[0][k].hasta, pasos[1][k].hasta);
    }
}

}  // namespace
}  // namespace dorvane::test
