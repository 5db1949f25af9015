// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a move: the loss against the best move of the roll as the
// Expert judges it, and its mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/Colocar.h"
#include "bench/SelfPlay.h"
#include "computer/Experto.h"
#include "computer/Red.h"
#include "computer/Revision.h"
#include "game/Registro.h"
#include "tests/PesosExperto.h"

namespace dorvane::test {
namespace {

// The end of the play of `dados` whose steps are `pasos`, in order.
Posicion Jugar(Posicion pos, Dados dados, int16_t color, std::initializer_list<PasoTurno> pasos) {
    for (const PasoTurno& p : pasos) {
        EXPECT_NE(DadoDelPaso(pos, dados, color, p), 0) << int(p.desde) << "/" << int(p.hasta);
        AplicarPaso(pos, dados, color, p);
    }
    return pos;
}

TEST(Revision, MarksFollowTheLossAtEachBoundary) {
    struct Caso {
        float perdida;
        Marca marca;
    };
    const Caso casos[] = {
        {0.0f, Marca::Buena},    {0.0199f, Marca::Buena}, {kDudosa, Marca::Dudosa}, {0.0399f, Marca::Dudosa},
        {kError, Marca::Error},  {0.0799f, Marca::Error}, {kPifia, Marca::Pifia},   {0.5f, Marca::Pifia},
        {1.0f, Marca::Pifia},
    };
    for (const auto& c : casos) EXPECT_EQ(MarcaDe(c.perdida), c.marca) << c.perdida;
}

TEST(Revision, AMoveWithNoChoiceIsForcedAndNotJudged) {
    Revisor revisor(Pesos());
    struct Caso {
        const char* nombre;
        Posicion antes;
        Dados dados;
    };
    // White on the bar before brown's closed board: nothing can be played.
    Posicion cerrado = Desde({{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {12, -3}, {18, 14}}, 1, 0);
    // White's last chip bears off: one end whichever die.
    Posicion ultima = Desde({{23, 1}, {0, -5}, {1, -5}});
    const Caso casos[] = {
        {"closed board", cerrado, Dados::Tirada(6, 4)},
        {"last chip", ultima, Dados::Tirada(6, 5)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (Regla regla : {Regla::Libre, Regla::Estandar}) {
            std::vector<TurnoCompleto> turnos;
            GeneradorTurnos gen;
            gen.Generar(c.antes, c.dados, kBlanca, turnos, regla);
            ASSERT_EQ(turnos.size(), 1u);
            const Revision j = revisor.Revisar(c.antes, c.dados, kBlanca, regla, turnos[0].final);
            EXPECT_EQ(j.marca, Marca::Forzada);
            EXPECT_EQ(j.opciones, 1u);
            EXPECT_EQ(j.perdida, 0.0f);
            EXPECT_EQ(j.mejorTurno.final, turnos[0].final);
        }
    }
}

// White bears in with two chips on its 8-point (index 16) against brown's two
// back chips on white's ace point (index 23) and brown's closed board. With 2-1,
// 6/3 (18/20/21) keeps every chip safe; 8/6 8/7 (16/18 16/17) leaves a blot six
// away from brown's anchor, a direct shot, and a chip hit there cannot enter.
TEST(Revision, LeavingADirectShotWhenASafePlayExistsIsABlunder) {
    const Posicion antes = Desde({{16, 2}, {18, 3}, {19, 3}, {20, 3}, {21, 2}, {22, 2}, {23, -2},
                                  {0, -3}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}});
    const Dados dados = Dados::Tirada(2, 1);
    const Posicion segura = Jugar(antes, dados, kBlanca, {{18, 20}, {20, 21}});
    const Posicion blot = Jugar(antes, dados, kBlanca, {{16, 18}, {16, 17}});
    Revisor revisor(Pesos());
    for (const int16_t color : {kBlanca, kCafe}) {
        SCOPED_TRACE(color == kBlanca ? "white" : "brown, mirrored");
        const auto v = [&](const Posicion& p) { return color == kBlanca ? p : Espejo(p); };
        const Revision malo = revisor.Revisar(v(antes), dados, color, Regla::Estandar, v(blot));
        EXPECT_EQ(malo.marca, Marca::Pifia) << malo.perdida;
        EXPECT_GE(malo.perdida, 0.08f);
        EXPECT_NEAR(malo.perdida, malo.valorMejor - malo.valorJugada, 1e-6f);
        // The safe play is no worse than the best by more than a doubtful move,
        // and the best leaves no chip alone.
        const Revision bueno = revisor.Revisar(v(antes), dados, color, Regla::Estandar, v(segura));
        EXPECT_LT(bueno.perdida, kDudosa);
        EXPECT_GT(malo.opciones, 1u);
        for (int8_t n : malo.mejorTurno.final.puntos) EXPECT_NE(n * color, 1);
    }
}

// Across the positions of real games: the Expert level's own choice is the
// best move the review names, or at a close call close to it and good; no play
// is valued better than the best; the same position seen from the other side
// is judged alike.
TEST(Revision, TheExpertsOwnChoiceIsTheBestOrCloseToItAndGood) {
    const Red& red = Pesos();
    Revisor revisor(red);
    Experto experto(red, Experto::kNivel);
    experto.SetRegla(Regla::Estandar);
    Pubeval pubeval;
    pubeval.SetRegla(Regla::Estandar);
    selfplay::Azar azar(11);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    int juzgadas = 0, perdidas = 0, cercanas = 0;
    for (int juego = 0; juego < 6; ++juego) {
        Posicion pos = Posicion::Inicial();
        for (int16_t color = kBlanca; pos.fuera[0] < 15 && pos.fuera[1] < 15; color = static_cast<int16_t>(-color)) {
            const Dados dados = Dados::Tirada(1 + azar.Entero(6), 1 + azar.Entero(6));
            const Posicion elegida = experto.Elegir(pos, dados, color).final;
            const Revision j = revisor.Revisar(pos, dados, color, Regla::Estandar, elegida);
            if (j.marca != Marca::Forzada) {
                ++juzgadas;
                // At a close call the Expert looks two rolls further, and may
                // take a play the review values a little below its best (or
                // one it values the same), never by the look's cap or more.
                EXPECT_LT(j.perdida, Experto::kNivel.margenMaximo);
                EXPECT_EQ(j.marca, Marca::Buena);
                if (j.perdida > 0.0f) ++cercanas;
                // Another play: never better than the best, and judged alike mirrored.
                gen.Generar(pos, dados, color, turnos, Regla::Estandar);
                const Posicion otra = turnos[static_cast<size_t>(azar.Entero(static_cast<int>(turnos.size())))].final;
                const Revision o = revisor.Revisar(pos, dados, color, Regla::Estandar, otra);
                EXPECT_GE(o.perdida, 0.0f);
                EXPECT_LE(o.valorJugada, o.valorMejor);
                EXPECT_EQ(MarcaDe(o.perdida), o.marca);
                if (o.perdida > 0) ++perdidas;
                const auto otroColor = static_cast<int16_t>(-color);
                const Revision e = revisor.Revisar(Espejo(pos), dados, otroColor, Regla::Estandar, Espejo(otra));
                EXPECT_NEAR(e.perdida, o.perdida, 1e-5f);
                EXPECT_NEAR(e.valorMejor, o.valorMejor, 1e-5f);
            }
            // The games go on by pubeval's choices, for positions the Expert would not reach.
            pos = pubeval.Elegir(pos, dados, color).final;
        }
    }
    EXPECT_GT(juzgadas, 100);
    EXPECT_GT(perdidas, juzgadas / 4);  // random plays do lose
    EXPECT_LT(cercanas, juzgadas / 10);
}

// A whole recorded game is reviewed turn by turn from the position each turn
// began in, under the record's own rule: the same as each move on its own.
TEST(Revision, AGameIsReviewedTurnByTurnUnderItsOwnRule) {
    const Red& red = Pesos();
    Pubeval pubeval;
    pubeval.SetRegla(Regla::Estandar);
    selfplay::Azar azar(5);
    Registro r;
    r.regla = Regla::Estandar;
    for (int16_t c = kBlanca; r.ganador == 0; c = static_cast<int16_t>(-c)) {
        const int a = 1 + azar.Entero(6), b = 1 + azar.Entero(6);
        const Posicion pos = r.Final();
        ASSERT_TRUE(r.AgregarTurno(c, a, b));
        const TurnoCompleto& t = pubeval.Elegir(pos, Dados::Tirada(a, b), c);
        for (int k = 0; k < t.n; ++k) ASSERT_TRUE(r.AgregarPaso(t.pasos[static_cast<size_t>(k)]));
        if (t.n == 0) r.MarcarPase();
    }
    Revisor revisor(red), solo(red);
    const std::vector<Revision> juego = revisor.RevisarJuego(r);
    ASSERT_EQ(juego.size(), r.turnos.size());
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    for (size_t i = 0; i < r.turnos.size(); ++i) {
        SCOPED_TRACE(i);
        const TurnoJugado& t = r.turnos[i];
        const Instante antes = r.En(i, 0);
        const Revision una = solo.Revisar(antes.posicion, antes.dados, t.color, Regla::Estandar,
                                           r.En(i, t.pasos.size()).posicion);
        gen.Generar(antes.posicion, antes.dados, t.color, turnos, Regla::Estandar);
        EXPECT_EQ(juego[i].opciones, turnos.size());
        EXPECT_EQ(juego[i].marca, una.marca);
        EXPECT_EQ(juego[i].perdida, una.perdida);
        EXPECT_EQ(juego[i].mejorTurno.final, una.mejorTurno.final);
    }
    // White 6-5 where the 5 first would leave the 6 unplayable: the standard
    // rule allows only 17/23 12/17, a forced move, though the free rule would
    // also let white stop after 17/22.
    Registro forzado;
    forzado.regla = Regla::Estandar;
    forzado.inicio = Desde({{12, 1}, {17, 1}, {23, 13}, {18, -2}, {16, -2}, {10, -2}, {6, -2}});
    ASSERT_TRUE(forzado.AgregarTurno(kBlanca, 6, 5));
    ASSERT_TRUE(forzado.AgregarPaso({17, 23}));
    ASSERT_TRUE(forzado.AgregarPaso({12, 17}));
    ASSERT_TRUE(forzado.TurnoValido(0));
    const std::vector<Revision> f = revisor.RevisarJuego(forzado);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].marca, Marca::Forzada);
    EXPECT_EQ(f[0].opciones, 1u);
}

}  // namespace
}  // namespace dorvane::test
