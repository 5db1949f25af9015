// SPDX-License-Identifier: GPL-3.0-or-later
// The board played without a mouse, and with clicks instead of drags.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <queue>

#include "game/Invariants.h"
#include "game/Turnos.h"
#include "tests/FakeHost.h"
#include "tests/VentanaConTeclas.h"
#include "ui/BoardView.h"
#include "ui/Guias.h"
#include "ui/Teclado.h"

namespace dorvane::test {
namespace {

using T = ImagenId::Tipo;

class TecladoTest : public VentanaConTeclas {
protected:
    BoardView& View() { return *w_->view(); }
    QWidget* Viewport() { return View().viewport(); }

    // Tab until the board has the keys.
    void Alcanzar() {
        // The window has the keyboard again once the box has gone.
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        for (int k = 0; k < 20 && QApplication::focusWidget() != &View(); ++k) Tecla(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &View());
    }
    // The arrows, by the shortest way, to `lugar`.
    void IrA(int lugar) {
        std::array<int, kLugares> previo{};
        std::array<int, kLugares> tecla{};
        previo.fill(-1);
        std::queue<int> cola;
        const int desde = View().Foco();
        previo[desde] = desde;
        cola.push(desde);
        while (!cola.empty()) {
            const int l = cola.front();
            cola.pop();
            for (int k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
                const int v = LugarVecino(l, k);
                if (previo[v] >= 0) continue;
                previo[v] = l;
                tecla[v] = k;
                cola.push(v);
            }
        }
        ASSERT_GE(previo[lugar], 0) << "place " << lugar << " cannot be reached";
        std::vector<int> teclas;
        for (int l = lugar; l != desde; l = previo[l]) teclas.push_back(tecla[l]);
        for (auto it = teclas.rbegin(); it != teclas.rend(); ++it) Tecla(static_cast<Qt::Key>(*it));
        ASSERT_EQ(View().Foco(), lugar);
    }
    // A double-click as the platform delivers it: a click, then the second
    // press as a double-click, then its release.
    void DobleClic(QPoint donde) {
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, donde);
        Esperar();
        QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, donde);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, donde);
    }
    static int LugarDe(int8_t loc) { return loc == kOrigenBarraBlanca ? kBarraBlanca : loc; }
};

// Every place is reached from every other by the arrows, and each arrow has its
// way back.
TEST(Lugares, TheArrowsWalkEveryPlaceAndBack) {
    for (int l = 0; l < kLugares; ++l) {
        EXPECT_EQ(LugarVecino(LugarVecino(l, Qt::Key_Right), Qt::Key_Left), l);
        EXPECT_EQ(LugarVecino(LugarVecino(l, Qt::Key_Up), Qt::Key_Down), l);
        EXPECT_NE(LugarVecino(l, Qt::Key_Right), l);
        EXPECT_NE(LugarVecino(l, Qt::Key_Up), l);
    }
    std::array<bool, kLugares> visto{};
    int l = 0;
    for (int k = 0; k < 14; ++k, l = LugarVecino(l, Qt::Key_Right)) visto[l] = visto[LugarVecino(l, Qt::Key_Down)] = true;
    EXPECT_TRUE(std::all_of(visto.begin(), visto.end(), [](bool v) { return v; }));
    // Right goes the way the rows are drawn: left to right on the screen.
    Programa p;
    FakeHost host;
    Board b(p, host);
    b.Cargar_Controles();
    b.Ordenar();
    b.Dimensionar_Tableros();
    for (int start : {kFueraCafe, kFueraBlanca}) {
        int x = start;
        for (int k = 0; k < 13; ++k) {
            const int y = LugarVecino(x, Qt::Key_Right);
            EXPECT_LE(RectDeLugar(b.estado(), x).center().x(), RectDeLugar(b.estado(), y).center().x()) << x << " " << y;
            EXPECT_EQ(RectDeLugar(b.estado(), x).center().y() < 3000, RectDeLugar(b.estado(), y).center().y() < 3000);
            x = y;
        }
    }
}

// A whole game between two people, played with keys alone: Ctrl+J, Enter in
// every box, Tab to the board, the arrows, Enter to take a chip up and Enter
// to put it down, F9 to pass.
TEST_F(TecladoTest, AWholeTwoPlayerGameByKeysAlone) {
    w_->semilla.seed(4242);
    std::mt19937 eleccion(17);
    Tecla(Qt::Key_J, Qt::ControlModifier);
    Board& b = w_->board();
    ASSERT_TRUE(b.estado().Jugando);
    ASSERT_EQ(w_->programa().Nivel, 0);
    Alcanzar();
    GeneradorTurnos generador;
    std::vector<TurnoCompleto> turnos;
    int vueltas = 0, pasos = 0;
    auto fuera = [&](int loc) { return b.estado().LST[loc].Count(); };
    while (fuera(kFueraBlanca) < 15 && fuera(kFueraCafe) < 15) {
        ASSERT_LT(++vueltas, 1000) << "the game does not end";
        ASSERT_TRUE(b.estado().Jugando);
        const int16_t lado = b.estado().Turno;
        const uint32_t vuelta = b.Vuelta();
        Posicion pos = Posicion::De(b.estado());
        Dados dados = Dados::De(b.estado());
        generador.Generar(pos, dados, lado, turnos);
        const TurnoCompleto& t = turnos[std::uniform_int_distribution<size_t>(0, turnos.size() - 1)(eleccion)];
        for (int k = 0; k < t.n; ++k) {
            const PasoTurno paso = t.pasos[k];
            IrA(LugarDe(paso.desde));
            Tecla(Qt::Key_Return);
            ASSERT_TRUE(View().Levantada()) << "step " << k << " of turn " << vueltas;
            // The targets glow as in a drag.
            const Destinos d = View().guias().Resaltados();
            if (paso.hasta < 24) EXPECT_TRUE(d.puntos[paso.hasta]);
            else EXPECT_TRUE(d.bandejas[paso.hasta == kFueraBlanca ? 1 : 0]);
            IrA(paso.hasta);
            Tecla(Qt::Key_Space);
            ASSERT_FALSE(View().Arrastre().has_value());
            AplicarPaso(pos, dados, lado, paso);
            if (fuera(kFueraBlanca) == 15 || fuera(kFueraCafe) == 15) break;
            ASSERT_EQ(Posicion::De(b.estado()), pos) << "step " << k << " of turn " << vueltas;
            ++pasos;
        }
        if (fuera(kFueraBlanca) == 15 || fuera(kFueraCafe) == 15) break;
        if (b.Vuelta() == vuelta) {
            // Nothing more can be played: the turn is passed.
            ASSERT_EQ(b.Obligado().dado, 0);
            Tecla(Qt::Key_F9);
        }
        ASSERT_NE(b.Vuelta(), vuelta) << "the turn did not pass on";
        ASSERT_EQ(b.estado().Turno, -lado);
        ASSERT_EQ(CheckInvariants(b), "");
    }
    EXPECT_FALSE(b.estado().Jugando);
    EXPECT_GT(pasos, 40);
    const std::string ganador = fuera(kFueraBlanca) == 15 ? "White" : "Brown";
    ASSERT_FALSE(contestador_.vistos.empty());
    EXPECT_NE(contestador_.vistos.back().find(ganador), std::string::npos) << contestador_.vistos.back();
}

// Escape puts the chip back; a drop the rules refuse gets their answer; the
// ring shows once the keyboard is used, and goes with a click.
TEST_F(TecladoTest, EscapePutsBackAndARefusedDropIsAnswered) {
    w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(1)};  // white begins with 3-1
    Tecla(Qt::Key_J, Qt::ControlModifier);
    Board& b = w_->board();
    ASSERT_EQ(b.estado().Turno, kBlanca);
    EXPECT_FALSE(View().AnilloFoco().has_value());
    Alcanzar();
    const Estado antes = b.estado();
    IrA(16);  // white's five
    ASSERT_TRUE(View().AnilloFoco().has_value()) << "the board's keys show the ring";
    EXPECT_EQ(*View().AnilloFoco(), RectDeLugar(b.estado(), 16));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(View().Levantada());
    EXPECT_TRUE(View().guias().Resaltados().puntos[19]);
    EXPECT_TRUE(View().guias().Resaltados().puntos[17]);
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(View().Arrastre().has_value());
    EXPECT_TRUE(View().guias().Resaltados().Ninguno());
    EXPECT_EQ(Posicion::De(b.estado()), Posicion::De(antes));
    // Backwards: the rules' own box.
    Tecla(Qt::Key_Return);
    IrA(13);
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(View().Arrastre().has_value());
    ASSERT_FALSE(contestador_.vistos.empty());
    EXPECT_NE(contestador_.vistos.back().find("backwards"), std::string::npos) << contestador_.vistos.back();
    EXPECT_EQ(Posicion::De(b.estado()), Posicion::De(antes));
    // Forwards by three.
    IrA(16);
    Tecla(Qt::Key_Return);
    IrA(19);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(b.estado().LST[19].Count(), 1);
    EXPECT_EQ(b.estado().LST[16].Count(), 2);
    // A click: the mouse is used again and the ring goes.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, View().Centro({T::Triangle, 5}));
    Esperar();
    EXPECT_FALSE(View().AnilloFoco().has_value());
}

// A click takes a chip up, a click on a lit target drops it, a click elsewhere
// puts it back; a double-click bears off; a drag is still a drag.
TEST_F(TecladoTest, ClicksMoveAndADoubleClickBearsOff) {
    w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(1)};
    Tecla(Qt::Key_J, Qt::ControlModifier);
    Board& b = w_->board();
    auto chip = [&](int loc) {
        const bool blanca = loc < 24 ? b.estado().Puntos[loc].Color == kBlanca : loc == kBarraBlanca;
        return View().Centro({blanca ? T::Blanca : T::Cafe, b.estado().LST[loc].Top()});
    };
    const Posicion inicio = Posicion::De(b.estado());
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, chip(16));
    Esperar();
    ASSERT_TRUE(View().Levantada());
    EXPECT_TRUE(View().guias().Resaltados().puntos[19]);
    // On an unlit point: back where it was, nothing said.
    const size_t cajas = contestador_.vistos.size();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, View().Centro({T::Triangle, 13}));
    Esperar();
    EXPECT_FALSE(View().Arrastre().has_value());
    EXPECT_EQ(contestador_.vistos.size(), cajas);
    EXPECT_EQ(Posicion::De(b.estado()), inicio);
    // On a lit point, and on a chip standing on a lit point.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, chip(16));
    Esperar();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, View().Centro({T::Triangle, 19}));
    Esperar();
    EXPECT_FALSE(View().Arrastre().has_value());
    EXPECT_EQ(b.estado().LST[19].Count(), 1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, chip(18));
    Esperar();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, chip(19));
    Esperar();
    EXPECT_EQ(b.estado().LST[19].Count(), 2);
    EXPECT_EQ(b.estado().Turno, kCafe);

    // Bearing off: white home, 6 and 2 to play.
    Place(b, {{18, 3}, {20, 2}, {22, 10}, {0, -15}}, 0, 0);
    Dice(b, kBlanca, 6, 2);
    View().Sync();
    DobleClic(chip(18));
    Esperar();
    EXPECT_FALSE(View().Arrastre().has_value());
    EXPECT_EQ(b.estado().LST[18].Count(), 2);
    EXPECT_EQ(b.estado().LST[kFueraBlanca].Count(), 1);
    EXPECT_FALSE(b.estado().Dado[0].Visible) << "the six was used";
    EXPECT_TRUE(b.estado().Dado[1].Visible);
    // A chip that cannot bear off with the 2 left stays: a double-click on it
    // moves nothing and leaves it taken up, as a click would.
    DobleClic(chip(18));
    Esperar();
    EXPECT_TRUE(View().Levantada());
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, View().Centro({T::Triangle, 5}));
    Esperar();
    EXPECT_FALSE(View().Arrastre().has_value());
    EXPECT_EQ(b.estado().LST[18].Count(), 2);
    EXPECT_EQ(b.estado().LST[kFueraBlanca].Count(), 1);
    EXPECT_EQ(CheckInvariants(b), "");
    // The 2 bears off from point 22 (white's 2).
    DobleClic(chip(22));
    Esperar();
    EXPECT_EQ(b.estado().LST[kFueraBlanca].Count(), 2);
    EXPECT_EQ(b.estado().Turno, kCafe);
}

}  // namespace
}  // namespace dorvane::test
