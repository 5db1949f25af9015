// SPDX-License-Identifier: GPL-3.0-or-later
// "Type Move...": moves typed in the notation and played through the board's
// own press and drop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cctype>
#include <string>
#include <vector>

#include "game/Invariants.h"
#include "game/Notacion.h"
#include "game/Turnos.h"
#include "tests/FakeHost.h"
#include "tests/VentanaConTeclas.h"
#include "ui/JugadaEscrita.h"

namespace dorvane::test {
namespace {

class EscritaTest : public VentanaConTeclas {
protected:
    // Ctrl+T from the board's window: the window comes up with the keyboard in its field.
    JugadaEscrita& Abrir() {
        Tecla(Qt::Key_T, Qt::ControlModifier);
        auto* v = w_->findChild<JugadaEscrita*>();
        EXPECT_NE(v, nullptr);
        // The desktop gives it the keyboard once it is shown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == v; }));
        EXPECT_EQ(QApplication::focusWidget(), v->Campo);
        return *v;
    }
    // Keys to the window, as typed: the text, then `tecla`.
    void Escribir(JugadaEscrita& v, const std::string& texto, Qt::Key tecla = Qt::Key_Return,
                  Qt::KeyboardModifiers mods = {}) {
        // A box that closed gives the keyboard back to the window it came from,
        // as the desktop does (offscreen, nobody else does).
        if (QApplication::activeWindow() != &v) {
            v.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &v; }));
        }
        ASSERT_EQ(QApplication::focusWidget(), v.Campo);
        QTest::keyClicks(v.Campo, QString::fromStdString(texto));
        QTest::keyClick(v.Campo, tecla, mods);
        Esperar();
    }
};

// The move list's notation of a turn, the hits marked, found by playing it on a copy.
std::string EnNotacion(const Posicion& pos, int16_t color, const TurnoCompleto& t, Forma forma) {
    return FormatearPasos(color, ConGolpes(pos, color, std::vector<PasoTurno>(t.pasos.begin(), t.pasos.begin() + t.n)),
                          forma);
}

// A whole game between two people, every turn typed: Ctrl+J, Ctrl+T, then a
// legal turn written out and Enter; F9 in the window when nothing can move.
TEST_F(EscritaTest, AWholeTwoPlayerGameByTypedMovesAlone) {
    w_->semilla.seed(4242);
    std::mt19937 eleccion(17);
    Tecla(Qt::Key_J, Qt::ControlModifier);
    Board& b = w_->board();
    ASSERT_TRUE(b.estado().Jugando);
    ASSERT_EQ(w_->programa().Nivel, 0);
    JugadaEscrita& v = Abrir();
    GeneradorTurnos generador;
    std::vector<TurnoCompleto> turnos;
    int vueltas = 0, escritas = 0, pasadas = 0;
    // What the typed moves held: the bar, the tray, a count, a chip's chained steps, a hit.
    bool barra = false, fuera_ = false, veces = false, cadena = false, golpe = false;
    auto fuera = [&](int loc) { return b.estado().LST[loc].Count(); };
    while (fuera(kFueraBlanca) < 15 && fuera(kFueraCafe) < 15) {
        ASSERT_LT(++vueltas, 1000) << "the game does not end";
        ASSERT_TRUE(b.estado().Jugando);
        const int16_t lado = b.estado().Turno;
        const uint32_t vuelta = b.Vuelta();
        const Posicion pos = Posicion::De(b.estado());
        const Dados dados = Dados::De(b.estado());
        generador.Generar(pos, dados, lado, turnos);
        const TurnoCompleto& t = turnos[std::uniform_int_distribution<size_t>(0, turnos.size() - 1)(eleccion)];
        if (t.n == 0) {
            ASSERT_EQ(b.Obligado().dado, 0);
            Escribir(v, "", Qt::Key_F9);
            ++pasadas;
        } else {
            // Chained and counted, or step by step; "bar" and "off" in either case.
            std::string texto = EnNotacion(pos, lado, t, vueltas % 3 == 0 ? Forma::Pasos : Forma::Agrupada);
            if (vueltas % 5 == 0)
                for (char& c : texto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            Escribir(v, texto);
            ++escritas;
            std::string minusculas = texto;
            for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            barra |= minusculas.find("bar/") != std::string::npos;
            fuera_ |= minusculas.find("/off") != std::string::npos;
            veces |= texto.find('(') != std::string::npos;
            golpe |= texto.find('*') != std::string::npos;
            for (size_t a = texto.find('/'); a != std::string::npos; a = texto.find('/', a + 1)) {
                const size_t otra = texto.find('/', a + 1);
                if (otra != std::string::npos && texto.find(' ', a) > otra) cadena = true;
            }
            ASSERT_TRUE(v.Campo->text().isEmpty()) << texto << ": " << v.Mensaje->text().toStdString();
            if (fuera(kFueraBlanca) == 15 || fuera(kFueraCafe) == 15) break;
            if (b.Vuelta() == vuelta) {
                // Every step was played and nothing more can move: the turn is passed.
                ASSERT_EQ(Posicion::De(b.estado()), t.final) << texto;
                ASSERT_EQ(b.Obligado().dado, 0) << texto;
                Escribir(v, "", Qt::Key_F9);
            }
        }
        ASSERT_NE(b.Vuelta(), vuelta) << "the turn did not pass on";
        ASSERT_EQ(b.estado().Turno, -lado);
        ASSERT_EQ(CheckInvariants(b), "");
    }
    EXPECT_FALSE(b.estado().Jugando);
    EXPECT_GT(escritas, 20);
    EXPECT_GT(pasadas, 0);
    EXPECT_TRUE(barra && fuera_ && veces && cadena && golpe)
        << barra << fuera_ << veces << cadena << golpe;
    const std::string ganador = fuera(kFueraBlanca) == 15 ? "White" : "Brown";
    ASSERT_FALSE(contestador_.vistos.empty());
    EXPECT_NE(contestador_.vistos.back().find(ganador), std::string::npos) << contestador_.vistos.back();
    // The window stays up from turn to turn, and Escape closes it.
    EXPECT_TRUE(v.isVisible());
    QTest::keyClick(v.Campo, Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
}

// Inputs the window refuses: each is answered in the window, naming the part
// at fault, and nothing on the board changes; no box comes up.
TEST_F(EscritaTest, RefusedInputsAreAnsweredAndChangeNothing) {
    Board& b = w_->board();
    JugadaEscrita& v = Abrir();
    // Before any game.
    Escribir(v, "24/21");
    EXPECT_NE(v.Mensaje->text().indexOf(QStringLiteral("No game")), -1) << v.Mensaje->text().toStdString();
    EXPECT_FALSE(b.estado().Jugando);
    // Escape, a game, and the window again.
    Escribir(v, "", Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w_.get(); }));
    w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(1)};  // white begins with 3-1
    Tecla(Qt::Key_J, Qt::ControlModifier);
    ASSERT_EQ(&Abrir(), &v);
    ASSERT_EQ(b.estado().Turno, kBlanca);
    struct Caso {
        const char* texto;
        const char* dice;  // part of the answer
    };
    const Caso casos[] = {
        {"13-10", "\"13-10\" is not a move"},                      // malformed
        {"24/21 8/", "\"8/\" is not a move"},                      // malformed, after a good one
        {"13/12", "\"13/12\": that point is held"},                // blocked
        {"6/9", "\"6/9\": chips cannot move backwards"},           // wrong direction
        {"13/8", "\"13/8\": none of the dice left fits"},          // no such die
        {"8/5 6/5 24/23", "\"24/23\": none of the dice left fits"},  // no die left
        {"10/7", "\"10/7\": none of your chips stands there"},
        {"26/23", "\"26/23\": the points are 1 to 24"},
        {"6/off", "\"6/off\": chips are borne off only once"},
        {"bar/22", "\"bar/22\": none of your chips stands there"},
        {"   ", "Type a move first"},
    };
    for (const Caso& c : casos) {
        const Posicion pos = Posicion::De(b.estado());
        const Dados dados = Dados::De(b.estado());
        const uint32_t vuelta = b.Vuelta();
        const size_t cajas = contestador_.vistos.size();
        Escribir(v, c.texto);
        EXPECT_NE(v.Mensaje->text().indexOf(QString::fromUtf8(c.dice)), -1)
            << c.texto << ": " << v.Mensaje->text().toStdString();
        EXPECT_EQ(Posicion::De(b.estado()), pos) << c.texto;
        EXPECT_EQ(Dados::De(b.estado()), dados) << c.texto;
        EXPECT_EQ(b.Vuelta(), vuelta) << c.texto;
        EXPECT_FALSE(b.PuedeDeshacer()) << c.texto;
        EXPECT_EQ(contestador_.vistos.size(), cajas) << c.texto << ": " << contestador_.vistos.back();
        // The text stays, to be mended; the part at fault is selected.
        EXPECT_EQ(v.Campo->text(), QString::fromUtf8(c.texto));
        v.Campo->clear();
    }

    // A good move after them, then Ctrl+Z from the window takes it back.
    Escribir(v, "8/5");
    EXPECT_TRUE(v.Campo->text().isEmpty()) << v.Mensaje->text().toStdString();
    EXPECT_EQ(b.estado().LST[16].Count(), 2);
    EXPECT_EQ(b.estado().LST[19].Count(), 1);
    Escribir(v, "", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(b.estado().LST[16].Count(), 3);
    EXPECT_EQ(b.estado().LST[19].Count(), 0);

    // Brown's turn against the computer: not the person's.
    w_->programa().Nivel = 2;
    Dice(b, kCafe, 3, 1);
    const Posicion pos = Posicion::De(b.estado());
    Escribir(v, "24/21");
    EXPECT_NE(v.Mensaje->text().indexOf(QStringLiteral("not your turn")), -1) << v.Mensaje->text().toStdString();
    EXPECT_EQ(Posicion::De(b.estado()), pos);
}

// F1 in the window asks for the help, whatever has the focus there.
TEST_F(EscritaTest, F1AsksForTheHelp) {
    int ayudas = 0;
    JugadaEscrita v(w_->board(), *w_->view(), [] { return true; }, [&] { ++ayudas; }, w_.get());
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &v; }));
    for (QWidget* foco : {static_cast<QWidget*>(v.Campo), static_cast<QWidget*>(v.BtnCerrar)}) {
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_F1);
    }
    EXPECT_EQ(ayudas, 2);
}

}  // namespace
}  // namespace dorvane::test
