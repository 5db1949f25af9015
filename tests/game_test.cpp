// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the board: positions in, expected answers out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "game/Turnos.h"
#include "tests/FakeHost.h"

namespace dorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kOccupied =
    "\xC2\xA1 Invalid Movement !|You can't do that move, it is already occupied by other player.|16";
const std::string kBackwards = "\xC2\xA1 Invalid Movement !|You can't move backwards.|16";
const std::string kNotYourTurn = "\xC2\xA1 Invalid Movement !|It is not your turn.|48";
const std::string kStartNewGame = "Information :|You need to start a new game to move.|64";

// ---- The state as a value -------------------------------------------------------

// A stack compares by the chips it holds: what a Pop left behind in its storage
// is no part of it, so a state played forward and put back compares equal.
TEST(EstadoValue, StacksCompareByTheChipsTheyHold) {
    Pila a, b;
    a.Push(3);
    a.Push(7);
    a.Pop();
    b.Push(3);
    EXPECT_TRUE(a == b);
    b.Push(7);
    EXPECT_FALSE(a == b);
    a.Push(9);
    EXPECT_FALSE(a == b);  // same count, another chip on top
}

// A state taken with estado() and handed back with SetEstado puts the game back
// whole: the same move then plays the same way, and a move changes the value.
TEST(EstadoValue, ASavedStateSetBackReplaysTheSameMove) {
    Game g;
    Dice(g.board, kBlanca, 5, 3);
    const Estado antes = g.board.estado();
    Drag(g.board, 0, 3);
    const Estado despues = g.board.estado();
    EXPECT_FALSE(despues == antes);
    g.board.SetEstado(antes);
    EXPECT_TRUE(g.board.estado() == antes);
    Drag(g.board, 0, 3);
    EXPECT_TRUE(g.board.estado() == despues);
}

// ---- The starting position ------------------------------------------------------

TEST(StartingPosition, StacksOwnersAndTopChips) {
    Game g;
    const std::map<int, std::pair<int, int>> expected = {
        // point: signed count, top chip
        {0, {2, 1}},   {11, {5, 11}}, {16, {3, 14}}, {18, {5, 6}},
        {23, {-2, 1}}, {12, {-5, 11}}, {7, {-3, 14}}, {5, {-5, 6}},
    };
    for (int p = 0; p < 24; ++p) {
        auto it = expected.find(p);
        EXPECT_EQ(Count(g.board, p), it == expected.end() ? 0 : it->second.first) << "point " << p;
        if (it != expected.end()) {
            EXPECT_EQ(g.board.estado().LST[p].Top(), it->second.second) << "point " << p;
        }
    }
    for (int loc = 24; loc < 28; ++loc) EXPECT_TRUE(g.board.estado().LST[loc].Empty());
    EXPECT_EQ(CheckInvariants(g.board), "");
    EXPECT_EQ(g.board.estado().Turno, 0);
    EXPECT_FALSE(g.board.estado().Dado[0].Visible || g.board.estado().Dado[1].Visible);
    EXPECT_FALSE(g.board.estado().Adios[0].Visible || g.board.estado().Adios[1].Visible);
    EXPECT_EQ(g.board.estado().Origen, 0);
    EXPECT_FALSE(g.host.busy);
    EXPECT_EQ(g.board.estado().Tablero[0].Width, 3960);
    EXPECT_EQ(g.board.estado().Tablero[0].Height, 5820);
    EXPECT_EQ(g.board.estado().Tablero[1].Height, 5820);
}

TEST(StartingPosition, SlotsStackDownTheTopRowAndUpTheBottomRow) {
    Game g;
    // Point 11 holds white 7..11, point 18 white 2..6, in the order they were placed.
    const float top11[] = {300, 825, 1350, 1875, 2400};
    const float top18[] = {5355, 4830, 4305, 3780, 5355};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(g.board.estado().Blanca[7 + k].Top, top11[k]);
        EXPECT_EQ(g.board.estado().Blanca[7 + k].Left, 8100);
        EXPECT_EQ(g.board.estado().Blanca[2 + k].Top, top18[k]);
        EXPECT_EQ(g.board.estado().Blanca[2 + k].Left, 3960);  // point 18 stands under point 5
    }
    // The fifth chip of point 18 was drawn over the first.
    EXPECT_GT(g.board.estado().Blanca[6].Z, g.board.estado().Blanca[2].Z);
    EXPECT_EQ(g.board.estado().Puntos[11].Y, 300);   // a full top column starts again
    EXPECT_EQ(g.board.estado().Puntos[18].Y, 4830);  // the wrapped column goes on upwards
    EXPECT_EQ(g.board.estado().Puntos[3].Y, 300);
    EXPECT_EQ(g.board.estado().Puntos[20].Y, 5355);
}

TEST(StartingPosition, NewGameBringsEveryChipBack) {
    Game g;
    Place(g.board, {{23, 1}, {0, -1}}, 2, 3);
    Edit(g.board, [](Estado& e) { e.Adios[1].Visible = true; });
    g.board.mnuNew_Click();
    EXPECT_EQ(CheckInvariants(g.board), "");
    EXPECT_EQ(Count(g.board, 18), 5);
    EXPECT_EQ(Count(g.board, 5), -5);
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(g.board.estado().Blanca[i].Enabled && g.board.estado().Cafe[i].Enabled);
    EXPECT_FALSE(g.board.estado().Adios[0].Visible || g.board.estado().Adios[1].Visible || g.board.estado().Blancas_En_Casa);
    EXPECT_EQ(g.board.estado().Bandeja_Blanca, 0);
}

TEST(StartingPosition, NewGameCommandsSetLevelHelpAndTurn) {
    struct Case {
        bool computer, beginner;
        int nivel, help;
    } cases[] = {{false, true, 0, 2}, {true, true, 1, 1}, {true, false, 2, 1}};
    for (auto c : cases) {
        Game g;
        g.host.beginnerChecked = c.beginner;
        g.host.QueueDice(3, 5);
        c.computer ? g.board.mnuVs_Click() : g.board.mnuNew_Click();
        EXPECT_EQ(g.programa.Nivel, c.nivel);
        EXPECT_EQ(g.host.helpContext, c.help);
        EXPECT_EQ(g.host.startingPlayerShown, 1);
        EXPECT_EQ(g.board.estado().Turno, kBlanca);  // the dialog chose white
        EXPECT_TRUE(g.board.estado().Jugando);
        EXPECT_EQ(g.board.estado().Valor_Dado1, 3);
        EXPECT_EQ(g.board.estado().Valor_Dado2, 5);
    }
}

// ---- Moving a chip -------------------------------------------------------------------

TEST(Mover, DistanceAgainstTheDice) {
    struct Case {
        int16_t d1, d2;
        int to;            // from point 0, white
        bool moved;
        int16_t left1, left2;  // dice values afterwards
    } cases[] = {
        {3, 5, 3, true, 0, 5},  // die 1 fits
        {5, 3, 3, true, 5, 0},  // die 2 fits
        {3, 5, 4, false, 3, 5}, // nothing fits: silently refused
        {3, 3, 3, true, 3, 3},  // doubles: die 1 counts down first
        {4, 4, 8, false, 4, 4}, // no combined moves
    };
    for (auto c : cases) {
        Game g;
        Place(g.board, {{0, 2}, {20, -2}});
        Dice(g.board, kBlanca, c.d1, c.d2);
        Drag(g.board, 0, c.to);
        EXPECT_EQ(Count(g.board, c.to), c.moved ? 1 : 0) << c.d1 << "-" << c.d2 << " to " << c.to;
        EXPECT_EQ(g.board.estado().Valor_Dado1, c.left1);
        EXPECT_EQ(g.board.estado().Valor_Dado2, c.left2);
        EXPECT_THAT(g.host.Boxes(), IsEmpty());
    }
}

TEST(Mover, BlockedPointIsRefusedBeforeTheDice) {
    Game g;
    g.programa.Sonido = true;
    Place(g.board, {{0, 2}, {4, -2}});
    Dice(g.board, kBlanca, 1, 2);  // no die fits 4 either
    Drag(g.board, 0, 4);
    EXPECT_THAT(g.host.log, ElementsAre("sound strike.Wav", "box " + kOccupied));
    EXPECT_EQ(Count(g.board, 0), 2);
    EXPECT_EQ(g.board.estado().Valor_Dado1, 1);
}

TEST(Mover, DoublesGiveFourMovesThenTheTurnPasses) {
    Game g;
    Place(g.board, {{0, 4}, {23, -2}});
    Dice(g.board, kBlanca, 4, 4);
    const uint8_t dobles[] = {1, 0, 0};
    const bool die1[] = {true, true, false};
    for (int k = 0; k < 3; ++k) {
        Drag(g.board, 0, 4);
        EXPECT_EQ(g.board.estado().Dobles, dobles[k]);
        EXPECT_EQ(g.board.estado().Dado[0].Visible, die1[k]);
        EXPECT_TRUE(g.board.estado().Dado[1].Visible);
        EXPECT_EQ(g.board.estado().Turno, kBlanca);
    }
    g.host.QueueDice(6, 2);
    Drag(g.board, 0, 4);
    EXPECT_EQ(Count(g.board, 4), 4);
    EXPECT_EQ(g.board.estado().Turno, kCafe);
    EXPECT_EQ(g.board.estado().Valor_Dado1, 6);
    EXPECT_EQ(g.board.estado().Valor_Dado2, 2);
    EXPECT_TRUE(g.board.estado().Jugando);
    EXPECT_EQ(CheckInvariants(g.board), "");
}

TEST(Mover, SameOriginDoesNothing) {
    Game g;
    Place(g.board, {{0, 2}});
    Dice(g.board, kBlanca, 3, 5);
    Drag(g.board, 0, 0);
    EXPECT_EQ(Count(g.board, 0), 2);
    EXPECT_TRUE(g.host.log.empty());
    EXPECT_EQ(g.board.estado().Valor_Dado1, 3);
}

TEST(Mover, EnteringFromTheBar) {
    struct Case {
        int16_t side, die;
        int lands;
    } cases[] = {{kBlanca, 6, 5}, {kBlanca, 1, 0}, {kCafe, 6, 18}, {kCafe, 1, 23}};
    for (auto c : cases) {
        Game g;
        Place(g.board, {{11, 1}, {12, -1}}, c.side == kBlanca, c.side == kCafe);
        Dice(g.board, c.side, c.die, 0);
        g.host.QueueDice(2, 3);
        Drag(g.board, c.side == kBlanca ? kBarraBlanca : kBarraCafe, c.lands);
        EXPECT_EQ(Count(g.board, c.lands), c.side) << "die " << c.die;
        EXPECT_TRUE(g.board.estado().LST[kBarraBlanca].Empty() && g.board.estado().LST[kBarraCafe].Empty());
    }
}

TEST(Mover, LastChipLeavingFreesThePointAndItsSlot) {
    Game g;
    Place(g.board, {{0, 1}, {5, -1}});
    Dice(g.board, kBlanca, 3, 5);
    Drag(g.board, 0, 3);
    EXPECT_EQ(g.board.estado().Puntos[0].Color, 0);
    EXPECT_EQ(g.board.estado().Puntos[0].Y, 300);
    // A chip of the other side may now land there, in the freed slot.
    Dice(g.board, kCafe, 5, 6);
    Drag(g.board, 5, 0);
    EXPECT_EQ(g.board.estado().Puntos[0].Color, kCafe);
    EXPECT_EQ(g.board.estado().Cafe[g.board.estado().LST[0].Top()].Top, 300);
}

TEST(Mover, ChipsWrapOnAFullColumn) {
    // The sixth chip of a top point and the fifth of a bottom point are drawn
    // over the first chip there.
    Game g;
    Place(g.board, {{2, 5}, {0, 1}, {15, 4}, {10, 1}, {20, -2}});
    Dice(g.board, kBlanca, 2, 5);
    const float first2 = g.board.estado().Blanca[g.board.estado().LST[2][4]].Top;
    const float first15 = g.board.estado().Blanca[g.board.estado().LST[15][3]].Top;
    Drag(g.board, 0, 2);
    Drag(g.board, 10, 15);
    EXPECT_EQ(g.board.estado().Blanca[g.board.estado().LST[2].Top()].Top, first2);
    EXPECT_EQ(first2, 300);
    EXPECT_EQ(g.board.estado().Blanca[g.board.estado().LST[15].Top()].Top, first15);
    EXPECT_EQ(first15, 5355);
}

TEST(Mover, HomeCheckSetsTheFlagAndShowsTheTray) {
    Game g;
    Place(g.board, {{17, 1}, {18, 4}, {20, 10}, {10, -2}});
    Edit(g.board, [](Estado& e) { e.Blancas_En_Casa = e.Adios[1].Visible = false; });
    Dice(g.board, kBlanca, 1, 2);
    Drag(g.board, 20, 22);  // within the home quarter: 14 at home, not 15
    EXPECT_FALSE(g.board.estado().Blancas_En_Casa);
    Drag(g.board, 17, 18);  // the last one comes home
    EXPECT_TRUE(g.board.estado().Blancas_En_Casa);
    EXPECT_TRUE(g.board.estado().Adios[1].Visible);
    EXPECT_FALSE(g.board.estado().Adios[0].Visible);
}

// At the edge of the home quarter (point 5 for brown, 18 for white) a move
// inside the quarter counts its chip once: with one chip still outside, the side
// is not home. Only the chip that crosses the edge completes it.
TEST(Mover, HomeCountAtTheEdgeOfTheQuarter) {
    struct Case {
        const char* name;
        int16_t side;
        std::initializer_list<std::pair<int, int>> points;  // fifteen chips of `side`
        int from, to;
        bool home;
    } cases[] = {
        {"brown from its edge point, one outside", kCafe, {{5, -4}, {3, -10}, {10, -1}, {20, 2}}, 5, 3, false},
        {"brown crosses the edge, the last one", kCafe, {{6, -1}, {5, -4}, {3, -10}, {20, 2}}, 6, 3, true},
        {"white from its edge point, one outside", kBlanca, {{18, 4}, {20, 10}, {13, 1}, {3, -2}}, 18, 20, false},
        {"white crosses the edge, the last one", kBlanca, {{17, 1}, {18, 4}, {20, 10}, {3, -2}}, 17, 20, true},
    };
    for (const auto& c : cases) {
        Game g;
        Place(g.board, c.points);
        const int tray = c.side == kBlanca ? 1 : 0;
        ASSERT_FALSE(g.board.estado().Adios[tray].Visible) << c.name;
        Dice(g.board, c.side, static_cast<int16_t>(std::abs(c.to - c.from)), 6);
        Drag(g.board, c.from, c.to);
        ASSERT_EQ(Count(g.board, c.to), c.side * 11) << c.name;  // the move was made
        const Estado& e = g.board.estado();
        EXPECT_EQ(c.side == kBlanca ? e.Blancas_En_Casa : e.Cafes_En_Casa, c.home) << c.name;
        EXPECT_EQ(e.Adios[tray].Visible, c.home) << c.name;
    }
}

// ---- Hitting a blot -----------------------------------------------------------------

TEST(Comer, TheHitChipGoesToItsBar) {
    Game g;
    g.programa.Sonido = true;
    Place(g.board, {{7, 1}, {10, -1}, {20, -3}});
    Dice(g.board, kBlanca, 3, 6);
    const Ficha_Ref victim = TopOf(g.board, 10);
    const float slot = g.board.estado().Cafe[victim.Index].Top;
    Drag(g.board, 7, 10);
    EXPECT_EQ(Count(g.board, 10), 1);
    EXPECT_EQ(g.board.estado().Puntos[10].Color, kBlanca);
    EXPECT_EQ(g.board.estado().Blanca[g.board.estado().LST[10].Top()].Top, slot);
    EXPECT_EQ(g.board.estado().LST[kBarraCafe].Top(), victim.Index);
    EXPECT_EQ(g.board.estado().Cafe[victim.Index].Left, 330);
    EXPECT_EQ(g.board.estado().Cafe[victim.Index].Top, 3360);
    EXPECT_THAT(g.host.log, ElementsAre("sound bounce.Wav", "sound cannon.Wav"));
}

TEST(Comer, TwoHitsOnWhiteStackOnTheWhiteBar) {
    Game g;
    Place(g.board, {{10, 1}, {11, 1}, {14, -1}, {15, -1}, {20, -2}});
    Edit(g.board, [](Estado& e) { e.Blancas_En_Casa = e.Adios[1].Visible = true; });  // a flag set earlier stays
    Dice(g.board, kCafe, 4, 4);
    const int16_t first = g.board.estado().LST[10].Top(), second = g.board.estado().LST[11].Top();
    Drag(g.board, 14, 10);
    Drag(g.board, 15, 11);
    EXPECT_EQ(g.board.estado().LST[kBarraBlanca].Count(), 2);
    EXPECT_EQ(g.board.estado().LST[kBarraBlanca].Top(), second);
    EXPECT_GT(g.board.estado().Blanca[second].Z, g.board.estado().Blanca[first].Z);
    for (int16_t f : {first, second}) {
        EXPECT_EQ(g.board.estado().Blanca[f].Left, 255);
        EXPECT_EQ(g.board.estado().Blanca[f].Top, 2257.5f);
    }
    EXPECT_TRUE(g.board.estado().Blancas_En_Casa && g.board.estado().Adios[1].Visible);
    EXPECT_TRUE(g.host.log.empty());  // sound off: silent
}

// ---- Dice and turn change --------------------------------------------------------------

TEST(TirarDados, OrderOfEffects) {
    Game g;
    g.programa.Sonido = true;
    Edit(g.board, [](Estado& e) { e.Turno = kCafe; });
    std::vector<std::string> seen;
    g.host.onYield = [&] {
        seen.push_back(std::string(g.board.estado().Dado[0].Visible ? "1" : "-") + (g.board.estado().Dado[1].Visible ? "2" : "-") +
                       (g.board.estado().Jugando ? "J" : "-"));
    };
    g.host.QueueDice(2, 6);
    g.board.Tirar_Dados();
    EXPECT_TRUE(seen.empty()) << "the roll waits for the event loop";
    g.host.Correr();
    EXPECT_THAT(seen, ElementsAre("---", "1--", "1--", "12-"));
    EXPECT_EQ(g.board.estado().Turno, kBlanca);
    EXPECT_EQ(g.board.estado().Dado[0].Cara, 2);
    EXPECT_EQ(g.board.estado().Dado[1].Cara, 6);
    EXPECT_GT(g.board.estado().Dado[1].Z, g.board.estado().Dado[0].Z);
    EXPECT_TRUE(g.board.estado().Jugando);
    EXPECT_THAT(g.host.log, ElementsAre("sound click1.Wav"));
}

TEST(TirarDados, DoublesAndTheSoundGate) {
    struct Case {
        int d1, d2;
        bool sonido, enabled;
        uint8_t dobles;
        bool click;
    } cases[] = {{4, 4, true, true, 2, true}, {4, 5, true, false, 0, false}, {6, 6, false, true, 2, false}};
    for (auto c : cases) {
        Game g;
        g.programa.Sonido = c.sonido;
        g.host.soundItemEnabled = c.enabled;
        Edit(g.board, [](Estado& e) {
            e.Turno = kBlanca;
            e.Dobles = 2;  // left over from an earlier doubles roll
        });
        g.host.QueueDice(c.d1, c.d2);
        g.board.Tirar_Dados();
        EXPECT_EQ(g.board.estado().Dobles, c.dobles);
        EXPECT_EQ(g.host.log.size(), c.click ? 1u : 0u);
    }
}

TEST(TirarDados, PassingReplacesTheDiceAndNobodyMovesWhileTheyRoll) {
    // White is stuck on point 10; brown tries to press during the roll that
    // follows white's pass, while white's unused dice are still shown.
    Game g;
    Place(g.board, {{10, 2}, {16, -2}, {15, -2}, {12, -3}});
    Dice(g.board, kBlanca, 6, 5);
    bool tried = false;
    g.host.onYield = [&] {
        if (tried) return;
        tried = true;
        EXPECT_FALSE(g.board.Cafe_MouseDown(g.board.estado().LST[12].Top(), 1).has_value());
    };
    g.host.QueueDice(1, 3);
    g.board.mnuPasar_Click();
    g.host.Correr();
    EXPECT_THAT(g.host.Boxes(), ElementsAre("Dorvane|The player with the white chips passed|64", kStartNewGame));
    EXPECT_EQ(g.board.estado().Turno, kCafe);
    EXPECT_EQ(g.board.estado().Valor_Dado1, 1);
    EXPECT_EQ(g.board.estado().Valor_Dado2, 3);
}

// Fair dice: the chi-square statistic of many throws stays below the 0.1 %
// critical value of 5 degrees of freedom, while the same draws rounded the old
// way (1 + 5r to the nearest) fail it by far.
TEST(TirarDados, DiceAreFair) {
    Game g;
    g.host.Seed(7);
    std::mt19937_64 shadow(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int rolls = 30000;
    std::array<int, 7> fair{}, rounded{};
    Edit(g.board, [](Estado& e) { e.Turno = kBlanca; });
    for (int k = 0; k < rolls; ++k) {
        g.board.Tirar_Dados();
        ++fair[g.board.estado().Valor_Dado1];
        ++fair[g.board.estado().Valor_Dado2];
        for (int d = 0; d < 2; ++d) ++rounded[static_cast<int>(std::nearbyint(1 + 5 * u(shadow)))];
    }
    auto chi2 = [&](const std::array<int, 7>& n) {
        const double e = 2.0 * rolls / 6;
        double s = 0;
        for (int f = 1; f <= 6; ++f) s += (n[f] - e) * (n[f] - e) / e;
        return s;
    };
    EXPECT_EQ(fair[0], 0);
    EXPECT_LT(chi2(fair), 20.52);
    EXPECT_GT(chi2(rounded), 20.52);
}

// Which sound each event asks for, under the two gates: the sound effects being
// on, and the "&Sound" item being usable (a sound device exists).
TEST(Sonidos, EachEventUnderEachGate) {
    struct Case {
        bool sonido, enabled;
        std::vector<std::string> refusal, hit, roll, bearOff, win;
    } cases[] = {
        {true, true, {"sound strike.Wav"}, {"sound bounce.Wav", "sound cannon.Wav"}, {"sound click1.Wav"},
         {"sound Pop2.Wav"}, {"sound Pop2.Wav", "sound applaus.Wav"}},
        {true, false, {"beep"}, {"sound bounce.Wav", "sound cannon.Wav"}, {}, {}, {"sound applaus.Wav"}},
        {false, true, {"beep"}, {}, {}, {}, {"sound applaus.Wav"}},
    };
    auto sounds = [](FakeHost& h) {
        std::vector<std::string> out;
        for (const auto& l : h.log)
            if (l.rfind("box ", 0) != 0) out.push_back(l);
        h.log.clear();
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sonido ? "on" : "off") + (c.enabled ? ", device" : ", no device"));
        Game g;
        g.programa.Sonido = c.sonido;
        g.host.soundItemEnabled = c.enabled;
        g.board.Beeper();
        EXPECT_EQ(sounds(g.host), c.refusal);

        Place(g.board, {{7, 1}, {10, -1}, {20, -2}});
        Dice(g.board, kBlanca, 3, 6);
        Drag(g.board, 7, 10);
        EXPECT_EQ(sounds(g.host), c.hit);

        Edit(g.board, [](Estado& e) { e.Turno = kCafe; });
        g.board.Tirar_Dados();
        EXPECT_EQ(sounds(g.host), c.roll);

        Place(g.board, {{23, 2}, {0, -2}});
        Dice(g.board, kBlanca, 1, 1);
        g.board.Levantar(23);
        g.board.Adios_DragDrop(1, TopOf(g.board, 23));
        EXPECT_EQ(sounds(g.host), c.bearOff);
        g.board.Levantar(23);
        g.board.Adios_DragDrop(1, TopOf(g.board, 23));  // the fifteenth: the win
        EXPECT_EQ(sounds(g.host), c.win);
    }
}

// ---- Bearing off and winning ---------------------------------------------------------------

struct BearOffCase {
    const char* name;
    std::initializer_list<std::pair<int, int>> points;
    int16_t d1, d2;
    int from;
    int16_t tray;
    int dieUsed;  // 0 refused
};

TEST(AdiosDragDrop, WhichDieBearsOff) {
    const BearOffCase cases[] = {
        {"exact 3 is die 2", {{21, 1}, {23, 1}}, 5, 3, 21, 1, 2},
        {"exact 3 is die 1", {{21, 1}, {23, 1}}, 3, 3, 21, 1, 1},
        {"higher die with chips further back", {{22, 1}, {19, 1}}, 5, 3, 22, 1, 0},
        {"higher die 1 when nothing further back", {{22, 1}, {23, 1}, {19, -2}}, 5, 3, 22, 1, 1},
        {"higher die 2", {{22, 1}, {23, 1}}, 3, 5, 22, 1, 2},
        {"six from point 18", {{18, 1}}, 6, 5, 18, 1, 1},
        {"higher die too small", {{18, 1}}, 5, 4, 18, 1, 0},
        {"other side's tray", {{23, 1}}, 1, 2, 23, 0, 0},
        {"brown exact", {{3, -1}}, 4, 2, 3, 0, 1},
        {"brown from the highest point", {{3, -1}, {1, -1}}, 6, 5, 3, 0, 1},
        {"brown with a chip further back", {{3, -1}, {4, -1}}, 6, 5, 3, 0, 0},
        {"white chip outside home", {{23, 1}, {10, 1}}, 1, 2, 23, 1, 0},
    };
    for (const auto& c : cases) {
        Game g;
        Place(g.board, c.points);
        const int16_t side = c.from >= 18 ? kBlanca : kCafe;
        Dice(g.board, side, c.d1, c.d2);
        g.board.Levantar(static_cast<int16_t>(c.from));
        const Ficha_Ref chip = TopOf(g.board, c.from);
        g.board.Adios_DragDrop(c.tray, chip);
        if (c.dieUsed == 0) {
            EXPECT_THAT(g.host.log, ElementsAre("beep")) << c.name;
            EXPECT_EQ(g.board.estado().Valor_Dado1, c.d1) << c.name;
            EXPECT_EQ(g.board.estado().Valor_Dado2, c.d2) << c.name;
            EXPECT_TRUE(g.board.Chip(chip).Enabled) << c.name;
        } else {
            EXPECT_FALSE(g.board.Chip(chip).Enabled) << c.name;
            EXPECT_EQ(g.board.estado().LST[side == kBlanca ? kFueraBlanca : kFueraCafe].Top(), chip.Index) << c.name;
            if (c.dieUsed == 1) {
                // Doubles count down first; otherwise die 1 is used up.
                EXPECT_EQ(g.board.estado().Valor_Dado1, c.d1 == c.d2 ? c.d1 : 0) << c.name;
                EXPECT_EQ(g.board.estado().Dobles, c.d1 == c.d2 ? 1 : 0) << c.name;
                EXPECT_EQ(g.board.estado().Valor_Dado2, c.d2) << c.name;
            } else {
                EXPECT_EQ(g.board.estado().Valor_Dado1, c.d1) << c.name;
                EXPECT_EQ(g.board.estado().Valor_Dado2, 0) << c.name;
                EXPECT_FALSE(g.board.estado().Dado[1].Visible) << c.name;
            }
        }
        EXPECT_EQ(CheckInvariants(g.board), "") << c.name;
    }
}

TEST(AdiosDragDrop, BarChipNeverBearsOff) {
    Game g;
    Place(g.board, {{23, 1}}, 1, 0);
    // The tray stayed open after the hit.
    Edit(g.board, [](Estado& e) { e.Blancas_En_Casa = e.Adios[1].Visible = true; });
    Dice(g.board, kBlanca, 6, 1);
    g.board.Levantar(kOrigenBarraBlanca);
    g.board.Adios_DragDrop(1, TopOf(g.board, kBarraBlanca));
    g.board.Levantar(23);  // nor a home chip while one waits on the bar
    g.board.Adios_DragDrop(1, TopOf(g.board, 23));
    EXPECT_THAT(g.host.log, ElementsAre("beep", "beep"));
    EXPECT_EQ(g.board.estado().LST[kBarraBlanca].Count(), 1);
    EXPECT_EQ(Count(g.board, 23), 1);
}

TEST(AdiosDragDrop, DoublesBearOffFourChips) {
    Game g;
    Place(g.board, {{22, 5}, {0, -3}});
    Dice(g.board, kBlanca, 2, 2);
    for (int k = 0; k < 4; ++k) {
        g.board.Levantar(22);
        if (k == 3) g.host.QueueDice(1, 2);
        g.board.Adios_DragDrop(1, TopOf(g.board, 22));
    }
    EXPECT_EQ(Count(g.board, 22), 1);
    EXPECT_EQ(g.board.estado().LST[kFueraBlanca].Count(), 14);
    EXPECT_EQ(g.board.estado().Turno, kCafe);  // the fourth hid the last die and rolled
    EXPECT_EQ(g.board.estado().Valor_Dado1, 1);
}

TEST(AdiosDragDrop, TrayOffsetsAndTheWin) {
    struct Case {
        int16_t side;
        float left, lastTop;
        const char* message;
        int16_t turnAfter;
    } cases[] = {
        {kBlanca, 60 + 52.5f, 3240 + 2114, "\xC2\xA1 You Win !|The player with White Chips Won|48", kBlanca},
        {kCafe, 60 + 90, 180 + 2198, "\xC2\xA1 You Win !|The player with Brown Chips won|48", kBlanca},
    };
    for (auto c : cases) {
        Game g;
        g.programa.Sonido = false;  // the applause plays all the same
        const int from = c.side == kBlanca ? 23 : 0;
        if (c.side == kBlanca)
            Place(g.board, {{23, 15}, {5, -2}});
        else
            Place(g.board, {{0, -15}, {20, 2}});
        for (int k = 0; k < 15; ++k) {
            Dice(g.board, c.side, 1, 1);
            g.board.Levantar(static_cast<int16_t>(from));
            const Ficha_Ref chip = TopOf(g.board, from);
            g.board.Adios_DragDrop(c.side == kBlanca ? 1 : 0, chip);
            EXPECT_EQ(g.board.Chip(chip).Left, c.left);
            EXPECT_EQ(g.board.Chip(chip).Top, c.lastTop - static_cast<float>((14 - k) * (c.side == kBlanca ? 151 : 157)));
        }
        EXPECT_THAT(g.host.log, ElementsAre("sound applaus.Wav", std::string("box ") + c.message));
        EXPECT_THAT(g.host.wins, ElementsAre(c.side)) << "the win is reported for the side that won";
        EXPECT_FALSE(g.board.estado().Jugando);
        EXPECT_EQ(g.board.estado().Turno, c.turnAfter);
        EXPECT_EQ(g.board.estado().Puntos[from].Color, 0);
        // No roll followed and nothing can be picked up.
        g.host.log.clear();
        c.side == kBlanca ? g.board.Cafe_MouseDown(0, 1) : g.board.Blanca_MouseDown(0, 1);
        EXPECT_THAT(g.host.Boxes(), ElementsAre(kStartNewGame));
    }
}

TEST(AdiosDragDrop, BearOffFromAFullPointKeepsItsOwnerAndFreesTheSlot) {
    Game g;
    g.programa.Sonido = true;
    Place(g.board, {{21, 3}, {0, -2}});
    Dice(g.board, kBlanca, 3, 5);
    const Ficha_Ref top = TopOf(g.board, 21);
    const float slot = g.board.Chip(top).Top;
    g.board.Levantar(21);
    g.board.Adios_DragDrop(1, top);
    EXPECT_EQ(g.board.estado().Puntos[21].Color, kBlanca);
    EXPECT_EQ(g.board.estado().Puntos[21].Y, slot);
    EXPECT_THAT(g.host.log, ElementsAre("sound Pop2.Wav"));
}

// ---- Passing the turn ---------------------------------------------------------------------

struct PassCase {
    const char* name;
    std::initializer_list<std::pair<int, int>> points;
    int whiteBar, brownBar;
    int16_t side, d1, d2;
    const char* box;  // the message shown
    bool beep;
};

TEST(MnuPasar, JudgesTheSideToMove) {
    const std::string refuse = "Dorvane :|You have to play the ";
    const PassCase cases[] = {
        {"white bar, both entries blocked", {{5, -2}, {4, -2}, {20, 1}}, 1, 0, kBlanca, 6, 5,
         "Dorvane|The player with the white chips passed|64", false},
        {"white bar, 6 open", {{5, -1}, {4, -2}, {20, 1}}, 1, 0, kBlanca, 6, 5, "6|64", true},
        {"white bar, 5 open", {{5, -2}, {20, 1}}, 1, 0, kBlanca, 6, 5, "5|64", true},
        {"brown bar, both blocked", {{20, 2}, {22, 2}, {3, -1}}, 0, 1, kCafe, 4, 2,
         "Dorvane|The player with brown chips passed|64", false},
        {"white lowest point 10, 6 open", {{10, 1}, {3, -2}}, 0, 0, kBlanca, 6, 2, " 6|64", true},
        {"white lowest 10, 6 blocked, 2 open", {{10, 1}, {16, -2}}, 0, 0, kBlanca, 6, 2, " 2|64", true},
        {"brown 12 and 20, all blocked", {{12, -1}, {20, -1}, {7, 2}, {9, 2}, {15, 2}, {17, 2}}, 0, 0, kCafe, 5,
         3, "Dorvane|The player with the brown chips passed|64", false},
        {"brown 12 and 20, 17 open", {{12, -1}, {20, -1}, {7, 2}, {9, 2}, {15, 2}}, 0, 0, kCafe, 5, 3, " 3|64",
         true},
        {"used die: only the other is tested", {{10, 1}, {15, -2}}, 0, 0, kBlanca, 0, 5,
         "Dorvane|The player with the white chips passed|64", false},
        // A higher point of the side is looked at, not only the lowest one.
        {"brown low chip stuck, higher chip free", {{2, -1}, {12, -1}}, 0, 0, kCafe, 6, 5, " 6|64", true},
        {"white home, chip outside blocked: no bear-off", {{20, 1}, {10, 1}, {16, -2}, {15, -2}}, 0, 0, kBlanca,
         6, 5, "Dorvane|The player with the white chips passed|64", false},
        // A bear-off the tray accepts is a use for the die.
        {"white all home: bearing off", {{20, 1}, {21, 1}, {5, -2}}, 0, 0, kBlanca, 6, 5, " 6|64", true},
        {"brown all home, exact small die", {{1, -1}, {4, -1}, {10, 2}}, 0, 0, kCafe, 6, 2, " 2|64", true},
    };
    for (const auto& c : cases) {
        Game g;
        Place(g.board, c.points, c.whiteBar, c.brownBar);
        Dice(g.board, c.side, c.d1, c.d2);
        g.host.QueueDice(3, 4);
        g.board.mnuPasar_Click();
        const std::string box = c.beep ? refuse + c.box : c.box;
        ASSERT_FALSE(g.host.Boxes().empty()) << c.name;
        EXPECT_EQ(g.host.Boxes().front(), box) << c.name;
        EXPECT_EQ(!g.host.log.empty() && g.host.log.front() == "beep", c.beep) << c.name;
        EXPECT_EQ(g.board.estado().Turno, c.beep ? c.side : -c.side) << c.name;
    }
}

TEST(MnuPasar, DoesNothingBetweenTurns) {
    Game g;
    g.board.mnuPasar_Click();
    EXPECT_TRUE(g.host.log.empty());
    EXPECT_EQ(g.board.estado().Turno, 0);
}

// ---- Pressing and dropping ------------------------------------------------------------------

TEST(Input, PressAnyChipOfAStackDragsTheTopOne) {
    Game g;
    Place(g.board, {{3, 3}, {20, -2}});
    Dice(g.board, kBlanca, 2, 6);
    const int16_t bottom = g.board.estado().LST[3][2], top = g.board.estado().LST[3].Top();
    auto drag = g.board.Blanca_MouseDown(bottom, 1);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->Index, top);
    EXPECT_EQ(g.board.estado().Origen, 3);
    g.board.Triangle_DragDrop(5, *drag);
    EXPECT_EQ(g.board.estado().LST[5].Top(), top);
    EXPECT_EQ(Count(g.board, 3), 2);
}

TEST(Input, ChipsOnTheBarEnterFirst) {
    Game g;
    Place(g.board, {{10, 2}, {20, -2}}, 2, 0);
    Dice(g.board, kBlanca, 3, 6);
    EXPECT_FALSE(g.board.Blanca_MouseDown(g.board.estado().LST[10].Top(), 1).has_value());
    EXPECT_FALSE(g.board.Blanca_MouseDown(g.board.estado().LST[kBarraBlanca][1], 1).has_value());
    EXPECT_THAT(g.host.log, ElementsAre("beep", "beep"));
    auto drag = g.board.Blanca_MouseDown(g.board.estado().LST[kBarraBlanca].Top(), 1);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(g.board.estado().Origen, kOrigenBarraBlanca);
    g.board.Triangle_DragDrop(2, *drag);
    EXPECT_EQ(Count(g.board, 2), 1);
    EXPECT_EQ(g.board.estado().LST[kBarraBlanca].Count(), 1);
}

TEST(Input, PressRefusals) {
    struct Case {
        const char* name;
        bool jugando;
        int16_t turno;
        bool brownChip;
        int16_t button;
        std::vector<std::string> log;
    } cases[] = {
        {"brown while white moves", true, kBlanca, true, 1, {"beep", "box " + kNotYourTurn}},
        {"before any game", false, 0, false, 1, {"beep", "box " + kStartNewGame}},
        {"right button", true, kBlanca, false, 2, {}},
    };
    for (const auto& c : cases) {
        Game g;
        Edit(g.board, [&](Estado& e) {
            e.Jugando = c.jugando;
            e.Turno = c.turno;
        });
        auto drag = c.brownChip ? g.board.Cafe_MouseDown(6, c.button) : g.board.Blanca_MouseDown(6, c.button);
        EXPECT_FALSE(drag.has_value()) << c.name;
        EXPECT_EQ(g.host.log, c.log) << c.name;
    }
}

TEST(Input, DropsOnPointsAndChips) {
    struct Case {
        const char* name;
        int16_t side, d1, d2;
        int from;
        bool onChip;     // drop on the top chip of `to` instead of the point
        int to;
        std::vector<std::string> boxes;
        int countAtTo;   // signed, afterwards
    } cases[] = {
        {"backwards on a point", kBlanca, 4, 1, 7, false, 3, {kBackwards}, 1},
        {"backwards on an own chip", kBlanca, 4, 1, 7, true, 3, {kBackwards}, 1},
        {"forward on an own chip", kBlanca, 4, 1, 3, true, 7, {}, 2},
        {"brown hits a lone white chip", kCafe, 3, 1, 13, true, 10, {}, -1},
        {"brown on one of two white chips", kCafe, 2, 1, 13, true, 11, {kOccupied}, 2},
    };
    for (const auto& c : cases) {
        Game g;
        Place(g.board, {{3, 1}, {7, 1}, {10, 1}, {11, 2}, {13, -2}});
        Dice(g.board, c.side, c.d1, c.d2);
        const Ficha_Ref top = TopOf(g.board, c.from);
        auto drag = c.side == kBlanca ? g.board.Blanca_MouseDown(top.Index, 1) : g.board.Cafe_MouseDown(top.Index, 1);
        ASSERT_TRUE(drag.has_value()) << c.name;
        if (c.onChip) {
            const Ficha_Ref target = TopOf(g.board, c.to);
            target.arreglo == Arreglo::Blanca ? g.board.Blanca_DragDrop(target.Index, *drag)
                                              : g.board.Cafe_DragDrop(target.Index, *drag);
        } else {
            g.board.Triangle_DragDrop(static_cast<int16_t>(c.to), *drag);
        }
        EXPECT_EQ(g.host.Boxes(), c.boxes) << c.name;
        EXPECT_EQ(Count(g.board, c.to), c.countAtTo) << c.name;
        EXPECT_EQ(CheckInvariants(g.board), "") << c.name;
    }
}

TEST(Input, DropOnAChipOnTheBarChangesNothing) {
    Game g;
    Place(g.board, {{1, 1}, {22, -2}}, 0, 1);  // a brown chip waits on its bar, "at point 23"
    Dice(g.board, kBlanca, 1, 3);
    auto drag = g.board.Blanca_MouseDown(g.board.estado().LST[1].Top(), 1);
    ASSERT_TRUE(drag.has_value());
    g.board.Cafe_DragDrop(g.board.estado().LST[kBarraCafe].Top(), *drag);
    EXPECT_EQ(Count(g.board, 1), 1);
    EXPECT_EQ(g.board.estado().LST[kBarraCafe].Count(), 1);
    EXPECT_TRUE(g.host.log.empty());
}

// A drag belongs to the turn its press was made in: whatever ends that turn (a
// new game, an accepted pass, the last die played) leaves the held chip where
// it stands, and its drop, whenever it comes, does nothing.
TEST(Input, ADragEndsWithItsTurn) {
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;          // the position; white to move
        int pressOn;                               // the point whose chip is held
        std::function<void(Game&)> between;        // what ends the turn meanwhile
        int dropOn;                                // where the held chip is let go
    } cases[] = {
        {"a new game",
         [](Game& g) {
             g.board.mnuNew_Click();  // white begins
             Dice(g.board, kBlanca, 3, 4);
         },
         11,
         [](Game& g) {
             g.host.QueueDice(2, 2);
             g.board.mnuNew_Click();
         },
         2},
        {"an accepted pass",
         [](Game& g) {
             Place(g.board, {{10, 2}, {16, -2}, {15, -2}, {12, -3}});
             Dice(g.board, kBlanca, 6, 5);
         },
         10,
         [](Game& g) {
             g.host.QueueDice(1, 3);
             g.board.mnuPasar_Click();
             ASSERT_EQ(g.board.estado().Turno, kCafe);
         },
         11},
        {"the last die played",
         [](Game& g) {
             Place(g.board, {{0, 2}, {8, 1}, {20, -2}});
             Dice(g.board, kBlanca, 1, 2);
         },
         8,
         [](Game& g) {
             g.host.QueueDice(3, 4);
             Drag(g.board, 0, 1);
             Drag(g.board, 0, 2);
             ASSERT_EQ(g.board.estado().Turno, kCafe);
         },
         3},
    };
    for (const auto& c : cases) {
        Game g;
        c.setUp(g);
        auto drag = g.board.Blanca_MouseDown(g.board.estado().LST[c.pressOn].Top(), 1);
        ASSERT_TRUE(drag.has_value()) << c.name;
        EXPECT_TRUE(g.board.ArrastreVigente(*drag)) << c.name;
        c.between(g);
        EXPECT_FALSE(g.board.ArrastreVigente(*drag)) << c.name;
        const Estado antes = g.board.estado();
        const size_t entradas = g.host.log.size();
        const Pila& destino = g.board.estado().LST[c.dropOn];
        g.board.Triangle_DragDrop(static_cast<int16_t>(c.dropOn), *drag);
        g.board.Blanca_DragDrop(destino.Empty() ? 0 : destino.Top(), *drag);
        g.board.Adios_DragDrop(1, *drag);
        EXPECT_TRUE(g.board.estado() == antes) << c.name << ": the stale drop changed the game";
        EXPECT_EQ(g.host.log.size(), entradas) << c.name << ": a stale drop asks nothing";
        EXPECT_EQ(CheckInvariants(g.board), "") << c.name;
    }
}

TEST(Input, GetNumber) {
    Game g;
    struct Case {
        float left, top;
        int16_t point;
    } cases[] = {{5100, 5355, 17}, {5100, 300, 6}, {960, 300, 0}, {8100, 5355, 12},
                 {255, 2257.5f, 0}, {330, 3360, 23}, {3960, 2925, 5}, {3960, 2926, 18}};
    for (auto c : cases) {
        Imagen chip;
        chip.Left = c.left;
        chip.Top = c.top;
        EXPECT_EQ(g.board.GetNumber(chip), c.point) << c.left << "," << c.top;
    }
}

// ---- A new game chosen while a roll waits ----------------------------------------------------

TEST(NewGameDuringARoll, TheOldTurnStopsAndTheNewGameStartsCleanly) {
    Game g;
    Place(g.board, {{0, 2}, {23, -2}});
    Dice(g.board, kBlanca, 1, 2);
    int yieldsSeen = 0;
    g.host.onYield = [&] {
        if (++yieldsSeen == 2) g.board.mnuNew_Click();  // while die 1 of brown's roll shows
    };
    g.host.randoms = {FakeHost::Face(5), FakeHost::Face(3), FakeHost::Face(4)};
    Drag(g.board, 0, 1);
    Drag(g.board, 0, 2);  // the last die: brown's roll begins, and the new game interrupts it
    g.host.Correr();
    EXPECT_EQ(g.host.startingPlayerShown, 1);
    EXPECT_EQ(CheckInvariants(g.board), "");
    EXPECT_EQ(Count(g.board, 18), 5);  // the starting position
    EXPECT_EQ(g.board.estado().Turno, kBlanca);
    EXPECT_TRUE(g.board.estado().Jugando);
    // The old roll threw only its first die; the new game threw both of its own.
    EXPECT_EQ(g.board.estado().Valor_Dado1, 3);
    EXPECT_EQ(g.board.estado().Valor_Dado2, 4);
    EXPECT_TRUE(g.host.randoms.empty());
}

TEST(NewGameDuringARoll, AnExitStopsTheRoll) {
    Game g;
    Edit(g.board, [](Estado& e) { e.Turno = kCafe; });
    g.host.onYield = [&] { g.board.Abandonar(); };
    g.board.Tirar_Dados();
    g.host.Correr();
    EXPECT_FALSE(g.board.estado().Jugando);
    EXPECT_FALSE(g.board.estado().Dado[0].Visible);
    EXPECT_EQ(g.host.yields, 1);
    g.board.mnuNew_Click();  // nothing starts any more
    EXPECT_EQ(g.host.startingPlayerShown, 0);
}

// ---- Undo ----------------------------------------------------------------------------------------

// White hits with its first move and ends its turn with the second; brown has
// rolled but not moved. Each Undo takes back one of white's moves, brown's roll
// first of all, and the hit chip comes back from the bar.
TEST(Deshacer, OneMovePerPressBackToTheStartOfTheTurn) {
    Game g;
    Place(g.board, {{0, 2}, {3, -1}, {10, -2}, {20, 2}});
    Dice(g.board, kBlanca, 3, 5);
    g.host.QueueDice(2, 4);  // brown's roll
    EXPECT_FALSE(g.board.PuedeDeshacer());  // nothing moved yet

    const Estado antes1 = g.board.estado();
    Drag(g.board, 0, 3);
    ASSERT_EQ(Count(g.board, kBarraCafe), -1);  // the hit
    const Estado antes2 = g.board.estado();
    Drag(g.board, 0, 5);
    ASSERT_EQ(g.board.estado().Turno, kCafe);  // the last die ended white's turn
    ASSERT_TRUE(g.board.estado().Jugando);

    ASSERT_TRUE(g.board.PuedeDeshacer());
    g.board.mnuDeshacer_Click();
    EXPECT_EQ(Diferencias(g.board.estado(), antes2), "");
    EXPECT_EQ(g.board.estado().Turno, kBlanca);
    EXPECT_EQ(g.board.estado().Valor_Dado2, 5);

    ASSERT_TRUE(g.board.PuedeDeshacer());
    g.board.mnuDeshacer_Click();
    EXPECT_EQ(Diferencias(g.board.estado(), antes1), "");
    EXPECT_TRUE(g.board.estado().LST[kBarraCafe].Empty());
    EXPECT_EQ(Count(g.board, 3), -1);
    EXPECT_EQ(CheckInvariants(g.board), "");

    // The start of the turn: nothing further back is taken.
    EXPECT_FALSE(g.board.PuedeDeshacer());
    g.board.mnuDeshacer_Click();
    EXPECT_TRUE(g.board.estado() == antes1);

    // The game goes on from there as if the moves had never been made.
    Drag(g.board, 0, 5);
    EXPECT_EQ(Count(g.board, 5), 1);
    EXPECT_EQ(Count(g.board, 3), -1);
    EXPECT_THAT(g.host.Boxes(), IsEmpty());
}

// Between two people, the most recent move is whoever moved last: once brown
// has moved, Undo takes back brown's move and no longer reaches white's turn.
// A pass by brown is a reply, not a move: Undo takes it back with white's move.
TEST(Deshacer, BetweenTwoPlayersTheLastMoverIsTakenBack) {
    for (const bool brownPasses : {false, true}) {
        SCOPED_TRACE(brownPasses ? "brown passes" : "brown moves");
        Game g;
        // With 6 and 6 brown is shut out of white's home board when it passes.
        Place(g.board, {{0, 1}, {10, -1}, {18, 2}, {17, 2}, {16, 2}, {15, 2}, {14, 2}, {13, 2}},
              0, brownPasses ? 1 : 0);
        Dice(g.board, kBlanca, 1, 0);
        const Estado antesBlanca = g.board.estado();
        if (brownPasses) g.host.QueueDice(6, 6);
        else g.host.QueueDice(2, 1);
        g.host.QueueDice(4, 3);  // white's next roll, after brown's pass
        Drag(g.board, 0, 1);
        ASSERT_EQ(g.board.estado().Turno, kCafe);
        if (brownPasses) {
            g.board.mnuPasar_Click();
            ASSERT_EQ(g.board.estado().Turno, kBlanca);
            ASSERT_EQ(g.board.estado().Valor_Dado1, 4);
            ASSERT_TRUE(g.board.PuedeDeshacer());
            g.board.mnuDeshacer_Click();
            EXPECT_EQ(Diferencias(g.board.estado(), antesBlanca), "");
        } else {
            const Estado antesCafe = g.board.estado();
            Drag(g.board, 10, 8);
            ASSERT_TRUE(g.board.PuedeDeshacer());
            g.board.mnuDeshacer_Click();
            EXPECT_EQ(Diferencias(g.board.estado(), antesCafe), "");
        }
        EXPECT_FALSE(g.board.PuedeDeshacer());
    }
}

// Undo is refused whenever no person may move: before the first game, while the
// dice roll, after the game is won, and after a new game.
TEST(Deshacer, IsRefusedWhenNoPersonMayMove) {
    Game g;
    EXPECT_FALSE(g.board.PuedeDeshacer());  // before the first game

    // While the dice roll, at every yield of the roll the last move set off.
    Place(g.board, {{0, 1}, {10, -2}});
    Dice(g.board, kBlanca, 1, 0);
    int yields = 0, offered = 0;
    g.host.onYield = [&] {
        ++yields;
        if (g.board.PuedeDeshacer()) ++offered;
        const Estado ahora = g.board.estado();
        g.board.mnuDeshacer_Click();
        if (!(g.board.estado() == ahora)) ++offered;
    };
    Drag(g.board, 0, 1);
    g.host.Correr();
    g.host.onYield = nullptr;
    EXPECT_EQ(yields, 4);
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(g.board.PuedeDeshacer());  // once the roll is over

    // After the win.
    Place(g.board, {{23, 1}, {10, -2}});
    Dice(g.board, kBlanca, 1, 0);
    g.board.Levantar(23);
    g.board.Adios_DragDrop(1, TopOf(g.board, 23));
    ASSERT_FALSE(g.board.estado().Jugando);
    EXPECT_FALSE(g.board.PuedeDeshacer());

    // A new game takes nothing of the old one along.
    Place(g.board, {{0, 1}, {10, -2}});
    Dice(g.board, kBlanca, 1, 0);
    Drag(g.board, 0, 1);
    ASSERT_TRUE(g.board.PuedeDeshacer());
    g.board.mnuNew_Click();
    EXPECT_FALSE(g.board.PuedeDeshacer());
}

// A refused drop is no move: there is nothing to take back, and a press alone
// moves nothing either.
TEST(Deshacer, RefusedDropsAndPressesLeaveNothingToTakeBack) {
    Game g;
    Place(g.board, {{5, 2}, {8, -2}, {20, -1}});
    Dice(g.board, kBlanca, 3, 4);
    Drag(g.board, 5, 8);  // blocked
    Drag(g.board, 5, 2);  // backwards
    Drag(g.board, 5, 10);  // no die shows 5
    ASSERT_TRUE(g.board.Blanca_MouseDown(TopOf(g.board, 5).Index, 1).has_value());
    EXPECT_FALSE(g.board.PuedeDeshacer());
    // The move after them goes back to the state before its own press.
    const Estado antes = g.board.estado();
    Drag(g.board, 5, 9);
    g.board.mnuDeshacer_Click();
    EXPECT_EQ(Diferencias(g.board.estado(), antes), "");
}

// ---- What the statistics are told --------------------------------------------------------------

// Each roll whose two dice were shown is reported once, for the side it gives the
// turn to; a roll cut short by a new game is not. Each win is reported once.
TEST(Recuento, CompleteRollsAndWinsAreReportedOnce) {
    Game g;
    Place(g.board, {{0, 1}, {10, -2}});
    Dice(g.board, kBlanca, 1, 0);
    g.host.QueueDice(2, 4);
    Drag(g.board, 0, 1);  // ends white's turn: brown's roll
    EXPECT_THAT(g.host.rolls, ElementsAre(std::array<int16_t, 3>{kCafe, 2, 4}));

    // A new game asked for while the dice roll: only the new game's roll counts.
    g.host.rolls.clear();
    g.host.randoms = {FakeHost::Face(6), FakeHost::Face(3), FakeHost::Face(1)};
    bool nueva = false;
    g.host.yields = 0;
    g.host.onYield = [&] {
        if (g.host.yields == 2 && !nueva) {  // the first die of the old roll is drawn
            nueva = true;
            g.board.mnuNew_Click();
        }
    };
    g.board.Tirar_Dados();
    g.host.Correr();
    g.host.onYield = nullptr;
    ASSERT_TRUE(nueva);
    EXPECT_THAT(g.host.rolls, ElementsAre(std::array<int16_t, 3>{kBlanca, 3, 1}));

    Place(g.board, {{23, 1}, {10, -2}});
    Dice(g.board, kBlanca, 1, 0);
    g.board.Levantar(23);
    g.board.Adios_DragDrop(1, TopOf(g.board, 23));
    EXPECT_THAT(g.host.wins, ElementsAre(kBlanca));
}

// ---- A whole two-player game, driven like people would -----------------------------------------

// Two players who press random chips of theirs and drop them on random points,
// chips and trays, and pass now and then. Whatever they do, the board stays sound
// and the game eventually ends.
TEST(TwoPlayerGame, InvariantsHoldAfterEveryAction) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Game g;
        g.host.Seed(seed);
        std::mt19937 rng(seed * 7919u);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        g.board.mnuNew_Click();
        int actions = 0;
        while (g.board.estado().Jugando && actions < 200000) {
            ++actions;
            const int16_t side = g.board.estado().Turno;
            const Arreglo mine = side == kBlanca ? Arreglo::Blanca : Arreglo::Cafe;
            const int choice = pick(20);
            if (choice == 0) {
                g.board.mnuPasar_Click();
            } else {
                const int16_t chip = static_cast<int16_t>(pick(15));
                auto drag = mine == Arreglo::Blanca ? g.board.Blanca_MouseDown(chip, 1) : g.board.Cafe_MouseDown(chip, 1);
                if (drag) {
                    const int where = pick(10);
                    if (where == 0) {
                        g.board.Adios_DragDrop(static_cast<int16_t>(pick(2)), *drag);
                    } else if (where < 4) {
                        const int16_t on = static_cast<int16_t>(pick(15));
                        if (!g.board.Chip({mine, on}).Enabled) continue;
                        pick(2) ? g.board.Blanca_DragDrop(on, *drag) : g.board.Cafe_DragDrop(on, *drag);
                    } else {
                        // Mostly a point a die away, as a person aims.
                        const int dist = 1 + pick(6);
                        const int o = g.board.estado().Origen == kOrigenBarraBlanca ? -1 : g.board.estado().Origen;
                        const int target = o + side * dist;
                        g.board.Triangle_DragDrop(static_cast<int16_t>(target >= 0 && target < 24 ? target : pick(24)),
                                                  *drag);
                    }
                }
            }
            const std::string broken = CheckInvariants(g.board);
            ASSERT_EQ(broken, "") << "seed " << seed << " action " << actions;
            if (g.board.estado().Jugando) {
                ASSERT_TRUE(g.board.estado().Dado[0].Visible || g.board.estado().Dado[1].Visible);
                ASSERT_TRUE(g.board.estado().Turno == kBlanca || g.board.estado().Turno == kCafe);
            }
        }
        EXPECT_FALSE(g.board.estado().Jugando) << "seed " << seed << " did not finish";
        EXPECT_TRUE(g.board.estado().LST[kFueraBlanca].Count() == 15 || g.board.estado().LST[kFueraCafe].Count() == 15);
    }
}


// ---- Where a dragged chip may go ---------------------------------------------------------

// Gives `to` the very position of `from`: the game's state and the program-wide
// values.
void CopyPosition(const Game& from, Game& to) {
    to.programa = from.programa;
    to.board.SetEstado(from.board.estado());
    to.host.log.clear();
}

// The location a drag from `origen` empties by one chip.
int LocationOf(int16_t origen, Arreglo a) {
    if (origen == kOrigenBarraBlanca) return kBarraBlanca;
    if (origen == kOrigenBarraCafe && a == Arreglo::Cafe) return kBarraCafe;
    return origen;
}

// Every drop a person could make with `drag` (already pressed on `pos`), each
// run on its own copy of the position; the places where the chip left its stack.
struct Accepted {
    Destinos places;
    std::vector<std::string> chipDrops;  // chip drops that disagree with their point
};
Accepted RunEveryDrop(const Game& pos, Game& scratch, Ficha_Ref drag, const Destinos& shown) {
    Accepted out;
    // One press replayed on fresh copies of the position: a drop that ends the
    // turn moves the scratch board's turn on, which a copied position does not
    // undo, so the drag carries no turn of its own here.
    drag.vuelta = Ficha_Ref::kSinPrensa;
    const int from = LocationOf(pos.board.estado().Origen, drag.arreglo);
    const int before = pos.board.estado().LST[from].Count();
    auto left = [&] { return scratch.board.estado().LST[from].Count() == before - 1; };
    for (int16_t i = 0; i < 24; ++i) {
        CopyPosition(pos, scratch);
        scratch.board.Triangle_DragDrop(i, drag);
        out.places.puntos[i] = left();
    }
    for (int16_t t = 0; t < 2; ++t) {
        CopyPosition(pos, scratch);
        scratch.board.Adios_DragDrop(t, drag);
        out.places.bandejas[t] = left();
    }
    // A drop on a chip is a drop on its point; chips on a bar or a tray take none.
    for (Arreglo on : {Arreglo::Blanca, Arreglo::Cafe}) {
        for (int16_t k = 0; k < 15; ++k) {
            const Imagen& chip = pos.board.Chip({on, k});
            if (!chip.Enabled) continue;  // the window hands no drop to a borne-off chip
            const bool onBar = pos.board.estado().LST[on == Arreglo::Blanca ? kBarraBlanca : kBarraCafe].Contains(k);
            const bool expected = !onBar && shown.puntos[pos.board.GetNumber(chip)];
            CopyPosition(pos, scratch);
            on == Arreglo::Blanca ? scratch.board.Blanca_DragDrop(k, drag) : scratch.board.Cafe_DragDrop(k, drag);
            if (left() != expected)
                out.chipDrops.push_back(std::string(on == Arreglo::Blanca ? "white" : "brown") + " chip " +
                                        std::to_string(k) + (expected ? " refused" : " accepted"));
        }
    }
    return out;
}

std::string Describe(const Destinos& d) {
    std::string s;
    for (int i = 0; i < 24; ++i)
        if (d.puntos[i]) s += std::to_string(i) + " ";
    for (int t = 0; t < 2; ++t)
        if (d.bandejas[t]) s += "tray" + std::to_string(t) + " ";
    return s.empty() ? "(none)" : s;
}

TEST(Destinos, ShownTargetsAreExactlyTheDropsAcceptedInSelfPlay) {
    // Two people play whole games, each move picked at random among the shown
    // targets. In every position with dice to play, every chip is pressed; each
    // drag that starts is dropped on every point, tray and chip.
    constexpr int kPositions = 10000;
    Game scratch;
    int positions = 0, drags = 0, games = 0;
    std::map<int, int> targetsSeen;  // how many targets a drag had, to show the sample is varied
    int bearOffs = 0;
    std::mt19937 rng(4242);
    while (positions < kPositions) {
        Game g;
        g.host.Seed(static_cast<unsigned>(++games));
        g.board.mnuNew_Click();
        for (int actions = 0; g.board.estado().Jugando && actions < 2000 && positions < kPositions; ++actions) {
            ++positions;
            const int16_t side = g.board.estado().Turno;
            const Arreglo mine = side == kBlanca ? Arreglo::Blanca : Arreglo::Cafe;
            std::vector<std::pair<Ficha_Ref, Destinos>> moves;
            std::map<std::pair<int, int>, Destinos> checked;  // a drag by its origin and chip
            for (int16_t k = 0; k < 15; ++k) {
                CopyPosition(g, scratch);
                auto drag = mine == Arreglo::Blanca ? scratch.board.Blanca_MouseDown(k, 1)
                                                    : scratch.board.Cafe_MouseDown(k, 1);
                if (!drag) continue;
                ++drags;
                const Destinos shown = scratch.board.DestinosDe(*drag);
                const auto key = std::make_pair(int{scratch.board.estado().Origen}, int{drag->Index});
                if (auto it = checked.find(key); it != checked.end()) {
                    ASSERT_EQ(it->second, shown);  // the same drag shows the same targets
                    continue;
                }
                checked.emplace(key, shown);
                Game pressed;  // the position just after the press, as the drop finds it
                CopyPosition(scratch, pressed);
                const Accepted acc = RunEveryDrop(pressed, scratch, *drag, shown);
                ASSERT_EQ(Describe(acc.places), Describe(shown))
                    << "game " << games << " action " << actions << " chip " << k << " from " << key.first;
                ASSERT_THAT(acc.chipDrops, IsEmpty()) << "game " << games << " action " << actions;
                int n = 0;
                for (bool b : shown.puntos) n += b;
                for (bool b : shown.bandejas) n += b;
                ++targetsSeen[n];
                bearOffs += shown.bandejas[0] || shown.bandejas[1];
                if (!shown.Ninguno()) moves.emplace_back(*drag, shown);
            }
            if (moves.empty()) {
                g.board.mnuPasar_Click();
                continue;
            }
            // Play one of them on the real board.
            const auto& [drag, shown] = moves[rng() % moves.size()];
            std::vector<int> targets;
            for (int i = 0; i < 24; ++i)
                if (shown.puntos[i]) targets.push_back(i);
            for (int t = 0; t < 2; ++t)
                if (shown.bandejas[t]) targets.push_back(100 + t);
            auto again = mine == Arreglo::Blanca ? g.board.Blanca_MouseDown(drag.Index, 1)
                                                 : g.board.Cafe_MouseDown(drag.Index, 1);
            ASSERT_TRUE(again.has_value());
            const int target = targets[rng() % targets.size()];
            if (target >= 100)
                g.board.Adios_DragDrop(static_cast<int16_t>(target - 100), *again);
            else
                g.board.Triangle_DragDrop(static_cast<int16_t>(target), *again);
            ASSERT_EQ(CheckInvariants(g.board), "");
        }
    }
    EXPECT_GE(positions, kPositions);
    EXPECT_GT(games, 10);
    EXPECT_GT(drags, 3 * kPositions);
    // Drags with no target, one and two all occur, and bear-offs.
    EXPECT_GT(targetsSeen[0], 100);
    EXPECT_GT(targetsSeen[1], 100);
    EXPECT_GT(targetsSeen[2], 100);
    EXPECT_GT(bearOffs, 100);
}

TEST(Destinos, ATableOfDrags) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> points;
        int whiteBar, brownBar;
        int16_t side, d1, d2;
        int from;  // location pressed
        std::string shown;
    } cases[] = {
        // From the starting position: 6 and 1 from point 0, but 5 is brown's block.
        {"opening 6-1 from 0", {{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, 0, 0,
         kBlanca, 6, 1, 0, "1 6 "},
        {"opening 5-2 from 0: 5 is brown's", {{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}},
         0, 0, kBlanca, 5, 2, 0, "2 "},
        // Backwards is never shown, a blocked point neither, a blot is.
        {"white from 10 with 2-4", {{10, 1}, {8, 1}, {12, -2}, {14, -1}}, 0, 0, kBlanca, 2, 4, 10, "14 "},
        // Brown enters from its bar only at 24 - d, over the white blot.
        {"brown enters with 3-5", {{21, 1}, {19, 2}, {5, -1}}, 0, 1, kCafe, 3, 5, kBarraCafe, "21 "},
        // All home: the exact die and the higher die from the furthest chip.
        {"white bears off 6-2 from 20", {{20, 1}, {22, 1}}, 0, 0, kBlanca, 6, 2, 20, "22 tray1 "},
        {"white bears off 6-2 from 22", {{20, 1}, {22, 1}}, 0, 0, kBlanca, 6, 2, 22, "tray1 "},
        {"white 6-3 from 22: a chip stands further back", {{20, 1}, {22, 1}}, 0, 0, kBlanca, 6, 3, 22, "(none)"},
        {"white 6-3 from 20", {{20, 1}, {22, 1}}, 0, 0, kBlanca, 6, 3, 20, "23 tray1 "},
        {"brown bears off 1-1 from 0", {{0, -2}}, 0, 0, kCafe, 1, 1, 0, "tray0 "},
    };
    for (const auto& c : cases) {
        Game g;
        Place(g.board, c.points, c.whiteBar, c.brownBar);
        Dice(g.board, c.side, c.d1, c.d2);
        const Ficha_Ref top = TopOf(g.board, c.from);
        auto drag = top.arreglo == Arreglo::Blanca ? g.board.Blanca_MouseDown(top.Index, 1)
                                                   : g.board.Cafe_MouseDown(top.Index, 1);
        ASSERT_TRUE(drag.has_value()) << c.name;
        EXPECT_EQ(Describe(g.board.DestinosDe(*drag)), c.shown) << c.name;
    }
}

// ---- The standard move rule ---------------------------------------------------------------

// Positions where the standard rule takes a target away: both rules are asked,
// through the same press and drop a person makes. Under the standard rule the
// drop on the target taken away is refused silently and changes nothing; under
// the board's own rule it is played.
TEST(ReglaEstandar, TakesAwayTargetsAndRefusesTheirDrops) {
    constexpr int kBandejaBlanca = 101;  // a drop on white's tray
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> points;
        int whiteBar;
        int16_t d1, d2;
        int from;  // location pressed (white moves)
        std::string libre, estandar;
        int drop;  // the target taken away
    } cases[] = {
        // The 5 from 17 leaves the 6 without a move; the 6 from 17 lets the 5 follow from 12.
        {"both dice when both can be played", {{12, 1}, {17, 1}, {23, 13}, {18, -2}, {16, -2}, {10, -2}, {6, -2}}, 0,
         6, 5, 17, "22 23 ", "23 ", 22},
        // Either die alone, never both: the larger one.
        {"the larger die when only one can be", {{10, 1}, {23, 14}, {13, -2}, {1, -13}}, 0, 1, 2, 10, "11 12 ",
         "12 ", 11},
        // Entering with the 5 leaves the 6 without a move.
        {"an entry that leaves a die unplayed", {{12, 1}, {23, 13}, {10, -2}, {18, -2}}, 1, 6, 5, kBarraBlanca,
         "4 5 ", "5 ", 4},
        // Bearing off with the 6 leaves the 1 blocked; the 1 first, then the 6,
        // plays both and ends in the same position: it is the same play.
        {"a bear-off that ends where both dice end", {{18, 1}, {20, 1}, {21, -2}}, 0, 6, 1, 18, "19 tray1 ",
         "19 tray1 ", kBandejaBlanca},
    };
    for (const auto& c : cases) {
        for (const bool estandar : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (estandar ? ", standard rule" : ", free rule"));
            Game g;
            g.programa.Estandar = estandar;
            Place(g.board, c.points, c.whiteBar);
            Dice(g.board, kBlanca, c.d1, c.d2);
            const Ficha_Ref top = TopOf(g.board, c.from);
            auto drag = g.board.Blanca_MouseDown(top.Index, 1);
            ASSERT_TRUE(drag.has_value());
            EXPECT_EQ(Describe(g.board.DestinosDe(*drag)), estandar ? c.estandar : c.libre);
            const Estado antes = g.board.estado();
            const bool refusa = estandar && c.estandar != c.libre;
            if (c.drop == kBandejaBlanca) {
                EXPECT_EQ(g.board.DadoParaSacar(static_cast<int16_t>(c.from), 1) != 0, !refusa);
                g.board.Adios_DragDrop(1, *drag);
            } else {
                EXPECT_EQ(g.board.JuzgarDrop(static_cast<int16_t>(c.drop), *drag).rechazo,
                          refusa ? Rechazo::Estandar : Rechazo::Ninguno);
                g.board.Triangle_DragDrop(static_cast<int16_t>(c.drop), *drag);
            }
            EXPECT_EQ(g.board.estado().LST == antes.LST, refusa);
            EXPECT_THAT(g.host.Boxes(), IsEmpty());
            EXPECT_EQ(CheckInvariants(g.board), "");
        }
    }
}

// The Pass command under the standard rule: refused exactly when a step is
// left, naming the die that rule has the side play.
TEST(ReglaEstandar, PassNamesTheDieTheRuleRequires) {
    const std::string refuse = "Dorvane :|You have to play the ";
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> points;
        int whiteBar;
        int16_t d1, d2;
        std::string libre, estandar;  // the box shown
    } cases[] = {
        // The board's own rule names the 5 (17 to 22), which the standard rule forbids.
        {"both dice", {{12, 1}, {17, 1}, {23, 13}, {18, -2}, {16, -2}, {10, -2}, {6, -2}}, 0, 6, 5, refuse + " 5|64",
         refuse + " 6|64"},
        {"an entry", {{12, 1}, {23, 13}, {10, -2}, {18, -2}}, 1, 6, 5, refuse + "6|64", refuse + "6|64"},
        {"the smaller die alone", {{10, 1}, {23, 14}, {13, -2}, {12, -2}, {1, -11}}, 0, 1, 2, refuse + " 1|64",
         refuse + " 1|64"},
        {"no move at all", {{5, -2}, {4, -2}, {20, 1}}, 1, 6, 5, "Dorvane|The player with the white chips passed|64",
         "Dorvane|The player with the white chips passed|64"},
    };
    for (const auto& c : cases) {
        for (const bool estandar : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (estandar ? ", standard rule" : ", free rule"));
            Game g;
            g.programa.Estandar = estandar;
            Place(g.board, c.points, c.whiteBar);
            Dice(g.board, kBlanca, c.d1, c.d2);
            g.host.QueueDice(3, 4);
            EXPECT_EQ(g.board.Obligado().dado == 0, c.libre.rfind("Dorvane|", 0) == 0);
            g.board.mnuPasar_Click();
            ASSERT_FALSE(g.host.Boxes().empty());
            EXPECT_EQ(g.host.Boxes().front(), estandar ? c.estandar : c.libre);
        }
    }
}

// Whole games between two people under the standard rule, each move picked at
// random among the lit targets: every turn ends where that rule allows.
TEST(ReglaEstandar, EveryTurnPlayedThroughTheTargetsIsAllowed) {
    std::mt19937 rng(2112);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> permitidos;
    int turnos = 0;
    for (int partida = 0; partida < 60; ++partida) {
        Game g;
        g.programa.Estandar = true;
        g.host.Seed(static_cast<unsigned>(partida));
        g.board.mnuNew_Click();
        Posicion inicio = Posicion::De(g.board.estado());
        Dados dados = Dados::De(g.board.estado());
        int16_t lado = g.board.estado().Turno;
        for (int accion = 0; accion < 3000 && g.board.estado().Jugando; ++accion) {
            const Estado& e = g.board.estado();
            // Every chip of the side that may be pressed, each with its targets.
            std::vector<std::pair<int, int>> jugadas;  // (location pressed, target: 0..23, or 100 + tray)
            const bool blanca = e.Turno == kBlanca;
            const int barra = blanca ? kBarraBlanca : kBarraCafe;
            std::vector<int> origenes;
            if (!e.LST[barra].Empty()) {
                origenes.push_back(barra);
            } else {
                for (int i = 0; i < 24; ++i)
                    if (!e.LST[i].Empty() && e.Puntos[i].Color == e.Turno) origenes.push_back(i);
            }
            const Estado nodo = e;
            auto presionar = [&](int o) {
                g.board.SetEstado(nodo);
                const Ficha_Ref top = TopOf(g.board, o);
                return blanca ? g.board.Blanca_MouseDown(top.Index, 1) : g.board.Cafe_MouseDown(top.Index, 1);
            };
            for (int o : origenes) {
                auto drag = presionar(o);
                if (!drag) continue;
                const Destinos d = g.board.DestinosDe(*drag);
                for (int i = 0; i < 24; ++i)
                    if (d.puntos[static_cast<size_t>(i)]) jugadas.push_back({o, i});
                for (int t = 0; t < 2; ++t)
                    if (d.bandejas[static_cast<size_t>(t)]) jugadas.push_back({o, 100 + t});
            }
            g.board.SetEstado(nodo);
            g.host.QueueDice(1 + static_cast<int>(rng() % 6), 1 + static_cast<int>(rng() % 6));
            if (jugadas.empty()) {
                EXPECT_EQ(g.board.Obligado().dado, 0);
                g.board.mnuPasar_Click();
            } else {
                const auto [origen, destino] = jugadas[rng() % jugadas.size()];
                auto drag = presionar(origen);
                ASSERT_TRUE(drag.has_value());
                if (destino >= 100)
                    g.board.Adios_DragDrop(static_cast<int16_t>(destino - 100), *drag);
                else
                    g.board.Triangle_DragDrop(static_cast<int16_t>(destino), *drag);
                ASSERT_FALSE(g.board.estado().LST == nodo.LST) << "a lit target refused the drop";
            }
            if (g.board.estado().Turno != lado || !g.board.estado().Jugando) {
                // The turn is over: where it ended must be an end the rule allows.
                const Posicion fin = Posicion::De(g.board.estado());
                gen.Generar(inicio, dados, lado, permitidos, Regla::Estandar);
                EXPECT_TRUE(std::any_of(permitidos.begin(), permitidos.end(),
                                        [&](const TurnoCompleto& t) { return t.final == fin; }))
                    << "game " << partida << " action " << accion;
                ++turnos;
                inicio = fin;
                dados = Dados::De(g.board.estado());
                lado = g.board.estado().Turno;
            }
        }
    }
    EXPECT_GT(turnos, 3000);
}

// ---- What the window shows beside the board -----------------------------------------------

TEST(Pips, CountEveryChipStillToTravel) {
    Game g;
    EXPECT_EQ(g.board.Pips(kBlanca), 167);  // the starting position
    EXPECT_EQ(g.board.Pips(kCafe), 167);
    Place(g.board, {{23, 2}, {18, 1}, {0, -1}, {5, -3}}, 1, 2);
    EXPECT_EQ(g.board.Pips(kBlanca), 2 * 1 + 6 + 25);
    EXPECT_EQ(g.board.Pips(kCafe), 1 + 3 * 6 + 2 * 25);
    Place(g.board, {});  // everything borne off
    EXPECT_EQ(g.board.Pips(kBlanca), 0);
}

// The computer's side of a turn in these tests: brown moves from `from` by die 1.
struct ScriptedComputer : ComputerTurn {
    Board* board = nullptr;
    std::vector<std::pair<int16_t, int16_t>> steps;  // (from, to); -1 as `to` bears off
    Tarea Tirar_Computer() override {
        for (auto [from, to] : steps) {
            if (!board->estado().Jugando) co_return;
            board->Levantar(from);
            const int16_t chip = board->estado().LST[from].Top();
            if (to < 0)
                board->Adios_DragDrop(0, {Arreglo::Cafe, chip});
            else
                board->Mover(kCafe, chip, to);
        }
    }
};

TEST(UltimoPaso, MarksTheComputersLastStepUntilThePersonActs) {
    Game g;
    ScriptedComputer computer;
    computer.board = &g.board;
    g.board.SetComputer(&computer);
    g.programa.Nivel = 1;
    // White plays 3-1 by hand; brown answers 12 -> 10 and then 12 -> 8 with 2-4.
    g.host.onStartingPlayer = [] { return kCafe; };
    g.host.QueueDice(3, 1);
    g.board.mnuVs_Click();
    g.host.QueueDice(2, 4);
    computer.steps = {{12, 10}, {12, 8}};
    g.host.QueueDice(5, 6);  // white's next roll
    const int16_t first = g.board.estado().LST[12][0], second = g.board.estado().LST[12][1];
    const Imagen secondWas = g.board.estado().Cafe[second];
    Drag(g.board, 0, 3);
    EXPECT_FALSE(g.board.UltimoPasoComputadora().has_value()) << "a person's move is not marked";
    Drag(g.board, 0, 1);
    ASSERT_EQ(g.board.estado().Turno, kBlanca);
    ASSERT_EQ(g.board.estado().LST[8].Top(), second);
    ASSERT_EQ(g.board.estado().LST[10].Top(), first);
    const auto& paso = g.board.UltimoPasoComputadora();
    ASSERT_TRUE(paso.has_value());
    EXPECT_EQ(paso->ficha, (Ficha_Ref{Arreglo::Cafe, second}));
    EXPECT_EQ(paso->desde.Left, secondWas.Left);
    EXPECT_EQ(paso->desde.Top, secondWas.Top);

    // A refused press is no act: the mark stays. A press that starts a drag is.
    (void)g.board.Cafe_MouseDown(first, 1);
    EXPECT_TRUE(g.board.UltimoPasoComputadora().has_value());
    auto drag = g.board.Blanca_MouseDown(g.board.estado().LST[11].Top(), 1);
    ASSERT_TRUE(drag.has_value());
    EXPECT_FALSE(g.board.UltimoPasoComputadora().has_value());
    // Undo gives back the board as it was before the press, mark included.
    g.board.Triangle_DragDrop(16, *drag);  // 5 of white's 5 and 6
    ASSERT_EQ(Count(g.board, 16), 4);
    g.board.mnuDeshacer_Click();
    ASSERT_EQ(Count(g.board, 16), 3);
    ASSERT_TRUE(g.board.UltimoPasoComputadora().has_value());
    EXPECT_EQ(g.board.UltimoPasoComputadora()->ficha, (Ficha_Ref{Arreglo::Cafe, second}));

    // A person's bear-off is not marked either.
    Edit(g.board, [](Estado& e) { e.UltimoPaso.reset(); });
    Place(g.board, {{1, -1}, {22, 1}});
    Dice(g.board, kCafe, 2, 6);
    g.board.Levantar(1);
    g.board.Adios_DragDrop(0, TopOf(g.board, 1));  // by hand: not marked
    EXPECT_FALSE(g.board.UltimoPasoComputadora().has_value());
}

}  // namespace
}  // namespace dorvane::test
