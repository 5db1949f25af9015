// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader sees it, in process: the accessible tree and
// what is announced, through a game against the computer.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <random>

#include "dialogs/FrmVolado.h"
#include "game/Invariants.h"
#include "game/Turnos.h"
#include "tests/FakeHost.h"
#include "tests/VentanaConTeclas.h"
#include "ui/AccesibleTablero.h"
#include "ui/BoardView.h"
#include "ui/Guias.h"
#include "ui/Narrador.h"

namespace dorvane::test {
namespace {

using T = ImagenId::Tipo;

class AccesibleTest : public VentanaConTeclas {
protected:
    void SetUp() override {
        ASSERT_TRUE(programa_dir_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS),
                                programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
        VentanaConTeclas::SetUp();
        // Offscreen no accessibility bridge runs, which alone would receive
        // the events: what is told is heard from the board itself here, and
        // through the real bus in tests/accesible_bus_test.sh.
        QObject::connect(&View(), &BoardView::Anunciado, &View(), [this](const QString& t) {
            anuncios_.push_back(t);
            EXPECT_EQ(Tablero()->child(AccesibleTablero::kAnuncio)->text(QAccessible::Name), t);
        });
    }
    BoardView& View() { return *w_->view(); }
    QAccessibleInterface* Tablero() { return QAccessible::queryAccessibleInterface(&View()); }

    // Each place's child says what stands there; together they hold every chip.
    void RevisarArbol() {
        const Estado& e = w_->board().estado();
        QAccessibleInterface* t = Tablero();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->childCount(), 31);
        const QRegularExpression forma(QStringLiteral("^(Point (\\d+)|Bar|Borne off): (?:(\\d+) (white|brown)|empty)$"));
        std::array<int, 2> total{};
        for (int h = 0; h < 28; ++h) {
            QAccessibleInterface* c = t->child(h);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->parent(), t);
            EXPECT_EQ(t->indexOfChild(c), h);
            const QString nombre = c->text(QAccessible::Name);
            const auto m = forma.match(nombre);
            ASSERT_TRUE(m.hasMatch()) << nombre.toStdString();
            const int n = m.captured(3).toInt();
            if (n > 0) total[m.captured(4) == QLatin1String("white") ? 0 : 1] += n;
            // The place it names.
            int lugar;
            if (h < 24) {
                ASSERT_FALSE(m.captured(2).isEmpty());
                lugar = 24 - m.captured(2).toInt();  // as white counts them: point 1 is the stack 23
                EXPECT_EQ(lugar, 23 - h) << "points are listed from point 1";
            } else {
                const bool blanca = m.captured(4) == QLatin1String("white");
                lugar = m.captured(1) == QLatin1String("Bar") ? (blanca ? kBarraBlanca : kBarraCafe)
                                                              : (blanca ? kFueraBlanca : kFueraCafe);
            }
            EXPECT_EQ(n, e.LST[lugar].Count()) << nombre.toStdString();
            if (lugar < 24 && n > 0) {
                EXPECT_EQ(m.captured(4) == QLatin1String("white"), e.Puntos[lugar].Color == kBlanca) << nombre.toStdString();
            }
            EXPECT_FALSE(c->rect().isEmpty());
        }
        EXPECT_EQ(total, (std::array<int, 2>{15, 15}));
        for (int d = 0; d < 2; ++d) {
            const QString nombre = t->child(28 + d)->text(QAccessible::Name);
            const ImagenDado& dado = e.Dado[d];
            if (dado.Cara == 0) EXPECT_EQ(nombre, QStringLiteral("Die: not rolled"));
            else if (dado.Visible) EXPECT_EQ(nombre, QStringLiteral("Die: %1").arg(dado.Cara));
            else EXPECT_EQ(nombre, QStringLiteral("Die: %1, used").arg(dado.Cara));
        }
    }

    std::vector<QString> anuncios_;
};

// A move in the announced notation, from brown's side, played on a position.
bool Aplicar(Posicion& pos, int16_t color, const QString& notacion) {
    const int signo = color == kBlanca ? 1 : -1;
    for (const QString& paso : notacion.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto partes = paso.split(QLatin1Char('/'));
        if (partes.size() != 2) return false;
        auto punto = [&](const QString& t) { return color == kBlanca ? 24 - t.toInt() : t.toInt() - 1; };
        QString hasta = partes[1];
        const bool golpe = hasta.endsWith(QLatin1Char('*'));
        if (golpe) hasta.chop(1);
        if (partes[0] == QLatin1String("bar")) --pos.barra[Lado(color)];
        else pos.puntos[punto(partes[0])] = static_cast<int8_t>(pos.puntos[punto(partes[0])] - signo);
        if (hasta == QLatin1String("off")) {
            ++pos.fuera[Lado(color)];
            continue;
        }
        const int h = punto(hasta);
        if (golpe != (pos.puntos[h] == -signo)) return false;  // a hit marked where none was, or missed
        if (golpe) {
            pos.puntos[h] = 0;
            ++pos.barra[Lado(static_cast<int16_t>(-color))];
        }
        pos.puntos[h] = static_cast<int8_t>(pos.puntos[h] + signo);
    }
    return true;
}

TEST(Notacion, StepsAreWrittenFromTheMoversSide) {
    Posicion p = Posicion::Inicial();
    // White 24/18 13/11 from the start: the stacks 0 and 11.
    EXPECT_EQ(JugadaEnNotacion(kBlanca, p, {{0, 6}, {11, 13}}), QStringLiteral("24/18 13/11"));
    // Brown from its 13 (the stack 12) to its 7, and its 8 (the stack 7) to the 7.
    EXPECT_EQ(JugadaEnNotacion(kCafe, p, {{12, 6}, {7, 6}}), QStringLiteral("13/7 8/7"));
    // A hit, the bar and bearing off.
    Posicion q{};
    q.puntos[20] = 1;   // a white blot on white's 4
    q.puntos[22] = -1;  // brown on its 23
    q.barra[1] = 1;
    q.puntos[2] = -14;
    EXPECT_EQ(JugadaEnNotacion(kCafe, q, {{kOrigenBarraCafe, 20}, {22, 20}, {2, kFueraCafe}}),
              QStringLiteral("bar/21* 23/21 3/off"));
    EXPECT_EQ(JugadaEnNotacion(kBlanca, q, {{kOrigenBarraBlanca, 2}}), QStringLiteral("bar/22"));
    EXPECT_EQ(AnunciarJugada(kCafe, p, {{12, 6}}), QStringLiteral("Brown played 13/7"));
    EXPECT_EQ(AnunciarJugada(kBlanca, p, {{0, 6}}), QStringLiteral("White played 24/18"));
}

// Against the computer, white played by the rules' own press and drop: after
// every step the tree names every place as it stands, and the computer's
// turns, the hits, the dice and the winner are announced.
TEST_F(AccesibleTest, TheTreeFollowsAGameAndItsNewsAreAnnounced) {
    w_->programa().Velocidad = 0;
    w_->semilla.seed(99);
    std::mt19937 eleccion(5);
    Disparar("mnuVs");
    Board& b = w_->board();
    ASSERT_TRUE(b.estado().Jugando);
    RevisarArbol();
    GeneradorTurnos generador;
    std::vector<TurnoCompleto> turnos;
    int jugadasComputadora = 0, golpes = 0, vueltas = 0;
    auto ganado = [&] { return b.estado().LST[kFueraBlanca].Count() == 15 || b.estado().LST[kFueraCafe].Count() == 15; };
    while (!ganado()) {
        ASSERT_LT(++vueltas, 1000);
        ASSERT_EQ(b.estado().Turno, kBlanca);
        // The side to move and its dice were told.
        ASSERT_FALSE(anuncios_.empty());
        const bool dichos = std::any_of(anuncios_.begin(), anuncios_.end(), [](const QString& a) { return a.startsWith("White to play: "); });
        EXPECT_TRUE(dichos);
        anuncios_.clear();
        const uint32_t vuelta = b.Vuelta();
        generador.Generar(Posicion::De(b.estado()), Dados::De(b.estado()), kBlanca, turnos);
        const TurnoCompleto& t = turnos[std::uniform_int_distribution<size_t>(0, turnos.size() - 1)(eleccion)];
        Posicion antes = Posicion::De(b.estado());
        const Dados dadosAntes = Dados::De(b.estado());
        for (int k = 0; k < t.n && !ganado(); ++k) {
            const PasoTurno p = t.pasos[k];
            const int lugar = p.desde == kOrigenBarraBlanca ? kBarraBlanca : p.desde;
            const ImagenId chip{T::Blanca, b.estado().LST[lugar].Top()};
            const auto tomada = View().onPress(chip, 1);
            ASSERT_TRUE(tomada.has_value());
            if (k + 1 < t.n) {
                View().onDrop(*tomada, p.hasta < 24 ? ImagenId{T::Triangle, p.hasta} : ImagenId{T::Adios, 1});
                Esperar();
                RevisarArbol();
                continue;
            }
            // The last step hands the turn over: the computer plays inside it.
            Posicion despues = antes;
            {
                Dados d = dadosAntes;
                for (int j = 0; j < t.n; ++j) AplicarPaso(antes, d, kBlanca, t.pasos[j]);
                despues = antes;
            }
            View().onDrop(*tomada, p.hasta < 24 ? ImagenId{T::Triangle, p.hasta} : ImagenId{T::Adios, 1});
            Esperar();
            if (ganado()) break;
            // White's turn ended where the steps lead; brown's turn is told in
            // notation that leads from there to where the chips stand now.
            const auto dicho = std::find_if(anuncios_.begin(), anuncios_.end(),
                                            [](const QString& a) { return a.startsWith("Brown played "); });
            if (Posicion::De(b.estado()) != despues && b.estado().Turno == kBlanca) {
                ASSERT_NE(dicho, anuncios_.end()) << "the computer's move was not told: " << anuncios_.size() << " " << (anuncios_.empty() ? std::string() : anuncios_.front().toStdString());
                Posicion pos = despues;
                ASSERT_TRUE(Aplicar(pos, kCafe, dicho->mid(13))) << dicho->toStdString();
                auto texto = [](const Posicion& q) {
                    std::string r;
                    for (int i = 0; i < 24; ++i) r += std::to_string(q.puntos[i]) + ",";
                    return r + " bar " + std::to_string(q.barra[0]) + "/" + std::to_string(q.barra[1]) + " off " +
                           std::to_string(q.fuera[0]) + "/" + std::to_string(q.fuera[1]);
                };
                EXPECT_EQ(pos, Posicion::De(b.estado())) << dicho->toStdString() << "\n" << texto(despues) << "\n"
                                                        << texto(pos) << "\n" << texto(Posicion::De(b.estado()));
                ++jugadasComputadora;
                // Its arrows are up for a moment, one per step.
                EXPECT_EQ(View().Jugada().size(), static_cast<size_t>(dicho->count(QLatin1Char('/'))));
            }
            for (const QString& a : anuncios_)
                if (a.startsWith("A white chip was hit on point ")) {
                    ++golpes;
                    EXPECT_FALSE(View().guias().MarcasGolpe().empty());
                }
        }
        if (ganado()) break;
        RevisarArbol();
        if (b.Vuelta() == vuelta) {
            Disparar("mnuPasar");
            RevisarArbol();
        }
    }
    RevisarArbol();
    EXPECT_GT(jugadasComputadora, 10);
    EXPECT_GT(golpes, 0) << "pick another seed: no white chip was hit";
    ASSERT_FALSE(anuncios_.empty());
    EXPECT_TRUE(anuncios_.back().contains("has won")) << anuncios_.back().toStdString();
}

// The focused place is the focused child, named as the keys move it; the
// hint is given in words in the status line and announced.
TEST_F(AccesibleTest, TheFocusAndTheHintAreGivenInWords) {
    w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(1)};
    Disparar("mnuNew");
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    View().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(View().hasFocus());
    QAccessibleInterface* t = Tablero();
    ASSERT_NE(t->focusChild(), nullptr);
    EXPECT_EQ(t->focusChild()->text(QAccessible::Name), QStringLiteral("Point 1: 2 brown"));
    EXPECT_TRUE(t->focusChild()->state().focused);
    Tecla(Qt::Key_Right);
    EXPECT_EQ(t->focusChild()->text(QAccessible::Name), QStringLiteral("Point 2: empty"));
    Tecla(Qt::Key_Up);
    EXPECT_EQ(t->focusChild()->text(QAccessible::Name), QStringLiteral("Point 23: empty"));
    EXPECT_FALSE(t->child(0)->state().focused);
    EXPECT_EQ(t->child(28)->text(QAccessible::Name), QStringLiteral("Die: 3"));
    EXPECT_EQ(t->child(29)->text(QAccessible::Name), QStringLiteral("Die: 1"));

    ASSERT_TRUE(w_->Accion("mnuHint")->isEnabled());
    Disparar("mnuHint");
    EsperarPista(*w_);
    ASSERT_EQ(View().PistaPasos().size(), 2u);
    const QString pista = QStringLiteral("Hint: ") +
                          JugadaEnNotacion(kBlanca, Posicion::De(w_->board().estado()), View().PistaPasos());
    auto* linea = w_->findChild<QLabel*>(QStringLiteral("lblEstado"));
    ASSERT_NE(linea, nullptr);
    EXPECT_TRUE(linea->text().endsWith(pista)) << linea->text().toStdString();
    ASSERT_FALSE(anuncios_.empty());
    EXPECT_EQ(anuncios_.back(), pista);
    EXPECT_EQ(t->child(AccesibleTablero::kAnuncio)->text(QAccessible::Name), pista);
    // The turn's mark stands in white's half.
    ASSERT_TRUE(View().guias().MarcaTurno().has_value());
    EXPECT_EQ(View().guias().LadoMarcado(), kBlanca);
    EXPECT_GT(View().guias().MarcaTurno()->center().y(), BoardView::kAlto / 2);
}

// The starting-player dialog's dice are named by the face they show.
TEST(VoladoAccesible, TheDiceAreNamed) {
    Programa p;
    std::deque<double> azar = {FakeHost::Face(4), FakeHost::Face(2)};
    FrmVolado dialogo(p, [&] { double r = azar.front(); azar.pop_front(); return r; }, {});
    EXPECT_EQ(dialogo.Image1->accessibleName(), QStringLiteral("Die: not rolled"));
    dialogo.Btn->click();
    dialogo.Btn->click();
    EXPECT_EQ(dialogo.Image1->accessibleName(), QStringLiteral("Die: 4"));
    EXPECT_EQ(dialogo.Image2->accessibleName(), QStringLiteral("Die: 2"));
}

}  // namespace
}  // namespace dorvane::test

namespace dorvane::test {
namespace {

// The computer's turn is drawn as arrows for a moment, then only its rings
// stay; the person's press or a new game takes them sooner. With the guides
// off nothing of it, nor the turn's mark nor a hit's burst, is drawn.
TEST_F(AccesibleTest, TheComputersArrowsLastAMomentAndBelongToTheirTurn) {
    w_->programa().Velocidad = 0;
    Board& b = w_->board();
    // White to play 6-5 from 24; brown to reply with 3-1 (its 8/5 6/5 hits nothing).
    auto turno = [&] {
        w_->azar = {0.9, 0.1, FakeHost::Face(6), FakeHost::Face(5), FakeHost::Face(3), FakeHost::Face(1)};
        Disparar("mnuVs");
        ASSERT_EQ(b.estado().Turno, kBlanca);
        const auto chip = View().onPress({T::Blanca, b.estado().LST[0].Top()}, 1);
        ASSERT_TRUE(chip);
        View().onDrop(*chip, ImagenId{T::Triangle, 6});
        Esperar();
        const auto otro = View().onPress({T::Blanca, b.estado().LST[6].Top()}, 1);
        ASSERT_TRUE(otro);
        View().onDrop(*otro, ImagenId{T::Triangle, 11});
        Esperar();
        ASSERT_EQ(b.estado().Turno, kBlanca) << "the computer has not replied";
    };
    turno();
    ASSERT_FALSE(View().Jugada().empty());
    EXPECT_TRUE(b.UltimoPasoComputadora().has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().Jugada().empty(); }, 5000));
    EXPECT_TRUE(View().guias().MarcaHasta().has_value()) << "the rings stay";
    // A new game ends them at once.
    turno();
    ASSERT_FALSE(View().Jugada().empty());
    w_->azar = {0.9, 0.1, FakeHost::Face(6), FakeHost::Face(5)};
    Disparar("mnuVs");
    EXPECT_TRUE(View().Jugada().empty());
    // So does the person's press.
    turno();
    ASSERT_FALSE(View().Jugada().empty());
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().Centro({T::Blanca, b.estado().LST[16].Top()}));
    Esperar();
    EXPECT_TRUE(View().Jugada().empty());
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().Centro({T::Triangle, 2}));
    Esperar();
    // Guides off: the board alone.
    EXPECT_TRUE(View().guias().MarcaTurno().has_value());
    w_->Accion("mnuGuias")->trigger();
    EXPECT_FALSE(View().guias().MarcaTurno().has_value());
    turno();
    EXPECT_TRUE(View().Jugada().empty());
    EXPECT_TRUE(View().guias().MarcasGolpe().empty());
}

// A hit is marked where it happened until the side that hit is to move again.
TEST_F(AccesibleTest, AHitIsMarkedUntilTheHitterMovesAgain) {
    Board& b = w_->board();
    w_->azar = {0.9, 0.1, FakeHost::Face(6), FakeHost::Face(4)};
    Disparar("mnuNew");
    Place(b, {{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -4}, {6, -1}}, 0, 0);
    Dice(b, kBlanca, 6, 4);
    View().Sync();
    EXPECT_TRUE(View().guias().MarcasGolpe().empty());
    const auto chip = View().onPress({T::Blanca, b.estado().LST[0].Top()}, 1);
    ASSERT_TRUE(chip);
    View().onDrop(*chip, ImagenId{T::Triangle, 6});
    Esperar();
    ASSERT_EQ(b.estado().LST[kBarraCafe].Count(), 1);
    ASSERT_EQ(View().guias().MarcasGolpe().size(), 1u);
    const Imagen& donde = b.Chip({Arreglo::Blanca, b.estado().LST[6].Top()});
    EXPECT_EQ(View().guias().MarcasGolpe()[0], QRectF(donde.Left, donde.Top, donde.Width, donde.Height));
    ASSERT_FALSE(anuncios_.empty());
    EXPECT_NE(std::find(anuncios_.begin(), anuncios_.end(), QStringLiteral("A brown chip was hit on point 18.")),
              anuncios_.end());
    // White's 4 ends the turn: brown to move, the mark stays.
    w_->azar = {FakeHost::Face(1), FakeHost::Face(2)};
    const auto otro = View().onPress({T::Blanca, b.estado().LST[16].Top()}, 1);
    ASSERT_TRUE(otro);
    View().onDrop(*otro, ImagenId{T::Triangle, 20});
    Esperar();
    ASSERT_EQ(b.estado().Turno, kCafe);
    EXPECT_EQ(View().guias().MarcasGolpe().size(), 1u);
    // Brown passes or plays; once white is to move again, the mark goes.
    w_->azar = {FakeHost::Face(3), FakeHost::Face(5)};
    const auto barra = View().onPress({T::Cafe, b.estado().LST[kBarraCafe].Top()}, 1);
    ASSERT_TRUE(barra);
    View().onDrop(*barra, ImagenId{T::Triangle, 22});  // brown enters with the 2 on its 23
    const auto mas = View().onPress({T::Cafe, b.estado().LST[22].Top()}, 1);
    ASSERT_TRUE(mas);
    View().onDrop(*mas, ImagenId{T::Triangle, 21});
    Esperar();
    ASSERT_EQ(b.estado().Turno, kBlanca);
    EXPECT_TRUE(View().guias().MarcasGolpe().empty());
}

}  // namespace
}  // namespace dorvane::test
