// SPDX-License-Identifier: GPL-3.0-or-later
// The game's record, the move notation and the match file: what is written is
// read back as it was, what a player types becomes the steps the board plays,
// and a bad file is refused at the line at fault.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "bench/SelfPlay.h"
#include "game/Mat.h"
#include "game/Notacion.h"
#include "game/Partida.h"
#include "game/Registro.h"

namespace dorvane::test {
namespace {

// A position from (index, signed count) pairs, the rest of each side's fifteen
// chips borne off.
Posicion Desde(std::initializer_list<std::pair<int, int>> puntos, int barraBlanca = 0, int barraCafe = 0) {
    // Positive counts are white chips and negative ones brown. Whatever is neither on the board
    // nor on the bar counts as borne off, so {{23, 1}, {0, -15}} leaves fuera at 14 for white and
    // 0 for brown. Nothing here checks the sum: a row that names more than fifteen chips of one
    // colour gives a negative fuera.
    Posicion p;
    // The totals start from the bar, otherwise chips waiting there would be counted again as borne
    // off.
    int blancas = barraBlanca, cafes = barraCafe;
    for (auto [i, n] : puntos) {
        p.puntos[static_cast<size_t>(i)] = static_cast<int8_t>(n);
        (n > 0 ? blancas : cafes) += n > 0 ? n : -n;
    }
    // White comes first and brown second, in barra and in fuera alike; the tests rely on this when
    // they read barra[0] for white and barra[1] for brown.
    p.barra = {static_cast<int8_t>(barraBlanca), static_cast<int8_t>(barraCafe)};
    p.fuera = {static_cast<int8_t>(15 - blancas), static_cast<int8_t>(15 - cafes)};
    return p;
}

// Short names for the special origins and destinations, to keep the tables below narrow: W and C
// stand for bearing off by white and by brown, BW and BC for entering from each one's bar.
constexpr int8_t W = kFueraBlanca, C = kFueraCafe, BW = kOrigenBarraBlanca, BC = kOrigenBarraCafe;

// Turns steps into text such as "0>6 11>13 ", so that two lists can be compared in one check and a
// failure prints both. The order of the steps counts; hits are not part of the text.
std::string Pasos(const std::vector<PasoTurno>& v) {
    std::string s;
    for (const PasoTurno& p : v) s += std::to_string(p.desde) + ">" + std::to_string(p.hasta) + " ";
    return s;
}

// ---- The record ------------------------------------------------------------------

TEST(Registro, KeepsTurnsStepsHitsAndPasses) {
    // One game is built up turn by turn, and the later checks depend on exactly this sequence:
    // turn 3 holds the hit, turn 4 a forced pass and turn 5 a pass that the rule does not allow. A
    // change to an early step shifts what the rest expects.
    Registro r;
    EXPECT_FALSE(r.AgregarPaso({11, 16})) << "a step before any roll";
    EXPECT_FALSE(r.AgregarTurno(0, 3, 1));
    EXPECT_FALSE(r.AgregarTurno(kBlanca, 0, 1));
    EXPECT_FALSE(r.AgregarTurno(kBlanca, 3, 7));
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 3, 1, 77));
    EXPECT_FALSE(r.AgregarPaso({11, 15})) << "no die of four";
    // White moves towards higher indices and brown towards lower ones, so 16 to 13 has the right
    // distance for the 3 but the wrong direction.
    EXPECT_FALSE(r.AgregarPaso({16, 13})) << "backwards";
    ASSERT_TRUE(r.AgregarPaso({16, 19}));
    ASSERT_TRUE(r.AgregarPaso({18, 19}));
    EXPECT_FALSE(r.AgregarPaso({0, 1})) << "both dice are used";
    ASSERT_TRUE(r.AgregarTurno(kCafe, 6, 4));
    // Brown's 24 to 18 by the 6 lands where nothing stands; from 13 the 4 hits nothing either.
    ASSERT_TRUE(r.AgregarPaso({23, 17}));
    // The same chip goes on from 17 by the 4, and the lone chip this leaves on 13 is the one that
    // hits in turn 3.
    ASSERT_TRUE(r.AgregarPaso({17, 13}));
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 5, 4));
    // The 4 is played before the 5 although the roll was given as 5, 4: the dice may be used in
    // either order. The chip ends alone on index 9.
    ASSERT_TRUE(r.AgregarPaso({0, 4}));
    ASSERT_TRUE(r.AgregarPaso({4, 9}));
    EXPECT_EQ(r.turnos[0].azar, 77u);
    EXPECT_FALSE(r.turnos[2].pasos[0].comio);

    // A hit: white left a chip alone on index 9; brown's chip on 13 reaches it with the 4.
    ASSERT_TRUE(r.AgregarTurno(kCafe, 4, 2));
    // Brown's chip goes from 13 to 9 by the 4 and finds a single white chip there, which moves to
    // white's bar. That is why comio is expected on this step and not on the next.
    ASSERT_TRUE(r.AgregarPaso({13, 9}));
    ASSERT_TRUE(r.AgregarPaso({12, 10}));
    EXPECT_TRUE(r.turnos[3].pasos[0].comio);
    EXPECT_FALSE(r.turnos[3].pasos[1].comio);
    EXPECT_EQ(r.Final().barra[0], 1);
    // White cannot enter with 6-6 (brown holds its 6-point, index 5): the turn is passed.
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 6, 6));
    // A white chip enters at the die less one, so a 6 leads to index 5, where brown still has five
    // chips. With both dice equal there is no other way in.
    EXPECT_FALSE(r.AgregarPaso({BW, 5}));
    ASSERT_TRUE(r.MarcarPase());
    EXPECT_TRUE(r.TurnoValido(4));
    ASSERT_TRUE(r.AgregarTurno(kCafe, 3, 2));
    ASSERT_TRUE(r.AgregarPaso({9, 6}));
    // The record accepts this pass although 12 to 10 is open for the 2. MarcarPase does not judge
    // the turn; TurnoValido does, and reports it below.
    ASSERT_TRUE(r.MarcarPase());
    EXPECT_FALSE(r.AgregarPaso({12, 10})) << "a passed turn takes no more steps";
    EXPECT_FALSE(r.TurnoValido(5)) << "passed with the 2 still playable";
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(r.TurnoValido(i)) << i;

    // Any moment can be replayed.
    const Instante antes = r.En(3, 1);
    EXPECT_EQ(antes.color, kCafe);
    EXPECT_EQ(antes.posicion.puntos[13], 0);
    EXPECT_EQ(antes.posicion.puntos[9], -1);
    EXPECT_EQ(antes.posicion.barra[0], 1);
    EXPECT_FALSE(antes.dados.vis1) << "the 4 is used";
    EXPECT_TRUE(antes.dados.vis2);
    EXPECT_EQ(r.En(0, 0).posicion, Posicion::Inicial());
    // A step count beyond the end of the turn means the whole turn, so turn 4 after "nine" steps
    // is the same position as the start of turn 5.
    EXPECT_EQ(r.En(4, 9).posicion, r.En(5, 0).posicion);
    // One past the last turn is also accepted. It shows the side that would roll next, with no
    // dice left to play and the final position.
    EXPECT_EQ(r.En(6, 0).color, kBlanca);
    EXPECT_TRUE(r.En(6, 0).dados.Agotados());
    EXPECT_EQ(r.En(6, 0).posicion, r.Final());

    // Taking back: the pass, then the steps, then the turn.
    const Registro copia = r;
    // The pass is the last thing recorded in turn 5, so the first call only clears it and leaves
    // the step from 9 to 6 in place. The second call takes that step, and the third finds nothing
    // left in the turn and returns false without touching turn 4.
    EXPECT_TRUE(r.DeshacerPaso());
    EXPECT_FALSE(r.turnos.back().pasado);
    EXPECT_TRUE(r.DeshacerPaso());
    EXPECT_FALSE(r.DeshacerPaso());
    EXPECT_TRUE(r.QuitarTurno());
    // This removes turn 4, which has no steps but is marked as passed: a turn can be dropped whole
    // without taking its pass back first.
    EXPECT_TRUE(r.QuitarTurno());
    EXPECT_TRUE(r.DeshacerPaso());
    // With the step from 12 to 10 undone as well, the record stands where En(3, 1) showed it,
    // after the hit alone.
    EXPECT_EQ(r.Final(), antes.posicion);
    EXPECT_EQ(r.turnos.size(), 4u);
    EXPECT_FALSE(r == copia);
}

TEST(Registro, TheStepThatBearsOffTheLastChipWins) {
    Registro r;
    // Desde counts fourteen white chips as already off, so the one on index 23 is the fifteenth.
    r.inicio = Desde({{23, 1}, {0, -15}});
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 2, 1));
    ASSERT_TRUE(r.AgregarPaso({23, W}));
    EXPECT_EQ(r.ganador, kBlanca);
    EXPECT_FALSE(r.AgregarPaso({23, W})) << "nothing is played after the game is won";
    EXPECT_TRUE(r.TurnoValido(0)) << "the other die needs no playing";
    // Undoing the winning step must clear the winner too, or the record would go on refusing
    // steps.
    EXPECT_TRUE(r.DeshacerPaso());
    EXPECT_EQ(r.ganador, 0);
}

TEST(Registro, TurnoValidoByTheRule) {
    // White 1-2 with one chip free: either die alone; the standard rule wants the 2.
    const Posicion mayor = Desde({{10, 1}, {23, 14}, {13, -2}, {1, -13}});
    // The white chip on 10 can go to 11 by the 1 or to 12 by the 2, but after either step the
    // other die leads to 13, which brown holds with two chips. The fourteen on 23 cannot be borne
    // off while this chip is outside. So just one die can be played, and only the standard rule
    // cares which.
    struct Caso {
        const char* nombre;
        Regla regla;
        std::vector<PasoTurno> pasos;
        bool valido;
    } casos[] = {
        {"the smaller die, free rule", Regla::Libre, {{10, 11}}, true},
        {"the smaller die, standard rule", Regla::Estandar, {{10, 11}}, false},
        {"the larger die, standard rule", Regla::Estandar, {{10, 12}}, true},
        {"stopped with a step left", Regla::Libre, {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Registro r;
        r.inicio = mayor;
        r.regla = c.regla;
        ASSERT_TRUE(r.AgregarTurno(kBlanca, 1, 2));
        // AgregarPaso accepts the smaller die even under the standard rule. Whether the turn as a
        // whole was allowed is decided afterwards by TurnoValido.
        for (PasoTurno p : c.pasos) ASSERT_TRUE(r.AgregarPaso(p));
        EXPECT_EQ(r.TurnoValido(0), c.valido);
    }
}

// ---- Notation: writing -----------------------------------------------------------------

TEST(Notacion, NumbersFromTheMoversSide) {
    // White's 24-point holds two chips at index 0; brown's 24-point is index 23.
    EXPECT_EQ(Posicion::Inicial().puntos[0], 2);
    // A side counts its points by the distance left to travel: 24 less the index for white, the
    // index plus one for brown. The bar is 25 and off is 0 for both.
    EXPECT_EQ(NumeroDesde(kBlanca, 0), 24);
    EXPECT_EQ(NumeroDesde(kCafe, 23), 24);
    EXPECT_EQ(NumeroDesde(kBlanca, BW), 25);
    EXPECT_EQ(NumeroDesde(kCafe, BC), 25);
    EXPECT_EQ(NumeroHasta(kBlanca, W), 0);
    EXPECT_EQ(NumeroHasta(kCafe, C), 0);
    EXPECT_EQ(NumeroHasta(kBlanca, 23), 1);
    EXPECT_EQ(NumeroHasta(kCafe, 0), 1);
}

TEST(Notacion, FormatsTurns) {
    // The rows expect the larger die first (2 and 5 give "52:") and the moves from the highest
    // point down, whatever order they were played in. Agrupada joins the steps of one chip and
    // counts equal moves, Pasos keeps each step apart, and Archivo writes 25 and 0 in place of bar
    // and off.
    struct Caso {
        int16_t color;
        int d1, d2;
        std::vector<PasoJugado> pasos;
        Forma forma;
        const char* texto;
    } casos[] = {
        {kBlanca, 2, 5, {{{11, 16}}, {{11, 13}}}, Forma::Agrupada, "52: 13/8 13/11"},
        {kCafe, 3, 1, {{{7, 4}}, {{5, 4}}}, Forma::Agrupada, "31: 8/5 6/5"},
        {kBlanca, 3, 2, {{{BW, 2}, true}, {{16, 18}}}, Forma::Agrupada, "32: bar/22* 8/6"},
        {kBlanca, 6, 3, {{{18, W}}, {{21, W}}}, Forma::Agrupada, "63: 6/off 3/off"},
        {kBlanca, 3, 3, {{{16, 19}}, {{16, 19}}, {{18, 21}}, {{18, 21}}}, Forma::Agrupada, "33: 8/5(2) 6/3(2)"},
        // One chip twice, hitting on the way; one chip twice without a hit is one move.
        {kBlanca, 6, 6, {{{11, 17}, true}, {{17, 23}}}, Forma::Agrupada, "66: 13/7*/1"},
        {kCafe, 5, 3, {{{12, 7}}, {{7, 4}}}, Forma::Agrupada, "53: 13/5"},
        {kBlanca, 3, 3, {{{16, 19}}, {{16, 19}}, {{19, 22}}, {{19, 22}}}, Forma::Agrupada, "33: 8/2(2)"},
        {kBlanca, 3, 3, {{{16, 19}}, {{16, 19}}}, Forma::Pasos, "33: 8/5 8/5"},
        {kBlanca, 3, 6, {{{BW, 2}, true}, {{18, W}}}, Forma::Archivo, "63: 25/22* 6/0"},
        {kCafe, 6, 5, {}, Forma::Agrupada, "65:"},
    };
    for (const Caso& c : casos) {
        // The turn is filled in by hand, without a board: the text comes from the colour, the dice
        // and the steps alone, so the rows need not be legal plays in a real game.
        TurnoJugado t;
        t.color = c.color;
        t.dado1 = static_cast<int16_t>(c.d1);
        t.dado2 = static_cast<int16_t>(c.d2);
        t.pasos = c.pasos;
        EXPECT_EQ(FormatearTurno(t, c.forma), c.texto);
    }
}

// ---- Notation: reading -------------------------------------------------------------------

struct CasoLectura {
    const char* nombre;
    Posicion pos;
    int16_t color;
    int d1, d2;
    const char* texto;
    // An empty list is what tells the loop below to expect an error, so a row cannot ask for a
    // successful reading of no steps.
    std::vector<PasoTurno> pasos;  // when it reads
    // Rows that read well leave this as {}; it is not looked at for them.
    MotivoNotacion motivo;         // when it does not
    // Which move of the text is at fault, counted from 0 between blanks: in "24/18 abc" it is 1. A
    // chain such as "13/7/1" counts as one move, so a fault in its second part is still 0.
    size_t indice;
    // Defaults to the free rule, so that only the rows about the larger die have to name one.
    Regla regla = Regla::Libre;
};

TEST(Notacion, ReadsTypedMoves) {
    const Posicion ini = Posicion::Inicial();
    // White on the bar; brown holds index 4 (white's 20).
    const Posicion barra = Desde({{4, -2}, {11, 5}, {18, 9}, {0, -13}}, 1);
    // White all home but for one chip on its 7-point.
    const Posicion casi = Desde({{17, 1}, {18, 2}, {21, 3}, {0, -15}});
    // White all home, the highest chip on its 3-point.
    const Posicion baja = Desde({{21, 2}, {23, 3}, {0, -15}});
    const Posicion golpe = Desde({{0, 2}, {4, -1}, {11, 13}, {12, -14}});
    // White 1-2 with one chip free (see TurnoValidoByTheRule).
    const Posicion mayor = Desde({{10, 1}, {23, 14}, {13, -2}, {1, -13}});
    using M = MotivoNotacion;
    // The steps are expected in an order that can be played, not always as typed: "6/OFF 7/6" must
    // become 17 to 18 first, since no chip may leave while one is outside home. For "24/13" with
    // 6-5 the way by the 5 is closed at index 5, so the 6 goes first. Using part of the roll reads
    // well, unless the standard rule forbids the die chosen.
    const CasoLectura casos[] = {
        {"two moves", ini, kBlanca, 6, 2, "24/18 13/11", {{0, 6}, {11, 13}}, {}, 0},
        {"extra spaces", ini, kBlanca, 6, 2, "   24/18     13/11  ", {{0, 6}, {11, 13}}, {}, 0},
        {"brown", ini, kCafe, 3, 1, "8/5 6/5", {{7, 4}, {5, 4}}, {}, 0},
        {"doubles counted", ini, kBlanca, 3, 3, "8/5(2) 6/3(2)", {{16, 19}, {16, 19}, {18, 21}, {18, 21}}, {}, 0},
        {"a chain", ini, kCafe, 5, 5, "13/8/3", {{12, 7}, {7, 2}}, {}, 0},
        {"a chain with a hit mark", ini, kBlanca, 6, 2, "13/7*/5", {{11, 17}, {17, 19}}, {}, 0},
        {"one chip by both dice, through the open point", ini, kBlanca, 6, 5, "24/13", {{0, 6}, {6, 11}}, {}, 0},
        {"one chip by two of a double", ini, kBlanca, 4, 4, "13/5", {{11, 15}, {15, 19}}, {}, 0},
        // A lone brown chip on white's 20: the way through it only when the text says so.
        {"by both dice, the way without a hit", golpe, kBlanca, 4, 2, "24/18", {{0, 2}, {2, 6}}, {}, 0},
        {"by both dice, hitting on the way", golpe, kBlanca, 4, 2, "24/20*/18", {{0, 4}, {4, 6}}, {}, 0},
        {"entering", barra, kBlanca, 3, 1, "bar/22 13/12", {{BW, 2}, {11, 12}}, {}, 0},
        {"Bar and Off in capitals", barra, kBlanca, 3, 1, "BAR/22 13/12", {{BW, 2}, {11, 12}}, {}, 0},
        {"the bar as 25", barra, kBlanca, 3, 1, "25/22 13/12", {{BW, 2}, {11, 12}}, {}, 0},
        {"bearing off", casi, kBlanca, 6, 1, "7/6 6/off", {{17, 18}, {18, W}}, {}, 0},
        {"bearing off, written first", casi, kBlanca, 6, 1, "6/OFF 7/6", {{17, 18}, {18, W}}, {}, 0},
        {"off as 0", casi, kBlanca, 6, 1, "7/6 6/0", {{17, 18}, {18, W}}, {}, 0},
        {"a higher die bears off the highest chip", baja, kBlanca, 5, 4, "3/off 3/off", {{21, W}, {21, W}}, {}, 0},
        {"part of the dice", ini, kBlanca, 6, 2, "24/18", {{0, 6}}, {}, 0},
        {"the larger die under the standard rule", mayor, kBlanca, 1, 2, "14/12", {{10, 12}}, {}, 0, Regla::Estandar},
        {"the smaller die under the free rule", mayor, kBlanca, 1, 2, "14/13", {{10, 11}}, {}, 0},

        {"nothing", ini, kBlanca, 6, 2, "  ", {}, M::Vacia, 0},
        {"a dash", ini, kBlanca, 6, 2, "24-18", {}, M::Malformada, 0},
        {"a word", ini, kBlanca, 6, 2, "24/18 abc", {}, M::Malformada, 1},
        {"a half move", ini, kBlanca, 6, 2, "24/", {}, M::Malformada, 0},
        {"a count of nothing", ini, kBlanca, 3, 3, "8/5(0)", {}, M::Malformada, 0},
        {"a count of five", ini, kBlanca, 3, 3, "8/5(5)", {}, M::Malformada, 0},
        {"no point 26", ini, kBlanca, 6, 2, "26/20", {}, M::PuntoInvalido, 0},
        {"off as an origin", ini, kBlanca, 6, 2, "off/20", {}, M::PuntoInvalido, 0},
        {"the bar as a destination", ini, kBlanca, 6, 2, "13/11 6/bar", {}, M::PuntoInvalido, 1},
        {"backwards", ini, kBlanca, 5, 2, "8/13", {}, M::Atras, 0},
        {"no chip there", ini, kBlanca, 6, 2, "20/14", {}, M::SinFicha, 0},
        {"more moves than dice", ini, kBlanca, 6, 5, "24/18 13/8 6/1", {}, M::SinDado, 2},
        {"a blocked point", ini, kBlanca, 5, 2, "24/19", {}, M::Bloqueado, 0},
        {"both ways blocked", ini, kBlanca, 5, 5, "24/14", {}, M::Bloqueado, 0},
        {"a chain into a held point", ini, kBlanca, 6, 6, "13/7/1", {}, M::Bloqueado, 0},
        {"no such die", ini, kBlanca, 6, 5, "13/10", {}, M::SinDado, 0},
        {"the same die twice", ini, kBlanca, 6, 5, "24/18 24/18", {}, M::SinDado, 1},
        {"the bar first", barra, kBlanca, 3, 1, "13/10", {}, M::BarraPrimero, 0},
        {"entering on a held point", barra, kBlanca, 5, 1, "bar/20", {}, M::Bloqueado, 0},
        {"bearing off from outside", casi, kBlanca, 6, 1, "6/off", {}, M::NoEnCasa, 0},
        {"brown moving white's way", ini, kCafe, 6, 2, "1/7", {}, M::Atras, 0},
        {"brown from white's points", ini, kCafe, 6, 2, "13/7 23/21", {}, M::SinFicha, 1},
        {"the smaller die under the standard rule", mayor, kBlanca, 1, 2, "14/13", {}, M::NoPermitido, 0,
         Regla::Estandar},
    };
    for (const CasoLectura& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + ": \"" + c.texto + "\"");
        const auto r = LeerJugada(c.texto, c.pos, Dados::Tirada(c.d1, c.d2), c.color, c.regla);
        if (!c.pasos.empty()) {
            // The message is built only when the check fails, that is, when the result does hold
            // an error. Taking the error out of a successful result would throw.
            ASSERT_TRUE(std::holds_alternative<std::vector<PasoTurno>>(r))
                << Describir(std::get<ErrorNotacion>(r).motivo) << " at " << std::get<ErrorNotacion>(r).indice;
            EXPECT_EQ(Pasos(std::get<std::vector<PasoTurno>>(r)), Pasos(c.pasos));
        } else {
            ASSERT_TRUE(std::holds_alternative<ErrorNotacion>(r)) << Pasos(std::get<std::vector<PasoTurno>>(r));
            const ErrorNotacion& e = std::get<ErrorNotacion>(r);
            // Reasons are compared through Describir so that a mismatch shows words and not bare
            // enumerator values.
            EXPECT_EQ(Describir(e.motivo), Describir(c.motivo));
            EXPECT_EQ(e.indice, c.indice);
        }
    }
}

// ---- Whole games, at random, by the standard rule ---------------------------------------

// A game the generator plays against itself, each turn chosen at random among
// those the rule allows; some stop before the end.
Registro PartidaAlAzar(selfplay::Azar& azar, Regla regla) {
    // The record starts from the opening position; its rule, names, left column and first side to
    // move are set here, all but the rule at random. The same seed gives the same games, so a
    // failure can be repeated.
    Registro r;
    r.regla = regla;
    r.nombres = {"white " + std::to_string(azar.Entero(100)), "brown"};
    r.izquierda = azar.Entero(2) == 0 ? kBlanca : kCafe;
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    int16_t lado = azar.Entero(2) == 0 ? kBlanca : kCafe;
    // About one game in four gets a limit below 60 turns and so usually stops unfinished. The
    // limit can be 0, and then the record has no turns at all, which callers that need one must
    // check.
    const int alto = azar.Entero(4) == 0 ? azar.Entero(60) : 1000;
    for (int k = 0; k < alto && r.ganador == 0; ++k) {
        const int a = 1 + azar.Entero(6), b = 1 + azar.Entero(6);
        const Posicion pos = r.Final();
        // The last argument is stored as the turn's azar, so these records start with a random
        // stream noted for their turns. Tests that want none set it to 0 afterwards.
        r.AgregarTurno(lado, a, b, azar.Next());
        gen.Generar(pos, Dados::Tirada(a, b), lado, turnos, regla);
        // The pick needs a list that is not empty: a roll that cannot be played has to come back
        // from the generator as a turn with no steps.
        const TurnoCompleto& t = turnos[static_cast<size_t>(azar.Entero(static_cast<int>(turnos.size())))];
        // Sometimes the last turn of an unfinished game stops half-way.
        const int pasos = k + 1 == alto && t.n > 1 ? t.n - 1 : t.n;
        // The generator and the record judge moves separately, so each step of a generated turn
        // must be accepted here; a refusal means the two disagree about the rules.
        for (int s = 0; s < pasos; ++s) EXPECT_TRUE(r.AgregarPaso(t.pasos[static_cast<size_t>(s)]));
        const Instante fin = r.En(r.turnos.size() - 1, r.turnos.back().pasos.size());
        // A pass is noted only when the generated turn was played to its end with dice left over.
        // A turn cut short on purpose stays open, since a pass there would claim that nothing more
        // could be played, and a won game needs no pass.
        if (pasos == t.n && !fin.dados.Agotados() && r.ganador == 0) r.MarcarPase();
        // The colours are each other's negative, so changing the sign hands the turn to the other
        // side.
        lado = static_cast<int16_t>(-lado);
    }
    return r;
}

TEST(Mat, WriteThenReadGivesTheSameRecordOverSelfPlayGames) {
    selfplay::Azar azar(20261220);
    int acabadas = 0, pases = 0;
    for (int g = 0; g < 1000; ++g) {
        // One game in five is played by the free rule, so both values of the rule have to survive
        // the trip through the file.
        Registro r = PartidaAlAzar(azar, g % 5 == 4 ? Regla::Libre : Regla::Estandar);
        acabadas += r.ganador != 0;
        for (const auto& t : r.turnos) pases += t.pasado;
        // Half of the games lose their stream positions and the other half keep them, which covers
        // files with and without the stream line.
        if (g % 2 == 0)
            for (auto& t : r.turnos) t.azar = 0;  // a game that does not know its stream
        const auto escrito = EscribirMat({r});
        ASSERT_TRUE(std::holds_alternative<std::string>(escrito));
        const auto leido = LeerMat(std::get<std::string>(escrito));
        ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(leido))
            << Describir(std::get<ErrorMat>(leido)) << "\n" << std::get<std::string>(escrito);
        const auto& juegos = std::get<std::vector<Registro>>(leido);
        ASSERT_EQ(juegos.size(), 1u);
        ASSERT_TRUE(juegos[0] == r) << "game " << g << "\n" << std::get<std::string>(escrito);
    }
    // These floors guard the sample itself: if the random games hardly ever ended or never had a
    // pass, the comparisons above would succeed without covering those lines of the file.
    EXPECT_GT(acabadas, 600);
    EXPECT_GT(pases, 100);
}

TEST(Mat, SeveralGamesInOneFile) {
    selfplay::Azar azar(5);
    std::vector<Registro> juegos;
    while (juegos.size() < 3) {
        Registro r = PartidaAlAzar(azar, Regla::Estandar);
        // Unfinished games are dropped, so each of the three in the file has a result line before
        // the next begins.
        if (r.ganador == 0) continue;
        // The games must agree on the left column, as the file states it once, above the first
        // game.
        r.izquierda = kBlanca;
        r.nombres = {"Ana Maria", "Dorvane"};
        for (auto& t : r.turnos) t.azar = 0;
        juegos.push_back(r);
    }
    const std::string texto = std::get<std::string>(EscribirMat(juegos));
    // A file with several games announces a 0 point match, while the single game in the layout
    // test below is written as a 1 point match.
    EXPECT_NE(texto.find("\n 0 point match\n"), std::string::npos);
    EXPECT_NE(texto.find("\n Game 3\n"), std::string::npos);
    const auto leido = LeerMat(texto);
    ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(leido)) << Describir(std::get<ErrorMat>(leido));
    EXPECT_TRUE(std::get<std::vector<Registro>>(leido) == juegos);
}

// The random stream's positions come back with their game, and only with a
// game whose turns they count.
TEST(Mat, KeepsTheRandomStreamOfEachTurn) {
    Registro r;
    r.nombres = {"ana", "dorvane"};
    // The position uses the high bits as well, so it would come back changed if it were cut to 32
    // bits on the way. It is written in lower-case hexadecimal with no prefix.
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 5, 2, 0xABCDEF0123456789ull));
    ASSERT_TRUE(r.AgregarPaso({11, 16}));
    ASSERT_TRUE(r.AgregarPaso({11, 13}));
    // Brown's turn has no stream, yet it still gets its own "0" in the line: the entries are
    // matched to the turns by their order and number.
    ASSERT_TRUE(r.AgregarTurno(kCafe, 3, 1, 0));
    const std::string texto = std::get<std::string>(EscribirMat({r}));
    EXPECT_NE(texto.find("; [Dorvane Stream 1 \"abcdef0123456789 0\"]\n"), std::string::npos) << texto;
    const auto leido = LeerMat(texto);
    ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(leido)) << Describir(std::get<ErrorMat>(leido));
    EXPECT_TRUE(std::get<std::vector<Registro>>(leido)[0] == r);
    // A count that does not match the turns (a file edited by hand) is left out.
    std::string corto = texto;
    // Cuts the two characters " 0" and leaves one entry for two turns. The reader must then ignore
    // the whole line, including the first entry that looks usable, and still accept the game.
    corto.replace(corto.find(" 0\"]"), 2, "");
    const auto sin = LeerMat(corto);
    ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(sin));
    EXPECT_EQ(std::get<std::vector<Registro>>(sin)[0].turnos[0].azar, 0u);
}

// The layout other programs read: the columns, the winner's line under its column.
TEST(Mat, WritesTheColumnsOtherProgramsRead) {
    Registro r;
    // Names are stored by colour, white first, and not by column. With brown on the left,
    // "dorvane" is therefore written first in the file.
    r.nombres = {"ana", "dorvane"};
    // White starts but sits in the right column, so row 1 has a blank left side and brown's answer
    // opens row 2.
    r.izquierda = kCafe;
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 5, 2));
    ASSERT_TRUE(r.AgregarPaso({11, 16}));
    ASSERT_TRUE(r.AgregarPaso({11, 13}));
    ASSERT_TRUE(r.AgregarTurno(kCafe, 3, 1));
    ASSERT_TRUE(r.AgregarPaso({7, 4}));
    ASSERT_TRUE(r.AgregarPaso({5, 4}));
    // No chip has been borne off, so nothing in the moves shows who won. The result line alone
    // carries it, and its place under the right column is what makes the reader name white.
    r.ganador = kBlanca;  // brown resigned
    const std::string texto = std::get<std::string>(EscribirMat({r}));
    EXPECT_EQ(texto,
              "; [Dorvane Rule \"Free\"]\n"
              "; [Dorvane Left \"Brown\"]\n"
              "\n 1 point match\n"
              "\n Game 1\n"
              " dorvane : 0                    ana : 0\n"
              "  1)                             52: 13/8 13/11\n"
              "  2) 31: 8/5 6/5\n"
              "                                  Wins 1 point\n");
    const auto leido = LeerMat(texto);
    ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(leido)) << Describir(std::get<ErrorMat>(leido));
    EXPECT_TRUE(std::get<std::vector<Registro>>(leido)[0] == r);
}

// A file as other programs write it: their comments, line ends and trailing
// spaces, a dance, a resignation.
TEST(Mat, ReadsAnotherProgramsFile) {
    // Brown's 24/23 leaves a lone chip on index 22, white hits it with 8/2* and covers with 6/2.
    // Brown then needs index 18 to enter with 66, but white still has four chips there, so the
    // roll stands with no moves after it.
    const std::string texto =
        "; [Site \"somewhere\"]\r\n"
        "; [EventDate \"2026.12.19\"]\r\n"
        "\r\n"
        " 0 point match\r\n"
        "\r\n"
        " Game 1\r\n"
        " alpha : 0                      beta : 0\r\n"
        "  1)                             51: 13/8 24/23 \r\n"
        "  2) 64: 8/2* 6/2                66: \r\n"
        "  3) 21: 6/5 6/4                 \r\n"
        "      Wins 1 point\r\n";
    const auto leido = LeerMat(texto);
    ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(leido)) << Describir(std::get<ErrorMat>(leido));
    const Registro& r = std::get<std::vector<Registro>>(leido).at(0);
    // Without a Dorvane rule line the reader takes the standard rule, and without a Left line it
    // puts white on the left.
    EXPECT_EQ(r.regla, Regla::Estandar);
    EXPECT_EQ(r.izquierda, kBlanca);
    EXPECT_EQ(r.nombres[0], "alpha");
    EXPECT_EQ(r.nombres[1], "beta");
    ASSERT_EQ(r.turnos.size(), 4u);
    EXPECT_EQ(r.turnos[0].color, kCafe);
    EXPECT_TRUE(r.turnos[1].pasos[0].comio);
    EXPECT_FALSE(r.turnos[1].pasos[1].comio);
    // The file has only the dice and a blank. The reader has to find out from the position that
    // nothing could be played and mark the pass itself.
    EXPECT_TRUE(r.turnos[2].pasado) << "brown's 66 could not be played";
    EXPECT_TRUE(r.turnos[2].pasos.empty());
    // The result line starts under the left column, which is white's here.
    EXPECT_EQ(r.ganador, kBlanca);
    EXPECT_EQ(r.Final().barra[1], 1);
}

struct CasoMalo {
    const char* nombre;
    std::string texto;
    MotivoMat motivo;
    // Counted from 1; 0 means that the fault belongs to no line, as with an empty text.
    size_t linea;
};

TEST(Mat, RefusesBadFilesNamingTheLine) {
    const std::string cabeza = " 1 point match\n\n Game 1\n a : 0          b : 0\n";
    // The texts with a NUL are built with their length, because a plain literal would end at it.
    // "\x7f" stands apart from "ELF" because the E would otherwise be read as another hexadecimal
    // digit. The row with a die left unplayed has a turn of the other side after it: a last turn
    // that stops half-way is accepted.
    const CasoMalo casos[] = {
        {"empty", "", MotivoMat::Encabezado, 0},
        {"no header", " Game 1\n", MotivoMat::Encabezado, 1},
        {"no game", " 1 point match\n\n", MotivoMat::SinJuegos, 2},
        {"no names", " 1 point match\n Game 1\n", MotivoMat::Nombres, 2},
        {"names garbled", " 1 point match\n Game 1\n a - 0   b - 0\n", MotivoMat::Nombres, 3},
        {"a NUL", cabeza + std::string("  1) 52: 13/8\0 13/11\n", 21), MotivoMat::Binario, 5},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01", 7), MotivoMat::Binario, 1},
        {"doubles", cabeza + "  1) 52: 13/8 13/11              31: 8/5 6/5\n  2)  Doubles => 2\n",
         MotivoMat::Doblaje, 6},
        {"takes", cabeza + "  1) 52: 13/8 13/11              Takes\n", MotivoMat::Doblaje, 5},
        {"drops", cabeza + "  1)  Doubles => 2                Drops\n", MotivoMat::Doblaje, 5},
        {"a move that does not parse", cabeza + "  1) 52: 13/8 13-11\n", MotivoMat::Jugada, 5},
        {"cut in the middle of a move", cabeza + "  1) 52: 13/8 13/\n", MotivoMat::Jugada, 5},
        {"a blocked point", cabeza + "  1) 52: 13/8 6/1\n", MotivoMat::Ilegal, 5},
        {"no such die", cabeza + "  1) 52: 13/8 13/10\n", MotivoMat::Ilegal, 5},
        {"backwards", cabeza + "  1) 52: 8/13 13/11\n", MotivoMat::Ilegal, 5},
        {"a die left unplayed", cabeza + "  1) 52: 13/8                    31: 8/5 6/5\n", MotivoMat::Ilegal, 5},
        {"a die too many", cabeza + "  1) 52: 13/8 13/11              31: 8/5 6/5\n  2) 21: 13/12 12/10 24/23\n",
         MotivoMat::Ilegal, 6},
        {"two turns of one side", cabeza + "  1) 52: 13/8 13/11\n  2) 31: 8/5 6/5\n", MotivoMat::Orden, 6},
        {"a line of nothing known", cabeza + "  hello there\n", MotivoMat::Linea, 5},
        {"a move after the win", cabeza + "      Wins 1 point\n  1) 52: 13/8 13/11\n", MotivoMat::DespuesDelFin, 6},
    };
    for (const CasoMalo& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = LeerMat(c.texto);
        ASSERT_TRUE(std::holds_alternative<ErrorMat>(r));
        const ErrorMat& e = std::get<ErrorMat>(r);
        // Both reasons are put into an error with the same line and no other details, so the two
        // texts can differ only by the reason.
        EXPECT_EQ(Describir(ErrorMat{0, e.motivo, {}, {}}), Describir(ErrorMat{0, c.motivo, {}, {}}));
        EXPECT_EQ(e.linea, c.linea) << Describir(e);
        if (c.linea != 0) {
            EXPECT_NE(Describir(e).find("line " + std::to_string(c.linea) + ":"), std::string::npos);
        }
    }
}

TEST(Mat, RefusesHugeFilesAndNamesTheMove) {
    // One byte over the limit. Blanks alone would also be refused for having no header, so
    // checking for Grande shows that the size is what stopped it.
    std::string grande(kMaximoMat + 1, ' ');
    const auto r = LeerMat(grande);
    ASSERT_TRUE(std::holds_alternative<ErrorMat>(r));
    EXPECT_EQ(std::get<ErrorMat>(r).motivo, MotivoMat::Grande);

    // The file on disk, with its faulty move named.
    const std::string ruta = ::testing::TempDir() + "/registro_test_mal.mat";
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(" 1 point match\n\n Game 1\n a : 0          b : 0\n  1) 52: 13/8 6/1\n", f);
    std::fclose(f);
    // AbrirMat goes through the disk, unlike the LeerMat calls above, and has to bring back the
    // same details of the faulty move.
    const auto abierto = AbrirMat(ruta);
    ASSERT_TRUE(std::holds_alternative<ErrorMat>(abierto));
    const ErrorMat& e = std::get<ErrorMat>(abierto);
    // The move at fault is optional, and the checks that follow read through it, so the test must
    // stop here if it is absent.
    ASSERT_TRUE(e.jugada.has_value());
    EXPECT_EQ(e.jugada->ficha, "6/1");
    EXPECT_EQ(e.jugada->motivo, MotivoNotacion::Bloqueado);
    EXPECT_EQ(Describir(e), "line 5: a move the rules do not allow (\"6/1\": the point is held by the other side): "
                            "1) 52: 13/8 6/1");
    std::remove(ruta.c_str());
    EXPECT_EQ(std::get<ErrorMat>(AbrirMat(ruta)).linea, 0u);
}

// A free-rule game read as if played by the standard rule is refused at the
// first turn that rule does not allow.
TEST(Mat, TheRuleTheFileWasPlayedBy) {
    selfplay::Azar azar(99);
    int comprobadas = 0;
    // Not each free game breaks the standard rule, so up to 300 are tried until five that do have
    // been checked.
    for (int g = 0; g < 300 && comprobadas < 5; ++g) {
        Registro r = PartidaAlAzar(azar, Regla::Libre);
        // An unfinished game may end in a half-played turn, which TurnoValido can refuse under
        // either rule. Finished games leave only the difference between the rules.
        if (r.ganador == 0) continue;
        Registro estandar = r;
        estandar.regla = Regla::Estandar;
        // The number of turns stands for "none found", and the loop stops at the first turn the
        // standard rule refuses.
        size_t malo = r.turnos.size();
        for (size_t i = 0; i < r.turnos.size() && malo == r.turnos.size(); ++i)
            if (!estandar.TurnoValido(i)) malo = i;
        if (malo == r.turnos.size()) continue;
        const std::string texto = std::get<std::string>(EscribirMat({r}));
        const auto libre = LeerMat(texto);
        ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(libre)) << Describir(std::get<ErrorMat>(libre)) << texto;
        std::string cambiado = texto;
        // Only the rule named in the header changes, so the same moves that were read without
        // complaint just before must now be refused.
        cambiado.replace(cambiado.find("\"Free\""), 6, "\"Standard\"");
        const auto leido = LeerMat(cambiado);
        ASSERT_TRUE(std::holds_alternative<ErrorMat>(leido)) << cambiado;
        const ErrorMat& e = std::get<ErrorMat>(leido);
        EXPECT_EQ(e.motivo, MotivoMat::Ilegal);
        const TurnoJugado& t = r.turnos[malo];
        const std::string turno = std::to_string(t.dado1) + std::to_string(t.dado2) + ": " +
                                  FormatearPasos(t.color, t.pasos, Forma::Archivo);
        // The error carries the text of the refused line, which also has the row number and may
        // hold the other side's turn; hence the search for the turn inside it and not an equality.
        EXPECT_NE(e.texto.find(turno), std::string::npos) << Describir(e) << " for turn " << turno;
        ++comprobadas;
    }
    // Without this the test would succeed even if no game had reached the checks.
    EXPECT_EQ(comprobadas, 5);
}

}  // namespace
}  // namespace dorvane::test

namespace dorvane::test {
namespace {

// ---- The saved game a resume reads ---------------------------------------------------

PartidaGuardada Guardada(selfplay::Azar& azar, Registro r) {
    PartidaGuardada p;
    // From here the turns are read through p.registro, because r has been moved from.
    p.registro = std::move(r);
    // Levels 0 to 3; the test of spoiled files uses 7 as one that does not exist.
    p.nivel = static_cast<uint8_t>(azar.Entero(4));
    // The rolls must start with those of the record, in the same order, because LeerPartida
    // compares them turn by turn. Up to two more may follow.
    for (const auto& t : p.registro.turnos) p.tirados.push_back({t.dado1, t.dado2});
    // Rolls of turns taken back, beyond the record's.
    for (int k = azar.Entero(3); k > 0; --k)
        p.tirados.push_back({static_cast<int16_t>(1 + azar.Entero(6)), static_cast<int16_t>(1 + azar.Entero(6))});
    return p;
}

TEST(Partida, WriteThenReadGivesTheSameGameAndGnubgsLinesStayOrdinary) {
    selfplay::Azar azar(77);
    for (int g = 0; g < 200; ++g) {
        Registro r = PartidaAlAzar(azar, g % 2 ? Regla::Libre : Regla::Estandar);
        // The generator's turn limit can be 0, and a game without turns is not what this test is
        // about.
        if (r.turnos.empty()) continue;
        for (auto& t : r.turnos) t.azar = 0;
        const PartidaGuardada p = Guardada(azar, std::move(r));
        const std::string texto = EscribirPartida(p);
        ASSERT_FALSE(texto.empty());
        const auto leida = LeerPartida(texto);
        ASSERT_TRUE(std::holds_alternative<PartidaGuardada>(leida)) << std::get<std::string>(leida) << "\n" << texto;
        ASSERT_TRUE(std::get<PartidaGuardada>(leida) == p) << "game " << g << "\n" << texto;
        // Another reader finds the same game in it.
        const auto mat = LeerMat(texto);
        // The saved game is a match file with additions, so the ordinary reader must accept it and
        // find the same record; the level and the list of rolls are not part of what it returns.
        ASSERT_TRUE(std::holds_alternative<std::vector<Registro>>(mat));
        EXPECT_TRUE(std::get<std::vector<Registro>>(mat).front() == p.registro);
    }
}

TEST(Partida, ASpoiledOrForeignFileIsRefusedWithItsReason) {
    selfplay::Azar azar(3);
    Registro r;
    // Draws games until one has at least four turns, so that there is a first roll and a first row
    // of moves to spoil below.
    do r = PartidaAlAzar(azar, Regla::Estandar); while (r.turnos.size() < 4);
    for (auto& t : r.turnos) t.azar = 0;
    PartidaGuardada p = Guardada(azar, r);
    // Fixed at 2 because a row below searches for exactly this level in the text.
    p.nivel = 2;
    const std::string bueno = EscribirPartida(p);
    const std::string mat = std::get<std::string>(EscribirMat({r}));
    // Changes the first place where the text occurs in a good file. If it is not there, the check
    // fails and the file comes back as it was, since replacing at npos would throw.
    auto cambiar = [&](std::string_view de, std::string_view a) {
        std::string s = bueno;
        const size_t i = s.find(de);
        EXPECT_NE(i, std::string::npos) << de;
        return i == std::string::npos ? s : s.replace(i, de.size(), a);
    };
    // Replaces the first die by 1, or by 2 if it was 1 already, and keeps the second: 4-3 becomes
    // "13". The result is still a readable roll, so the refusal must come from the comparison with
    // the record.
    std::string otrosDados = p.tirados.front()[0] == 1 ? "2" : "1";
    otrosDados += std::to_string(p.tirados.front()[1]);
    const struct {
        const char* caso;
        std::string texto;
        // Looked for inside the message, so the rest of its wording may change freely.
        const char* motivo;  // a part of the reason
    } casos[] = {
        {"a match file of another program", mat, "not a game saved by Dorvane"},
        {"empty", "", "not a game saved by Dorvane"},
        {"binary", std::string("\x7f" "ELF\0\0", 6), "not a game saved by Dorvane"},
        {"a level that is none", cambiar("Level \"2\"", "Level \"7\""), "level"},
        {"dice that do not read", cambiar("Dice \"", "Dice \"9x "), "dice cannot be read"},
        {"dice that differ from the record",
         cambiar("Dice \"" + std::to_string(p.tirados.front()[0]) + std::to_string(p.tirados.front()[1]),
                 "Dice \"" + otrosDados),
         "differ from its turn 1"},
        {"cut short in the header", bueno.substr(0, bueno.find(" point match")), "line"},
        {"a move spoiled", cambiar("1) ", "1) 33/1 "), "line"},
    };
    for (const auto& c : casos) {
        const auto leida = LeerPartida(c.texto);
        ASSERT_TRUE(std::holds_alternative<std::string>(leida)) << c.caso;
        EXPECT_NE(std::get<std::string>(leida).find(c.motivo), std::string::npos)
            << c.caso << ": " << std::get<std::string>(leida);
    }
    // The unspoiled text must still read well, which shows that the refusals above come from the
    // changes made to it.
    EXPECT_TRUE(std::holds_alternative<PartidaGuardada>(LeerPartida(bueno)));
}

TEST(Partida, TheFileIsReplacedWholeOrNotAtAll) {
    // The process number keeps two runs at the same time out of each other's folder.
    const std::string carpeta = ::testing::TempDir() + "partida_" + std::to_string(::getpid());
    const std::string ruta = carpeta + "/sub/partida.mat";
    std::string error;
    ASSERT_TRUE(EscribirAtomico(ruta, "uno", error)) << error;  // the folders are made
    ASSERT_TRUE(EscribirAtomico(ruta, "dos", error)) << error;
    std::FILE* f = std::fopen(ruta.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Eight zeroed bytes for a text of three: the ones left over end the string for the
    // comparison, and reading exactly three shows that nothing follows "dos" in the file.
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
    std::fclose(f);
    EXPECT_STREQ(buf, "dos");
    // A place that cannot be written leaves the old file and says why.
    EXPECT_FALSE(EscribirAtomico(ruta + "/no", "tres", error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(carpeta);
}

}  // namespace
}  // namespace dorvane::test
