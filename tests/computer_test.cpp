// SPDX-License-Identifier: GPL-3.0-or-later
// The computer opponent: which chip it moves, when it pauses, and how its turn
// ends, from positions built for each case.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bench/Asignaciones.h"
#include "computer/Computer.h"
#include "game/Registro.h"
#include "tests/FakeHost.h"


namespace dorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Points = std::initializer_list<std::pair<int, int>>;

const std::string kNotYourTurn = "\xC2\xA1 Invalid Movement !|It is not your turn.|48";
const std::string kBrownPassed = "Dorvane|The player with the brown chips passed|64";
const std::string kBrownBarPassed = "Dorvane|The player with brown chips passed|64";

std::string Describe(const Jugada& j) {
    switch (j.tipo) {
        case Jugada::Tipo::Entrar:
            return "enter " + std::to_string(j.hasta);
        case Jugada::Tipo::Mover:
            return std::to_string(j.desde) + ">" + std::to_string(j.hasta);
        case Jugada::Tipo::Sacar:
            return "off " + std::to_string(j.desde);
        case Jugada::Tipo::Pasar:
            return "pass";
        case Jugada::Tipo::Forzar:
            return "forced";
        case Jugada::Tipo::Ninguna:
            break;
    }
    return "none";
}

// Writes down every step: the dice it was given, how many yields had gone by
// when it began, and what it did.
struct StepLog : ComputerWatcher {
    explicit StepLog(FakeHost& h) : host(h) {}
    void AntesDelPaso(int16_t LDado1, int16_t Ldado2) override {
        dice = "(" + std::to_string(LDado1) + "," + std::to_string(Ldado2) + ") ";
        yieldsAtStep.push_back(host.yields);
    }
    void DespuesDelPaso(const Jugada& j) override { steps.push_back(dice + Describe(j)); }
    FakeHost& host;
    std::string dice;
    std::vector<std::string> steps;
    std::vector<int> yieldsAtStep;
};

// A game against the computer with the board as a test builds it.
struct Match : Game {
    Computer computer{board};
    StepLog log{host};
    explicit Match(uint8_t nivel = 2) {
        board.SetComputer(&computer);
        computer.SetWatcher(&log);
        programa.Nivel = nivel;
        programa.Velocidad = 1;
    }
    std::vector<int> Counts() const {
        std::vector<int> c;
        for (int loc = 0; loc < 28; ++loc) c.push_back(Count(board, loc));
        return c;
    }
};

// The larger die first, as a step hands them on.
std::pair<int16_t, int16_t> Ordered(int16_t d1, int16_t d2) {
    return d1 >= d2 ? std::pair{d1, d2} : std::pair{d2, d1};
}

// ---- The candidate list --------------------------------------------------------------

TEST(Lista, KeysStayInTextOrderAndTheLastNamesThePoint) {
    ListaOrdenada l;
    l.AddItem(21, 7);
    l.AddItem(28, 0);
    l.AddItem(18, 23);
    l.AddItem(21, 13);
    ASSERT_EQ(l.ListCount(), 4);
    EXPECT_EQ(l.List(0), "1823");
    EXPECT_EQ(l.List(1), "2107");
    EXPECT_EQ(l.List(2), "2113");
    EXPECT_EQ(l.List(3), "2800");
    EXPECT_EQ(l.PuntoMayor(), 0);
    l.Clear();
    EXPECT_TRUE(l.Empty());
    l.AddItem(19, 5);
    EXPECT_EQ(l.PuntoMayor(), 5);
}

// ---- Buscar_Cafes ------------------------------------------------------------------------

TEST(BuscarCafes, WalksTheRangeEitherWayBothEndsIncluded) {
    struct Case {
        Points points;
        int16_t ini, fin;
        int found;
    } cases[] = {
        {{{1, -1}, {3, -2}, {2, 2}}, 3, 0, 3},   // downwards: 3 first
        {{{1, -1}, {3, -2}, {2, 2}}, 0, 3, 1},   // upwards: 1 first
        {{{1, -1}, {3, -2}, {2, 2}}, 2, 0, 1},   // a white point is passed over
        {{{1, -1}, {3, -2}, {2, 2}}, 2, 2, 30},  // one point, white
        {{{0, -1}, {3, -2}}, 3, 0, 3},
        {{{0, -1}}, 3, 0, 0},                    // the last point of the range counts
        {{{4, -1}, {6, -1}}, 5, 5, 30},          // only point 5 is looked at
        {{{5, -1}}, 5, 5, 5},
        {{{4, -1}}, 5, 23, 30},
        {{{23, -1}, {20, 2}}, 12, 23, 23},
    };
    for (const auto& c : cases) {
        Match m;
        Place(m.board, c.points);
        EXPECT_EQ(m.computer.Buscar_Cafes(c.ini, c.fin), c.found) << c.ini << ".." << c.fin;
    }
}

// ---- Advanced scoring: the keys of one pass ---------------------------------------------------

TEST(Pasada, ScoresEveryMoveOfTheDie) {
    struct Case {
        const char* name;
        Points points;
        int16_t die;
        std::vector<std::string> keys;
    } cases[] = {
        // lone chip, first (+1), empty point (-1); lone chip to empty; three chips hitting
        {"2008 2113 2206", {{13, -1}, {8, -1}, {6, -3}, {3, 1}, {20, 2}}, 3, {"2008", "2113", "2206"}},
        {"equal scores", {{13, -1}, {8, -2}, {5, 1}, {20, 2}}, 3, {"2108", "2113"}},
        // first chip 7 or more points behind the next brown point: +1 more
        {"far behind", {{20, -1}, {5, -2}}, 2, {"1805", "2220"}},
        // first chip on 11 or lower with no brown chip above: +2 more
        {"last one out", {{10, -1}, {6, -2}}, 1, {"1806", "2310"}},
        // a brown chip above that cannot move still counts as above; the bonus
        // goes to the highest chip that can move
        {"blocked chip above", {{15, -2}, {14, 2}, {10, -1}, {6, -2}}, 1, {"1806", "2110"}},
        {"onto a lone brown chip", {{20, -3}, {17, -1}}, 3, {"2017", "2520"}},
        {"onto two brown chips; blocked skipped", {{20, -2}, {17, -2}, {14, 2}}, 3, {"2220"}},
        {"no destination below point 0", {{4, -1}, {2, -1}}, 3, {"2304"}},
        {"the highest score", {{9, -1}, {5, -1}}, 4, {"2005", "2809"}},
        {"white points are no sources", {{12, 3}, {9, -1}}, 2, {"2309"}},
        // exactly 7 behind: the +1, and then not the +2 of the row below
        {"seven behind", {{10, -1}, {3, -1}}, 1, {"2003", "2210"}},
        {"a stuck brown chip right above", {{11, -1}, {9, 2}, {10, -1}}, 2, {"2110"}},
    };
    for (const auto& c : cases) {
        Match m;
        Place(m.board, c.points);
        m.computer.Pasada(c.die);
        std::vector<std::string> keys;
        for (int i = 0; i < m.computer.Lista.ListCount(); ++i) keys.emplace_back(m.computer.Lista.List(i));
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

// ---- Buscar_Tiro: the move played ---------------------------------------------------------------

struct SearchCase {
    const char* name;
    uint8_t nivel;
    Points points;
    int16_t d1, d2;  // also the dice shown
    const char* played;
    int16_t after1, after2;  // the caller's variables afterwards
};

TEST(BuscarTiro, PlaysTheChosenMoveOrPasses) {
    const SearchCase cases[] = {
        {"greatest key 2206", 2, {{13, -1}, {8, -1}, {6, -3}, {3, 1}, {20, 2}}, 3, 1, "6>3", 3, 1},
        {"equal scores: the higher point", 2, {{13, -1}, {8, -2}, {5, 1}, {20, 2}}, 3, 1, "13>10", 3, 1},
        {"the larger die whenever it can", 2, {{20, -2}, {5, -2}, {3, 1}}, 6, 2, "20>14", 6, 2},
        // 9 by 6 is blocked and 4 cannot move 6: the 2 is tried, and 9 wins only
        // by the first-candidate bonus (23 against 23 for 4 to 2, the higher point)
        {"second pass, dice left exchanged", 2, {{9, -1}, {4, -1}, {3, 2}, {2, 1}, {20, 2}}, 6, 2, "9>7", 2, 6},
        {"neither die: one pass, dice back in order", 2, {{9, -1}, {3, 2}, {7, 2}, {20, 2}}, 6, 2, "pass", 6, 2},
        {"second die used: no second pass", 2, {{9, -1}, {3, 2}, {20, 2}}, 6, 0, "pass", 6, 0},
        {"blocked point skipped, lone white chip hit", 2, {{12, -1}, {9, -1}, {7, 2}, {4, 1}, {20, 2}}, 5, 1, "9>4",
         5, 1},
        {"advanced hits rather than leave the rear", 2, {{20, -2}, {14, -1}, {9, 1}, {18, 2}}, 5, 3, "14>9", 5, 3},
        {"beginner: the rearmost chip all the same", 1, {{20, -2}, {14, -1}, {9, 1}, {18, 2}}, 5, 3, "20>15", 5, 3},
        {"beginner: not below point 0, the 1 from 2", 1, {{2, -1}, {20, 2}}, 5, 1, "2>1", 5, 1},
        {"beginner: larger die blocked, the smaller", 1, {{20, -1}, {15, 2}}, 5, 3, "20>17", 5, 3},
        {"beginner: a stuck rear chip is passed over", 1, {{22, -1}, {20, -1}, {17, 2}, {19, 2}, {10, 1}}, 5, 3,
         "20>15", 5, 3},
        {"beginner: nothing to play", 1, {{9, -1}, {3, 2}, {7, 2}, {20, 2}}, 6, 2, "pass", 6, 2},
    };
    for (const auto& c : cases) {
        Match m(c.nivel);
        Place(m.board, c.points);
        Dice(m.board, kCafe, c.d1, c.d2);
        const auto before = m.Counts();
        m.host.QueueDice(3, 4);
        int16_t LDado1 = c.d1, Ldado2 = c.d2;
        m.computer.Buscar_Tiro(LDado1, Ldado2);
        EXPECT_EQ(Describe(m.computer.Ultima()), c.played) << c.name;
        EXPECT_EQ(LDado1, c.after1) << c.name;
        EXPECT_EQ(Ldado2, c.after2) << c.name;
        EXPECT_TRUE(m.computer.Lista.Empty()) << c.name;
        EXPECT_EQ(CheckInvariants(m.board), "") << c.name;
        const Jugada& j = m.computer.Ultima();
        if (j.tipo == Jugada::Tipo::Pasar) {
            EXPECT_THAT(m.host.Boxes(), ElementsAre(kBrownPassed)) << c.name;
            EXPECT_EQ(m.board.estado().Turno, kBlanca) << c.name;
            EXPECT_EQ(m.Counts(), before) << c.name;
        } else {
            ASSERT_EQ(j.tipo, Jugada::Tipo::Mover) << c.name;
            // The chip really went there, by a die that was shown, and it used it.
            EXPECT_EQ(Count(m.board, j.desde), before[j.desde] + 1) << c.name;
            EXPECT_LT(Count(m.board, j.hasta), 0) << c.name;
            EXPECT_THAT(m.host.Boxes(), IsEmpty()) << c.name;
            const int d = j.desde - j.hasta;
            ASSERT_TRUE(d == c.d1 || d == c.d2) << c.name;
            EXPECT_EQ(d == c.d1 ? m.board.estado().Valor_Dado1 : m.board.estado().Valor_Dado2, 0) << c.name;
        }
    }
}

TEST(BuscarTiro, AHitSendsTheWhiteChipToItsBar) {
    Match m;
    Place(m.board, {{13, -1}, {8, -1}, {6, -3}, {3, 1}, {20, 2}});
    Dice(m.board, kCafe, 3, 1);
    const int16_t white = m.board.estado().LST[3].Top();
    int16_t LDado1 = 3, Ldado2 = 1;
    m.computer.Buscar_Tiro(LDado1, Ldado2);
    EXPECT_EQ(Count(m.board, 3), -1);
    EXPECT_EQ(Count(m.board, 6), -2);
    EXPECT_EQ(m.board.estado().LST[kBarraBlanca].Top(), white);
    EXPECT_EQ(m.board.estado().Valor_Dado1, 0);  // the 3 was used
    EXPECT_EQ(m.board.estado().Valor_Dado2, 1);
    EXPECT_EQ(m.board.estado().Turno, kCafe);
}

// ---- Entering from the bar ---------------------------------------------------------------------

TEST(MeterFicha, EntersWithTheLargerDieIfOpenElseTheSmaller) {
    struct Case {
        const char* name;
        Points points;
        int16_t d1, d2;
        const char* played;
        int whiteBar;
        const char* box;  // the pass message, if the step passes
    } cases[] = {
        {"18 blocked, 21 open", {{18, 2}, {5, -2}}, 6, 3, "enter 21", 0, nullptr},
        {"a lone white chip on 18 is hit", {{18, 1}, {5, -2}}, 6, 3, "enter 18", 1, nullptr},
        {"the 5 left, 19 blocked", {{19, 2}, {5, -2}}, 5, 0, "pass", 0, "Dorvane|The player with brown chips passed|64"},
        {"both entries blocked", {{18, 2}, {21, 2}, {5, -2}}, 6, 3, "pass", 0,
         "Dorvane|The player with brown chips passed|64"},
        {"on a brown point", {{18, -2}, {5, -2}}, 6, 3, "enter 18", 0, nullptr},
    };
    for (const auto& c : cases) {
        Match m;
        Place(m.board, c.points, 0, 1);
        Dice(m.board, kCafe, c.d1, c.d2);
        m.host.QueueDice(3, 4);
        auto [LDado1, Ldado2] = Ordered(c.d1, c.d2);
        m.computer.Meter_Ficha(LDado1, Ldado2);
        EXPECT_EQ(Describe(m.computer.Ultima()), c.played) << c.name;
        EXPECT_EQ(m.board.estado().LST[kBarraBlanca].Count(), c.whiteBar) << c.name;
        EXPECT_EQ(CheckInvariants(m.board), "") << c.name;
        if (c.box != nullptr) {
            EXPECT_THAT(m.host.Boxes(), ElementsAre(c.box)) << c.name;
            EXPECT_EQ(m.board.estado().LST[kBarraCafe].Count(), 1) << c.name;
            EXPECT_EQ(m.board.estado().Turno, kBlanca) << c.name;
        } else {
            EXPECT_THAT(m.host.Boxes(), IsEmpty()) << c.name;
            EXPECT_TRUE(m.board.estado().LST[kBarraCafe].Empty()) << c.name;
        }
    }
}

// ---- Bearing off ------------------------------------------------------------------------------------

TEST(Sacar, BearsOffWhenADieAllowsItElseTheSearchMoves) {
    struct Case {
        const char* name;
        uint8_t nivel;
        Points points;
        bool trayOpen;  // the all-home flag was set before a brown chip was hit
        int16_t d1, d2;
        const char* played;
        int16_t left1, left2;  // the dice shown afterwards
    } cases[] = {
        {"exact with the larger die", 2, {{5, -1}, {3, -1}, {1, -1}, {20, 2}}, false, 4, 2, "off 3", 0, 2},
        {"larger die, highest point below it", 2, {{3, -2}, {0, -1}, {20, 2}}, false, 6, 1, "off 3", 0, 1},
        {"a chip further back: exact smaller die", 2, {{4, -1}, {0, -1}, {20, 2}}, false, 3, 1, "off 0", 3, 0},
        {"no bear-off fits: the search plays 4 to 1", 2, {{4, -2}, {20, 2}}, false, 3, 2, "4>1", 0, 2},
        {"beginner, no bear-off fits", 1, {{4, -2}, {20, 2}}, false, 3, 2, "4>1", 0, 2},
        {"the tray takes the exact smaller die", 2, {{2, -1}, {1, -1}, {0, -1}, {20, 2}}, false, 6, 3, "off 2", 6,
         0},
        {"white chips on 5 do not stop it", 2, {{3, -1}, {1, -1}, {5, 2}}, false, 6, 2, "off 3", 0, 2},
        {"doubles: one chip per step", 2, {{1, -4}, {0, -2}, {20, 2}}, false, 2, 2, "off 1", 2, 2},
        // A chip hit after all were home must come home before any bear-off.
        {"a chip back in play outside home", 2, {{10, -1}, {3, -2}, {20, 2}}, true, 4, 2, "10>6", 0, 2},
        {"beginner, a chip back outside home", 1, {{10, -1}, {3, -2}, {20, 2}}, true, 4, 2, "10>6", 0, 2},
        {"the only chip in play is outside home", 2, {{10, -1}, {20, 2}}, true, 6, 5, "10>4", 0, 5},
    };
    for (const auto& c : cases) {
        Match m(c.nivel);
        Place(m.board, c.points);
        if (c.trayOpen) Edit(m.board, [](Estado& e) { e.Cafes_En_Casa = e.Adios[0].Visible = true; });
        ASSERT_TRUE(m.board.estado().Cafes_En_Casa) << c.name;
        Dice(m.board, kCafe, c.d1, c.d2);
        const int off = m.board.estado().LST[kFueraCafe].Count();
        auto [LDado1, Ldado2] = Ordered(c.d1, c.d2);
        m.computer.Sacar(LDado1, Ldado2);
        const std::string played = Describe(m.computer.Ultima());
        EXPECT_EQ(played, c.played) << c.name;
        EXPECT_EQ(m.board.estado().Valor_Dado1, c.left1) << c.name;
        EXPECT_EQ(m.board.estado().Valor_Dado2, c.left2) << c.name;
        EXPECT_EQ(m.board.estado().LST[kFueraCafe].Count(), off + (played.rfind("off", 0) == 0 ? 1 : 0)) << c.name;
        EXPECT_THAT(m.host.log, IsEmpty()) << c.name;  // never a refused bear-off, never a box
        EXPECT_EQ(CheckInvariants(m.board), "") << c.name;
    }
}

// ---- Whole computer turns ------------------------------------------------------------------------------

struct TurnCase {
    const char* name;
    uint8_t nivel;
    Points points;
    int brownBar;
    bool trayOpen;
    int16_t d1, d2;
    std::vector<std::string> steps;
};

// Under the standard rule every step a level plays is one the rule allows; among
// the allowed ones each level keeps its own order.
TEST(TirarComputer, TheStandardRuleAtEachLevel) {
    struct Case {
        const char* name;
        uint8_t nivel;
        Points points;
        int16_t d1, d2;
        std::vector<std::string> libre, estandar;
    } cases[] = {
        // 20 to 14 scores best, but then the 5 has no move: 12 to 6 (its own
        // score) is the best the rule allows, then the 5 from 20.
        {"advanced: both dice", 2, {{20, -1}, {12, -1}, {0, -13}, {9, 2}, {7, 2}, {23, 11}}, 6, 5,
         {"(6,5) 20>14", "(5,0) pass"}, {"(6,5) 12>6", "(5,0) 20>15"}},
        // The rearmost chip still goes first, by the smaller die now.
        {"beginner: both dice", 1, {{20, -1}, {12, -1}, {0, -13}, {9, 2}, {7, 2}, {23, 11}}, 6, 5,
         {"(6,5) 20>14", "(5,0) pass"}, {"(6,5) 20>15", "(6,0) 12>6"}},
        // Bearing off with the 6 leaves the 1 blocked, and the 1 first then the 6
        // ends in the same position: the same play, allowed by both rules.
        {"bearing off", 2, {{5, -1}, {3, -1}, {2, 2}, {23, 13}}, 6, 1, {"(6,1) off 5", "(1,0) pass"},
         {"(6,1) off 5", "(1,0) pass"}},
    };
    for (const auto& c : cases) {
        for (const bool estandar : {false, true}) {
            Match m(c.nivel);
            m.programa.Estandar = estandar;
            Place(m.board, c.points);
            Dice(m.board, kCafe, c.d1, c.d2);
            m.host.QueueDice(2, 5);
            m.computer.Tirar_Computer();
            EXPECT_EQ(m.log.steps, estandar ? c.estandar : c.libre) << c.name << (estandar ? " (standard)" : "");
            EXPECT_EQ(m.board.estado().Turno, kBlanca) << c.name;
            EXPECT_EQ(CheckInvariants(m.board), "") << c.name;
        }
    }
}

TEST(TirarComputer, StepsOfATurn) {
    const TurnCase cases[] = {
        {"two bar chips, 6 and 5", 2, {{5, -13}, {20, 2}}, 2, false, 6, 5, {"(6,5) enter 18", "(5,0) enter 19"}},
        {"the bar first, even with the tray open", 2, {{3, -2}, {20, 2}}, 1, true, 6, 3,
         {"(6,3) enter 18", "(3,0) 18>15"}},
        {"die 2 larger: played first", 2, {{13, -2}, {20, 2}}, 0, false, 3, 6, {"(6,3) 13>7", "(3,0) 13>10"}},
        {"doubles, four moves", 2, {{5, -13}, {10, 2}}, 2, false, 4, 4,
         {"(4,4) enter 20", "(4,4) enter 20", "(4,4) 20>16", "(4,0) 20>16"}},
        {"doubles, two moves", 2, {{10, -2}, {2, 2}, {20, 2}}, 0, false, 4, 4, {"(4,4) 10>6", "(4,4) 10>6", "(4,4) pass"}},
        {"nothing playable", 2, {{10, -1}, {4, 2}, {7, 2}, {20, 2}}, 0, false, 6, 3, {"(6,3) pass"}},
        {"bearing off 2-2 from point 1", 2, {{1, -4}, {0, -2}, {20, 2}}, 0, false, 2, 2,
         {"(2,2) off 1", "(2,2) off 1", "(2,2) off 1", "(2,0) off 1"}},
        {"6 and 3 from points 0..2", 2, {{2, -1}, {1, -1}, {0, -1}, {20, 2}}, 0, false, 6, 3,
         {"(6,3) off 2", "(6,0) off 1"}},
        {"beginner: rearmost movable chip", 1, {{22, -1}, {20, -1}, {15, -1}, {17, 2}, {19, 2}, {10, 1}}, 0, false, 5,
         3, {"(5,3) 20>15", "(3,0) 15>12"}},
    };
    for (const auto& c : cases) {
        Match m(c.nivel);
        Place(m.board, c.points, 0, c.brownBar);
        if (c.trayOpen) Edit(m.board, [](Estado& e) { e.Cafes_En_Casa = e.Adios[0].Visible = true; });
        Dice(m.board, kCafe, c.d1, c.d2);
        m.host.QueueDice(2, 5);
        m.computer.Tirar_Computer();
        EXPECT_EQ(m.log.steps, c.steps) << c.name;
        // Three yields before each step, none in between.
        std::vector<int> pauses;
        for (size_t k = 1; k <= c.steps.size(); ++k) pauses.push_back(static_cast<int>(3 * k));
        EXPECT_EQ(m.log.yieldsAtStep, pauses) << c.name;
        // The turn ended by handing over: white's dice are shown.
        EXPECT_EQ(m.board.estado().Turno, kBlanca) << c.name;
        EXPECT_TRUE(m.board.estado().Jugando) << c.name;
        EXPECT_EQ(m.board.estado().Valor_Dado1, 2) << c.name;
        EXPECT_EQ(m.board.estado().Valor_Dado2, 5) << c.name;
        EXPECT_EQ(CheckInvariants(m.board), "") << c.name;
    }
}

TEST(TirarComputer, PauseIsThreeYieldsPerSpeedUnit) {
    struct Case {
        int16_t velocidad;
        int yields;
    } cases[] = {{1, 3}, {2, 6}, {200, 600}, {0, 0}, {-7, 0}};
    for (auto c : cases) {
        Match m;
        m.programa.Velocidad = c.velocidad;
        Place(m.board, {{10, -1}, {20, 2}});
        Dice(m.board, kCafe, 3, 0);
        m.computer.Tirar_Computer();
        EXPECT_THAT(m.log.yieldsAtStep, ElementsAre(c.yields)) << "speed " << c.velocidad;
        EXPECT_THAT(m.log.steps, ElementsAre("(3,0) 10>7"));
    }
}

TEST(TirarComputer, TheFifteenthChipEndsTheGameWithNoRoll) {
    Match m;
    Place(m.board, {{0, -1}, {20, 2}});
    Dice(m.board, kCafe, 3, 1);
    m.host.QueueDice(2, 5);
    m.computer.Tirar_Computer();
    EXPECT_THAT(m.log.steps, ElementsAre("(3,1) off 0"));
    EXPECT_THAT(m.host.Boxes(), ElementsAre("\xC2\xA1 You Win !|The player with Brown Chips won|48"));
    EXPECT_EQ(m.board.estado().LST[kFueraCafe].Count(), 15);
    EXPECT_EQ(m.board.estado().Turno, kBlanca);
    EXPECT_FALSE(m.board.estado().Jugando);
    EXPECT_EQ(m.board.estado().Valor_Dado1, 3);  // no new roll
    EXPECT_EQ(m.host.randoms.size(), 2u);
}

// A step that can neither move nor pass must not come round for ever: every brown
// chip is home but the all-home flag is not set, so the search finds no board
// move while the Pass command refuses because a bear-off exists.
TEST(TirarComputer, AStepThatChangesNothingHandsTheTurnOver) {
    for (const uint8_t nivel : {uint8_t{1}, uint8_t{2}}) {
        Match m(nivel);
        Place(m.board, {{1, -1}, {0, -1}, {20, 2}});
        Edit(m.board, [](Estado& e) { e.Cafes_En_Casa = e.Adios[0].Visible = false; });
        Dice(m.board, kCafe, 6, 5);
        const auto before = m.Counts();
        m.host.QueueDice(2, 5);
        // Should the step come round again and again, the window closes and the test fails.
        m.host.onYield = [&] {
            if (m.host.yields > 300) m.board.Abandonar();
        };
        const Tarea turno = m.computer.Tirar_Computer();
        m.host.Correr();
        EXPECT_THAT(m.log.steps, ElementsAre("(6,5) forced")) << int(nivel);
        EXPECT_THAT(m.host.Boxes(), ElementsAre("Dorvane :|You have to play the  6|64", kBrownPassed)) << int(nivel);
        EXPECT_EQ(m.Counts(), before);
        EXPECT_EQ(m.board.estado().Turno, kBlanca);
        EXPECT_EQ(m.board.estado().Valor_Dado1, 2);
        EXPECT_EQ(m.board.estado().Valor_Dado2, 5);
    }
}

// ---- What happens during the computer's pause ----------------------------------------------------------

// White moves its last die; brown's turn then runs inside that drop.
struct WhiteEndsItsTurn : Match {
    WhiteEndsItsTurn() {
        programa.Velocidad = 2;
        Place(board, {{0, 1}, {13, -2}, {20, 2}});
        Dice(board, kBlanca, 1, 0);
        host.QueueDice(6, 5);  // brown's roll
        host.QueueDice(3, 4);  // white's next roll
    }
    void Drop() {
        board.Levantar(0);
        auto drag = board.Blanca_MouseDown(board.estado().LST[0].Top(), 1);
        ASSERT_TRUE(drag.has_value());
        board.Triangle_DragDrop(1, *drag);
    }
};

TEST(DuringThePause, PressesAndThePersonsPassAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        int atPauseYield;  // counted over the computer's pauses only
        int what;          // 0 press a brown chip, 1 press a white chip, 2 the Pass command
    } cases[] = {
        {"brown chip, first pause", 1, 0}, {"brown chip, second pause", 9, 0}, {"white chip", 4, 1},
        {"pass, first pause", 2, 2},       {"pass, second pause", 12, 2},
    };
    for (const auto& c : cases) {
        WhiteEndsItsTurn m;
        int pauseYields = 0;
        bool tried = false;
        std::vector<std::string> boxesBefore, boxesAfter;
        std::vector<int> countsBefore, countsAfter;
        std::array<int16_t, 4> stateBefore{}, stateAfter{};
        auto state = [&] {
            return std::array<int16_t, 4>{m.board.estado().Valor_Dado1, m.board.estado().Valor_Dado2, m.board.estado().Turno,
                                          static_cast<int16_t>(m.board.estado().Jugando)};
        };
        m.host.onYield = [&] {
            if (!m.board.TurnoDeComputadora() || tried || ++pauseYields != c.atPauseYield) return;
            tried = true;
            boxesBefore = m.host.Boxes();
            countsBefore = m.Counts();
            stateBefore = state();
            if (c.what == 2) {
                m.board.mnuPasar_Click();
            } else {
                const int loc = c.what == 0 ? 13 : 20;
                const int16_t chip = m.board.estado().LST[loc].Top();
                auto drag = c.what == 0 ? m.board.Cafe_MouseDown(chip, 1) : m.board.Blanca_MouseDown(chip, 1);
                EXPECT_FALSE(drag.has_value()) << c.name;
            }
            boxesAfter = m.host.Boxes();
            countsAfter = m.Counts();
            stateAfter = state();
        };
        m.Drop();
        m.host.Correr();
        ASSERT_TRUE(tried) << c.name;
        boxesBefore.push_back(kNotYourTurn);
        EXPECT_EQ(boxesAfter, boxesBefore) << c.name;
        EXPECT_EQ(countsAfter, countsBefore) << c.name;
        EXPECT_EQ(stateAfter, stateBefore) << c.name;
        // The computer went on and played its whole turn; white's dice are shown.
        EXPECT_THAT(m.log.steps, ElementsAre("(6,5) 13>7", "(5,0) 13>8")) << c.name;
        EXPECT_EQ(m.board.estado().Turno, kBlanca) << c.name;
        EXPECT_EQ(m.board.estado().Valor_Dado1, 3) << c.name;
        EXPECT_EQ(m.board.estado().Valor_Dado2, 4) << c.name;
    }
}

// Something else hands brown's turn over during the pause: the computer makes
// no further yield and no move of its own.
TEST(DuringThePause, ATurnHandedOverStopsTheComputerAtOnce) {
    for (int k : {1, 3, 5}) {
        Match m;
        m.programa.Velocidad = 5;  // 15 yields a pause
        Place(m.board, {{10, -1}, {4, 2}, {7, 2}, {20, 2}});  // brown has no move
        Dice(m.board, kCafe, 6, 3);
        m.host.QueueDice(2, 5);
        int seen = 0, yieldsAtPass = -1;
        m.host.onYield = [&] {
            if (++seen == k) {
                yieldsAtPass = m.host.yields;
                m.board.mnuPasar_Click(Actor::Computadora);
            }
        };
        const Tarea turno = m.computer.Tirar_Computer();
        m.host.Correr();
        EXPECT_THAT(m.host.Boxes(), ElementsAre(kBrownPassed)) << k;
        EXPECT_THAT(m.log.steps, IsEmpty()) << k;
        EXPECT_EQ(m.host.yields, yieldsAtPass + 4) << k;  // only white's roll yielded after the pass
        EXPECT_EQ(m.board.estado().Turno, kBlanca);
        EXPECT_EQ(m.board.estado().Valor_Dado1, 2);
    }
}

TEST(DuringThePause, ANewGameStopsTheOldTurnAtOnce) {
    for (int k : {1, 2, 3, 4, 6, 8}) {
        WhiteEndsItsTurn m;
        m.programa.Sonido = true;
        int pauseYields = 0, yieldsAtClick = -1, yieldsAtNewGame = -1;
        m.host.onYield = [&] {
            if (m.board.TurnoDeComputadora() && yieldsAtClick < 0 && ++pauseYields == k) {
                yieldsAtClick = m.host.yields;
                m.board.mnuNew_Click();
            }
        };
        m.host.onStartingPlayer = [&] {
            yieldsAtNewGame = m.host.yields;
            return kCafe;  // white begins
        };
        m.Drop();
        m.host.Correr();
        EXPECT_EQ(yieldsAtNewGame, yieldsAtClick) << k;  // not one more yield of the old turn
        // White's move and the two rolls sounded; a brown chip moved only when the
        // click came in the second pause.
        const std::vector<std::string> onePause = {"sound bounce.Wav", "sound click1.Wav", "sound click1.Wav"};
        const std::vector<std::string> twoPauses = {"sound bounce.Wav", "sound click1.Wav", "sound bounce.Wav",
                                                    "sound click1.Wav"};
        EXPECT_EQ(m.host.log, k <= 6 ? onePause : twoPauses) << k;
        EXPECT_EQ(m.log.steps, k <= 6 ? std::vector<std::string>{} : std::vector<std::string>{"(6,5) 13>7"}) << k;
        // The new game: two players, white to move with the dice the old turn never used.
        EXPECT_EQ(m.programa.Nivel, 0) << k;
        EXPECT_EQ(m.board.estado().Turno, kBlanca) << k;
        EXPECT_EQ(Count(m.board, 18), 5) << k;  // the starting position
        EXPECT_EQ(m.board.estado().Valor_Dado1, 3) << k;
        EXPECT_EQ(m.board.estado().Valor_Dado2, 4) << k;
        EXPECT_EQ(CheckInvariants(m.board), "") << k;
    }
}

// A new game asked for under a box that the computer's turn opened (a box
// answered by a script): the turn goes on only to its next pause, where it
// ends, and then the new game begins; it never begins inside the turn.
TEST(DuringThePause, ANewGameAskedForUnderTheComputersBoxBeginsWhenTheTurnPauses) {
    Match m;
    m.programa.Velocidad = 1;
    Place(m.board, {{10, -1}, {4, 2}, {7, 2}, {20, 2}});  // brown will have no move
    Edit(m.board, [](Estado& e) { e.Turno = kBlanca; });
    m.host.randoms = {FakeHost::Face(6), FakeHost::Face(3), FakeHost::Face(4), FakeHost::Face(2)};
    bool pedida = false;
    m.host.onYield = [] {};  // the rules wait for the loop at every yield
    m.host.onBox = [&] {
        if (pedida) return;
        pedida = true;
        m.board.mnuNew_Click();
        EXPECT_EQ(m.host.startingPlayerShown, 0) << "the new game began inside the computer's turn";
    };
    m.board.Tirar_Dados();  // brown's roll; its turn is resumed from the loop and passes
    m.host.Correr();
    ASSERT_TRUE(pedida);
    EXPECT_THAT(m.host.Boxes(), ElementsAre(kBrownPassed));
    EXPECT_EQ(m.host.startingPlayerShown, 1);
    EXPECT_EQ(Count(m.board, 18), 5);  // the starting position
    EXPECT_TRUE(m.board.estado().Jugando);
    EXPECT_EQ(m.board.estado().Turno, kBlanca);
    EXPECT_EQ(m.board.estado().Valor_Dado1, 4);  // the new game's roll: the one after the pass drew nothing
    EXPECT_EQ(m.board.estado().Valor_Dado2, 2);
    EXPECT_EQ(CheckInvariants(m.board), "");
}

TEST(DuringThePause, AnExitStopsTheTurn) {
    for (int k : {1, 3, 5}) {
        Match m;
        m.programa.Velocidad = 2;
        Place(m.board, {{13, -2}, {20, 2}});
        Edit(m.board, [](Estado& e) { e.Turno = kBlanca; });
        m.host.QueueDice(6, 5);
        int pauseYields = 0;
        m.host.onYield = [&] {
            if (m.board.TurnoDeComputadora() && ++pauseYields == k) m.board.Abandonar();
        };
        const auto before = m.Counts();
        m.board.Tirar_Dados();  // brown's roll, then the computer
        m.host.Correr();
        EXPECT_EQ(pauseYields, k) << k;
        EXPECT_EQ(m.host.yields, 4 + k) << k;
        EXPECT_THAT(m.log.steps, IsEmpty()) << k;
        EXPECT_EQ(m.Counts(), before) << k;
        EXPECT_EQ(m.board.estado().Turno, kCafe) << k;
        EXPECT_THAT(m.host.Boxes(), IsEmpty()) << k;
    }
}

// ---- Undo against the computer -------------------------------------------------------------------

// White's last die ends its turn; the computer hits white's blot and moves on;
// white has new dice. Undo takes back the computer's whole turn with white's
// move: white stands again before it, with its old die, the blot back from the bar.
TEST(Deshacer, TakesBackTheComputersReplyWithThePersonsLastMove) {
    Match m;
    Place(m.board, {{0, 1}, {7, 1}, {13, -2}, {20, 2}});
    Dice(m.board, kBlanca, 1, 0);
    m.host.QueueDice(6, 5);  // brown's roll
    m.host.QueueDice(3, 4);  // white's next roll
    const Estado antes = m.board.estado();
    auto drag = m.board.Blanca_MouseDown(TopOf(m.board, 0).Index, 1);
    ASSERT_TRUE(drag.has_value());
    m.board.Triangle_DragDrop(1, *drag);
    ASSERT_THAT(m.log.steps, ElementsAre("(6,5) 13>7", "(5,0) 13>8"));
    ASSERT_EQ(Count(m.board, kBarraBlanca), 1);  // the computer hit the blot
    ASSERT_EQ(m.board.estado().Turno, kBlanca);
    ASSERT_EQ(m.board.estado().Valor_Dado1, 3);

    ASSERT_TRUE(m.board.PuedeDeshacer());
    m.board.mnuDeshacer_Click();
    EXPECT_EQ(Diferencias(m.board.estado(), antes), "");
    EXPECT_FALSE(m.board.PuedeDeshacer());

    // Played again, the move meets the same reply with the same dice: what was
    // rolled stays rolled, and nothing new is drawn.
    m.host.QueueDice(1, 2);
    const int draws = m.host.draws;
    drag = m.board.Blanca_MouseDown(TopOf(m.board, 0).Index, 1);
    ASSERT_TRUE(drag.has_value());
    m.board.Triangle_DragDrop(1, *drag);
    EXPECT_EQ(m.host.draws, draws);
    EXPECT_THAT(m.log.steps, ElementsAre("(6,5) 13>7", "(5,0) 13>8", "(6,5) 13>7", "(5,0) 13>8"));
    EXPECT_EQ(m.board.estado().Turno, kBlanca);
    EXPECT_EQ(m.board.estado().Valor_Dado1, 3);
    EXPECT_EQ(m.board.estado().Valor_Dado2, 4);
    EXPECT_EQ(CheckInvariants(m.board), "");
}

// While the computer plays, Undo is neither offered nor obeyed.
TEST(Deshacer, IsRefusedDuringTheComputersTurn) {
    Match m;
    Place(m.board, {{0, 1}, {5, 1}, {13, -2}, {20, 2}});
    Dice(m.board, kBlanca, 1, 2);
    const Estado antes = m.board.estado();
    Drag(m.board, 5, 7);  // a move to take back...
    m.host.QueueDice(6, 5);
    m.host.QueueDice(3, 4);
    int yields = 0, obeyed = 0;
    m.host.onYield = [&] {
        if (!m.board.TurnoDeComputadora()) return;
        ++yields;
        EXPECT_FALSE(m.board.PuedeDeshacer());
        const Estado ahora = m.board.estado();
        m.board.mnuDeshacer_Click();
        if (!(m.board.estado() == ahora)) ++obeyed;
    };
    Drag(m.board, 0, 1);  // ...and the one that hands the turn over
    m.host.Correr();
    m.host.onYield = nullptr;
    EXPECT_GT(yields, 0);
    EXPECT_EQ(obeyed, 0);
    EXPECT_EQ(m.log.steps.size(), 2u);
    // Afterwards both of white's moves come back, one per press.
    m.board.mnuDeshacer_Click();
    m.board.mnuDeshacer_Click();
    EXPECT_EQ(Diferencias(m.board.estado(), antes), "");
}

// Whole games, the people playing random legal moves and pressing Undo at
// random, against both levels of the computer and between two people. Every Undo
// gives back, field by field, the state saved before the move it takes back;
// Undo is offered exactly while such a move of the latest turn is kept.
TEST(Deshacer, EveryUndoOverSelfPlayGivesBackTheStateBeforeTheMove) {
    struct Movida {
        int16_t chip, desde, hasta;  // hasta 24 + tray for a bear-off
    };
    std::mt19937_64 azar(20261218);
    auto dado = [&](int n) { return static_cast<int>(azar() % static_cast<uint64_t>(n)); };

    // The legal moves of the side to move, found by trying each on a copy.
    Game oraculo;
    auto probar = [&](Board& b, const Movida& j) {
        const int16_t lado = b.estado().Turno;
        auto drag = lado == kBlanca ? b.Blanca_MouseDown(j.chip, 1) : b.Cafe_MouseDown(j.chip, 1);
        if (!drag) return;
        if (j.hasta >= 24)
            b.Adios_DragDrop(static_cast<int16_t>(j.hasta - 24), *drag);
        else
            b.Triangle_DragDrop(j.hasta, *drag);
    };
    auto legales = [&](const Estado& e) {
        std::vector<Movida> out;
        const int16_t lado = e.Turno;
        const int16_t barra = lado == kBlanca ? kBarraBlanca : kBarraCafe;
        std::vector<int16_t> desdes;
        if (!e.LST[barra].Empty())
            desdes.push_back(barra);
        else
            for (int16_t p = 0; p < 24; ++p)
                if (!e.LST[p].Empty() && e.Puntos[p].Color == lado) desdes.push_back(p);
        for (const int16_t p : desdes) {
            const int o = p == kBarraBlanca ? -1 : p == kBarraCafe ? 24 : p;
            for (int k = 0; k < 2; ++k) {
                if (!e.Dado[k].Visible) continue;
                const int t = o + lado * (k == 0 ? e.Valor_Dado1 : e.Valor_Dado2);
                const Movida j{e.LST[p].Top(), p,
                               static_cast<int16_t>(t >= 0 && t <= 23 ? t : lado == kBlanca ? 25 : 24)};
                oraculo.board.SetEstado(e);
                probar(oraculo.board, j);
                if (!(oraculo.board.estado().LST == e.LST)) out.push_back(j);
            }
        }
        return out;
    };

    int posiciones = 0, deshechas = 0, partidas = 0, reproducidas = 0;
    // What a replay must give back: the game and the images, not the order in
    // which the images were last brought to the front.
    auto PosicionDeJuego = [](Estado e) {
        for (auto* grupo : {&e.Blanca, &e.Cafe})
            for (auto& i : *grupo) i.Z = 0;
        for (auto& i : e.Dado) i.Z = 0;
        e.Frente = 0;
        e.UltimoPaso.reset();
        return e;
    };
    while (posiciones < 30000 && partidas < 5000) {
        const int nivel = partidas % 3;  // two players, Beginner, Advanced
        ++partidas;
        Match m(static_cast<uint8_t>(nivel));
        m.computer.SetWatcher(nullptr);
        m.host.Seed(static_cast<unsigned>(partidas));
        m.host.beginnerChecked = nivel == 1;
        m.host.onStartingPlayer = [&] { return dado(2) ? kCafe : kBlanca; };
        nivel == 0 ? m.board.mnuNew_Click() : m.board.mnuVs_Click();

        // What Undo must give back: the states before the moves of the latest
        // turn a person moved in. A roll (two draws) begins a new turn.
        std::vector<Estado> guardados;
        int turno = 0, turnoGuardados = -1, ladoGuardados = 0, actos = 0;
        uint32_t tiradas = m.board.Tiradas();
        // The dice of every roll of the game: a roll played again after Undo
        // shows the same, whatever was played before it.
        std::vector<std::array<int16_t, 2>> tirados = m.board.Tirados();
        while (m.board.estado().Jugando && actos++ < 3000) {
            if (m.board.Tiradas() != tiradas) {
                ++turno;
                tiradas = m.board.Tiradas();
                // The fresh dice of a person's turn are that roll's, as first rolled.
                const Estado& e = m.board.estado();
                ASSERT_GE(m.board.Tirados().size(), tiradas);
                if (e.Jugando && e.Dado[0].Visible && e.Dado[1].Visible) {
                    const auto esperados = m.board.Tirados()[tiradas - 1];
                    ASSERT_EQ(e.Valor_Dado1, esperados[0]) << "game " << partidas << " roll " << tiradas;
                    ASSERT_EQ(e.Valor_Dado2, esperados[1]) << "game " << partidas << " roll " << tiradas;
                }
            }
            const auto& ahoraTirados = m.board.Tirados();
            ASSERT_GE(ahoraTirados.size(), tirados.size());
            ASSERT_TRUE(std::equal(tirados.begin(), tirados.end(), ahoraTirados.begin()))
                << "a die changed, game " << partidas << " act " << actos;
            tirados = ahoraTirados;
            const Estado ahora = m.board.estado();
            // The record holds the game as it stands, and replaying it through
            // the rules gives the same board.
            ASSERT_EQ(m.board.registro().Final(), Posicion::De(ahora)) << "game " << partidas << " act " << actos;
            if (actos % 97 == 0) {
                Match r(static_cast<uint8_t>(nivel));
                r.computer.SetWatcher(nullptr);
                ASSERT_TRUE(r.board.Reproducir(m.board.registro(), static_cast<uint8_t>(nivel), m.board.Tirados()));
                ASSERT_EQ(Diferencias(PosicionDeJuego(r.board.estado()), PosicionDeJuego(ahora)), "")
                    << "game " << partidas << " act " << actos;
                ASSERT_EQ(r.board.registro(), m.board.registro());
                // Every turn before the current one was played out as recorded, hits and all.
                for (size_t i = 0; i + 1 < m.board.registro().turnos.size(); ++i)
                    ASSERT_TRUE(m.board.registro().TurnoValido(i)) << "game " << partidas << " turn " << i;
                ASSERT_EQ(r.board.Tirados(), m.board.Tirados());
                // What Undo would take back in play it takes back after a replay.
                // (A turn whose moves were all taken back looks, in the record,
                // like one not yet moved in: the replay may offer the turn before.)
                if (m.board.PuedeDeshacer()) {
                    ASSERT_TRUE(r.board.PuedeDeshacer()) << "game " << partidas << " act " << actos;
                    r.board.mnuDeshacer_Click();
                    ASSERT_EQ(Diferencias(PosicionDeJuego(r.board.estado()), PosicionDeJuego(guardados.back())), "")
                        << "game " << partidas << " act " << actos;
                    ASSERT_EQ(r.board.registro().Final(), Posicion::De(r.board.estado()));
                }
                ++reproducidas;
            }
            ASSERT_EQ(m.board.PuedeDeshacer(), !guardados.empty()) << "game " << partidas << " act " << actos;
            ++posiciones;
            if (!guardados.empty() && dado(10) < 3) {
                m.board.mnuDeshacer_Click();
                ASSERT_EQ(Diferencias(m.board.estado(), guardados.back()), "") << "game " << partidas << " act " << actos;
                guardados.pop_back();
                turno = turnoGuardados;
                tiradas = m.board.Tiradas();
                ++deshechas;
                continue;
            }
            const auto jugadas = legales(ahora);
            if (jugadas.empty()) {
                m.board.mnuPasar_Click();
                ASSERT_NE(m.board.Tiradas(), tiradas) << "a pass with no legal move was refused, game " << partidas;
                if (turnoGuardados != turno && ladoGuardados == ahora.Turno) guardados.clear();
                continue;
            }
            if (turnoGuardados != turno) {
                guardados.clear();
                turnoGuardados = turno;
                ladoGuardados = ahora.Turno;
            }
            guardados.push_back(ahora);
            probar(m.board, jugadas[static_cast<size_t>(dado(static_cast<int>(jugadas.size())))]);
            ASSERT_FALSE(m.board.estado().LST == ahora.LST) << "a legal move was refused, game " << partidas;
            ASSERT_EQ(CheckInvariants(m.board), "");
        }
        ASSERT_FALSE(m.board.estado().Jugando) << "game " << partidas << " did not end";
        EXPECT_FALSE(m.board.PuedeDeshacer());
    }
    EXPECT_GE(posiciones, 10000);
    EXPECT_GT(deshechas, 2000);
    EXPECT_GT(reproducidas, 100);
}

// ---- No heap allocation in a search ----------------------------------------------------------------

TEST(Allocation, ASearchAndAWholeTurnAllocateNothing) {
    for (const uint8_t nivel : {uint8_t{1}, uint8_t{2}}) {
        Match m(nivel);
        m.computer.SetWatcher(nullptr);
        m.board.Ordenar();
        Dice(m.board, kCafe, 6, 5);
        int16_t LDado1 = 6, Ldado2 = 5;
        m.host.QueueDice(2, 3);  // white's roll after brown's turn

        const uint64_t antes = Asignaciones();
        m.computer.Pasada(6);
        m.computer.Lista.Clear();
        m.computer.Buscar_Tiro(LDado1, Ldado2);  // one chip moves by 6
        m.computer.Tirar_Computer();             // the 5, then white's roll

        EXPECT_EQ(Asignaciones() - antes, 0u) << int(nivel);
        EXPECT_EQ(m.board.estado().Turno, kBlanca);  // the whole turn ran
        EXPECT_EQ(m.board.estado().Valor_Dado1, 2);
    }
    // The counter does count: a string that outgrows its buffer allocates.
    const uint64_t antes = Asignaciones();
    std::string s(100, 'x');
    EXPECT_GT(Asignaciones() - antes, 0u);
}

}  // namespace
}  // namespace dorvane::test
