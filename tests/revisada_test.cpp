// SPDX-License-Identifier: GPL-3.0-or-later
// "Review Game...": the review window's rows and summary against the judge, the
// window stepped through by keys, and the game on the board left as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QLineF>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <random>
#include <string>
#include <vector>

#include "computer/Red.h"
#include "computer/Revision.h"
#include "game/Mat.h"
#include "game/Registro.h"
#include "tests/PesosExperto.h"
#include "game/Turnos.h"
#include "tests/VentanaConTeclas.h"
#include "ui/BoardView.h"
#include "ui/Narrador.h"
#include "ui/JugadaEscrita.h"
#include "ui/VentanaRevision.h"
#include "tests/FakeHost.h"

namespace dorvane::test {
namespace {

// How long a test waits for a review to end. The slices run on the event loop
// as fast as they can and end in seconds; the sanitizer build, some 30 times
// slower, needs a minute or more for a long game.
constexpr int kEsperaRevision = 300000;

// A game of `turnos` turns (or fewer, when it is won) in which each side plays a
// play of the roll drawn at random: good moves, doubtful ones and blunders.
Registro JuegoAlAzar(unsigned semilla, size_t turnos) {
    std::mt19937 azar(semilla);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> jugadas;
    Registro r;
    r.nombres = {"Ana", "Beto"};
    for (int16_t c = kBlanca; r.ganador == 0 && r.turnos.size() < turnos; c = static_cast<int16_t>(-c)) {
        const int a = 1 + static_cast<int>(azar() % 6), b = 1 + static_cast<int>(azar() % 6);
        const Posicion pos = r.Final();
        EXPECT_TRUE(r.AgregarTurno(c, a, b));
        gen.Generar(pos, Dados::Tirada(a, b), c, jugadas, r.regla);
        const TurnoCompleto& t = jugadas[azar() % jugadas.size()];
        for (int k = 0; k < t.n; ++k) EXPECT_TRUE(r.AgregarPaso(t.pasos[static_cast<size_t>(k)]));
        if (t.n == 0) r.MarcarPase();
    }
    return r;
}

std::string Str(const QString& s) { return s.toStdString(); }

std::vector<PasoTurno> PasosDe(const TurnoJugado& t) {
    std::vector<PasoTurno> pasos;
    for (const PasoJugado& p : t.pasos) pasos.push_back(p.paso);
    return pasos;
}

// Each side's figures, forced moves left out, the sides apart.
TEST(ResumenDeRevision, CountsEachSidesJudgedMovesAndMarks) {
    Registro r;
    const int16_t colores[] = {kBlanca, kCafe, kBlanca, kCafe, kBlanca, kCafe, kBlanca};
    for (const int16_t c : colores) ASSERT_TRUE(r.AgregarTurno(c, 3, 1));
    struct Juicio {
        Marca marca;
        float perdida;
    };
    const Juicio juicios[] = {{Marca::Forzada, 0.5f}, {Marca::Buena, 0.01f}, {Marca::Dudosa, 0.03f},
                              {Marca::Pifia, 0.2f},   {Marca::Error, 0.05f}, {Marca::Dudosa, 0.02f},
                              {Marca::Pifia, 0.09f}};
    std::vector<Revision> v;
    for (const Juicio& j : juicios) {
        Revision x;
        x.marca = j.marca;
        x.perdida = j.perdida;
        v.push_back(x);
    }
    const auto lados = Resumir(r, v);
    struct Esperado {
        size_t juzgadas, dudosas, errores, pifias;
        double media;
    };
    const Esperado esperados[2] = {{3, 1, 1, 1, (0.03 + 0.05 + 0.09) / 3}, {3, 1, 0, 1, (0.01 + 0.2 + 0.02) / 3}};
    for (size_t l = 0; l < 2; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(lados[l].juzgadas, esperados[l].juzgadas);
        EXPECT_EQ(lados[l].dudosas, esperados[l].dudosas);
        EXPECT_EQ(lados[l].errores, esperados[l].errores);
        EXPECT_EQ(lados[l].pifias, esperados[l].pifias);
        EXPECT_NEAR(lados[l].Media(), esperados[l].media, 1e-6);
    }
    EXPECT_EQ(Resumir(Registro{}, {})[0].Media(), 0.0);  // nothing judged: no loss
}

// Every row says what the judge says of its turn: the loss in per cent, the mark
// in words, the best move when the move lost; the summary each side's figures.
TEST(VentanaRevision, RowsAndSummaryFollowTheJudge) {
    const Registro r = JuegoAlAzar(7, 40);
    ASSERT_EQ(r.turnos.size(), 40u);
    Revisor revisor(Pesos());
    const std::vector<Revision> juicios = revisor.RevisarJuego(r);
    VentanaRevision v(Pesos(), {}, {}, {});
    v.Revisar(r);
    ASSERT_EQ(v.Lista->rowCount(), 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Revisando(); }, kEsperaRevision));
    std::array<int, 4> marcas{};  // forced, doubtful, errors, blunders seen
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const Revision& j = juicios[static_cast<size_t>(i)];
        const TurnoJugado& t = r.turnos[static_cast<size_t>(i)];
        EXPECT_EQ(Str(v.Lista->item(i, 0)->text()), t.color == kBlanca ? "White" : "Brown");
        EXPECT_EQ(Str(v.Lista->item(i, 1)->text()).rfind(FormatearTurno(t), 0), 0u);
        const char* marca = j.marca == Marca::Forzada ? "Forced"
                            : j.marca == Marca::Dudosa ? "Doubtful"
                            : j.marca == Marca::Error  ? "Error"
                            : j.marca == Marca::Pifia  ? "Blunder"
                                                       : "";
        EXPECT_EQ(Str(v.Lista->item(i, 3)->text()), marca);
        if (j.marca == Marca::Forzada) {
            ++marcas[0];
            EXPECT_EQ(Str(v.Lista->item(i, 2)->text()), "");
            continue;
        }
        EXPECT_EQ(v.Lista->item(i, 2)->text(), QString::number(100.0 * j.perdida, 'f', 1) + QStringLiteral(" %"));
        const Posicion antes = r.En(static_cast<size_t>(i), 0).posicion;
        const std::vector<PasoTurno> mejor(j.mejorTurno.pasos.begin(), j.mejorTurno.pasos.begin() + j.mejorTurno.n);
        EXPECT_EQ(v.Lista->item(i, 4)->text(), j.perdida > 0 ? JugadaEnNotacion(t.color, antes, mejor) : QString());
        // The colour repeats the mark: the three marks tint their rows apart.
        if (j.marca >= Marca::Dudosa) {
            ++marcas[static_cast<size_t>(j.marca) - 1];
            EXPECT_NE(v.Lista->item(i, 1)->background().color(), v.Lista->palette().color(QPalette::Base));
        }
    }
    EXPECT_GT(marcas[1] + marcas[2] + marcas[3], 3) << "random plays are judged doubtful, errors and blunders";
    // The summary: each side's moves judged, marks and mean loss, by the players' names.
    for (size_t l = 0; l < 2; ++l) {
        size_t juzgadas = 0, dudosas = 0, errores = 0, pifias = 0;
        double suma = 0;
        for (size_t i = 0; i < r.turnos.size(); ++i) {
            if (static_cast<size_t>(Lado(r.turnos[i].color)) != l || juicios[i].marca == Marca::Forzada) continue;
            ++juzgadas;
            suma += juicios[i].perdida;
            dudosas += juicios[i].marca == Marca::Dudosa;
            errores += juicios[i].marca == Marca::Error;
            pifias += juicios[i].marca == Marca::Pifia;
        }
        const std::string linea = std::string(l == 0 ? "White (Ana) \u2014 " : "Brown (Beto) \u2014 ") +
                                  "moves judged: " + std::to_string(juzgadas) + ", doubtful: " + std::to_string(dudosas) +
                                  ", errors: " + std::to_string(errores) + ", blunders: " + std::to_string(pifias) +
                                  "; mean loss per move: " +
                                  Str(QString::number(100.0 * suma / static_cast<double>(juzgadas), 'f', 1)) + " %";
        EXPECT_NE(Str(v.Resumen->text()).find(linea), std::string::npos) << v.Resumen->text().toStdString();
    }
    // A side's own name, as a new game records it, is not repeated.
    Registro sinNombres = r;
    sinNombres.nombres = {"White", "Expert"};
    v.Revisar(sinNombres);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Revisando(); }, kEsperaRevision));
    EXPECT_TRUE(v.Resumen->text().startsWith(QStringLiteral("White \u2014 "))) << Str(v.Resumen->text());
    EXPECT_TRUE(v.Resumen->text().contains(QStringLiteral("\nBrown (Expert) \u2014 "))) << Str(v.Resumen->text());
    EXPECT_FALSE(v.Lista->accessibleName().isEmpty());
    EXPECT_FALSE(v.Resumen->accessibleName().isEmpty());
}

// A turn still under way (dice rolled, the steps not all played) is not judged:
// it has no move yet.
TEST(VentanaRevision, TheTurnUnderWayIsNotReviewed) {
    Registro r = JuegoAlAzar(3, 6);
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 6, 5));
    ASSERT_FALSE(r.TurnoValido(r.turnos.size() - 1));
    VentanaRevision v(Pesos(), {}, {}, {});
    v.Revisar(r);
    EXPECT_EQ(v.Lista->rowCount(), 6);
    EXPECT_EQ(v.registro().turnos.size(), 6u);
}

class RevisionEnLaVentana : public VentanaConTeclas {
protected:
    void SetUp() override {
        VentanaConTeclas::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS),
                                programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    }
    // The game opened on the board from a match file, as Open Game does.
    void Abrir(const Registro& r) {
        const auto mat = EscribirMat({r});
        ASSERT_TRUE(std::holds_alternative<std::string>(mat));
        const QString ruta = config_.filePath(QStringLiteral("juego.mat"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(std::get<std::string>(mat)));
        f.close();
        ASSERT_TRUE(w_->AbrirPartida(ruta));
        Esperar();
    }
    // A key to whatever has the focus in the review window, which keeps it.
    void TeclaEn(QWidget* ventana, Qt::Key tecla) {
        ASSERT_EQ(QApplication::activeWindow(), ventana);
        QTest::keyClick(QApplication::focusWidget(), tecla);
        Esperar();
    }
};

// Keys step through the moves: each row shows the position before its move
// on the window's own board, with the move played and the best as arrows; the
// game on the main board goes on untouched, before and after Escape closes it.
TEST_F(RevisionEnLaVentana, KeysStepThroughTheMovesAndTheGameIsUntouched) {
    Registro juego = JuegoAlAzar(11, 30);
    juego.nombres = {"White", "Brown"};  // two players: the game waits for white's move
    Abrir(juego);
    const Registro registro = w_->board().registro();
    const Estado estado = w_->board().estado();
    ASSERT_GE(registro.turnos.size(), 30u);

    // The weights came after the window: the Game menu finds them when it opens.
    auto* menu = w_->findChild<QMenu*>(QStringLiteral("mnuGame"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    ASSERT_TRUE(w_->Accion("mnuRevisar")->isEnabled());
    Tecla(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    auto* v = w_->findChild<VentanaRevision*>();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == v; }));
    EXPECT_EQ(QApplication::focusWidget(), v->Lista);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->Revisando(); }, kEsperaRevision));
    ASSERT_EQ(v->Lista->rowCount(), 30) << "the turn under way is not reviewed";

    Revisor revisor(Pesos());
    const std::vector<Revision> juicios = revisor.RevisarJuego(v->registro());
    int mejores = 0;
    const auto comprobar = [&](size_t turno) {
        SCOPED_TRACE(turno);
        ASSERT_EQ(v->TurnoMostrado(), std::optional<size_t>(turno));
        EXPECT_EQ(v->Lista->currentRow(), static_cast<int>(turno));
        const TurnoJugado& t = registro.turnos[turno];
        const Instante antes = registro.En(turno, 0);
        const Estado& e = v->Tablero().estado();
        EXPECT_EQ(Posicion::De(e), antes.posicion);
        EXPECT_EQ(e.Turno, t.color);
        EXPECT_EQ(e.Dado[0].Cara, t.dado1);
        EXPECT_EQ(e.Dado[1].Cara, t.dado2);
        // The move played as the blue arrows, the best as the gold ones.
        const Revision& j = juicios[turno];
        EXPECT_EQ(v->Vista().Jugada().size(), t.pasos.size());
        const std::vector<PasoTurno> mejor(j.mejorTurno.pasos.begin(), j.mejorTurno.pasos.begin() + j.mejorTurno.n);
        EXPECT_EQ(v->Vista().PistaPasos(), mejor);
        EXPECT_EQ(v->Vista().Pista().size(), mejor.size());
        // Where the move played is the best, its arrows are the best's moved
        // toward the case's edges, side by side with them.
        if (!t.pasos.empty() && PasosDe(t) == mejor) {
            ++mejores;
            const auto jugada = v->Vista().Jugada(), pista = v->Vista().Pista();
            ASSERT_EQ(jugada.size(), pista.size());
            for (size_t k = 0; k < jugada.size(); ++k) {
                for (const auto& [a, b] : {std::pair{jugada[k].p1(), pista[k].p1()}, std::pair{jugada[k].p2(), pista[k].p2()}}) {
                    EXPECT_EQ(a.x(), b.x());
                    EXPECT_NEAR(std::abs(a.y() - b.y()), VentanaRevision::kCorrimiento, 1e-6);
                    EXPECT_LT(std::min(a.y(), BoardView::kAlto - a.y()), std::min(b.y(), BoardView::kAlto - b.y()));
                }
            }
        }
    };
    comprobar(0);
    // Each key from the row before: where it must lead (PageUp and PageDown
    // go further than one move, within the list).
    const Qt::Key teclas[] = {Qt::Key_Down, Qt::Key_Down,     Qt::Key_Up,   Qt::Key_End, Qt::Key_Home,
                              Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Up};
    for (const Qt::Key tecla : teclas) {
        const int antes = v->Lista->currentRow();
        TeclaEn(v, tecla);
        const int ahora = v->Lista->currentRow();
        switch (tecla) {
            case Qt::Key_Down: EXPECT_EQ(ahora, std::min(antes + 1, 29)); break;
            case Qt::Key_Up: EXPECT_EQ(ahora, std::max(antes - 1, 0)); break;
            case Qt::Key_Home: EXPECT_EQ(ahora, 0); break;
            case Qt::Key_End: EXPECT_EQ(ahora, 29); break;
            case Qt::Key_PageDown: EXPECT_GT(ahora, antes + 1); break;
            case Qt::Key_PageUp: EXPECT_LT(ahora, antes - 1); break;
            default: break;
        }
        comprobar(static_cast<size_t>(ahora));
    }
    for (int i = 0; i < 29; ++i) {
        TeclaEn(v, Qt::Key_Down);
        comprobar(static_cast<size_t>(v->Lista->currentRow()));
    }
    EXPECT_EQ(v->Lista->currentRow(), 29);
    EXPECT_GT(mejores, 0) << "some move played was the best";

    // Tab reaches every control and comes back to the list.
    std::vector<QWidget*> vistos;
    for (int i = 0; i < 5; ++i) {
        TeclaEn(v, Qt::Key_Tab);
        vistos.push_back(QApplication::focusWidget());
    }
    for (QWidget* w : {static_cast<QWidget*>(v->Resumen), static_cast<QWidget*>(v->BtnActual),
                       static_cast<QWidget*>(v->BtnAbrir), static_cast<QWidget*>(v->BtnCerrar),
                       static_cast<QWidget*>(v->Lista)})
        EXPECT_NE(std::find(vistos.begin(), vistos.end(), w), vistos.end()) << Str(w->objectName());

    EXPECT_TRUE(w_->board().registro() == registro) << "the review changed the game's record";
    EXPECT_TRUE(w_->board().estado() == estado) << "the review changed the board";
    v->Lista->setFocus();
    TeclaEn(v, Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(w_->board().registro() == registro);
    EXPECT_TRUE(w_->board().estado() == estado);
    // The game goes on: white plays its turn.
    EXPECT_TRUE(w_->board().estado().Jugando);
}

// A file of several games: the one asked for is reviewed; a file that cannot
// be read is said in a box and the review shown stays.
TEST_F(RevisionEnLaVentana, AGameOfAFileIsReviewedAndABadFileChangesNothing) {
    const Registro a = JuegoAlAzar(21, 12), b = JuegoAlAzar(22, 16);
    const auto mat = EscribirMat({a, b});
    ASSERT_TRUE(std::holds_alternative<std::string>(mat));
    const QString ruta = config_.filePath(QStringLiteral("dos.mat"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(std::get<std::string>(mat)));
    f.close();
    w_->mnuRevisar_Click();
    auto* v = w_->findChild<VentanaRevision*>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Lista->rowCount(), 0);
    EXPECT_EQ(Str(v->Resumen->text()), "The game has no moves to review yet.");
    ASSERT_TRUE(v->AbrirArchivo(ruta, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->Revisando(); }, kEsperaRevision));
    EXPECT_EQ(v->registro().turnos, b.turnos);
    EXPECT_EQ(v->Lista->rowCount(), 16);

    const QString malo = config_.filePath(QStringLiteral("malo.mat"));
    QFile m(malo);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("not a match file\n");
    m.close();
    const size_t vistos = contestador_.vistos.size();
    EXPECT_FALSE(v->AbrirArchivo(malo));
    ASSERT_EQ(contestador_.vistos.size(), vistos + 1);
    EXPECT_NE(contestador_.vistos.back().find("cannot be read"), std::string::npos) << contestador_.vistos.back();
    EXPECT_EQ(v->registro().turnos, b.turnos);
    EXPECT_EQ(v->Lista->rowCount(), 16);
}

// A finished game is reviewed at its end and the person's mean loss per move
// goes into the statistics and the settings file at once; between two players
// both sides' moves count.
TEST_F(RevisionEnLaVentana, AFinishedGameAddsItsMeanLossToTheStatistics) {
    Registro juego = JuegoAlAzar(31, 100000);
    ASSERT_NE(juego.ganador, 0);
    juego.nombres = {"White", "Brown"};
    const TurnoJugado ultimo = juego.turnos.back();
    juego.turnos.pop_back();
    juego.ganador = 0;
    // The last roll comes again, and its move is typed.
    w_->azar = {FakeHost::Face(ultimo.dado1), FakeHost::Face(ultimo.dado2)};
    Abrir(juego);
    ASSERT_EQ(w_->board().estado().Turno, ultimo.color);
    ASSERT_TRUE(w_->estadisticas().Revisados().empty());
    JugadaEscrita escrita(w_->board(), *w_->view(), [] { return true; }, {}, w_.get());
    escrita.Campo->setText(QString::fromStdString(FormatearPasos(ultimo.color, ultimo.pasos, Forma::Pasos)));
    ASSERT_TRUE(escrita.Jugar()) << escrita.Mensaje->text().toStdString();
    Esperar();
    ASSERT_NE(w_->board().registro().ganador, 0);

    // Judged from the event loop a slice at a time, on a copy of the game's
    // record: a new game started meanwhile changes nothing of it.
    const Registro ganado = w_->board().registro();
    w_->board().mnuNew_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w_->estadisticas().Revisados().empty(); }, kEsperaRevision));
    Revisor revisor(Pesos());
    const auto lados = Resumir(ganado, revisor.RevisarJuego(ganado));
    const size_t juzgadas = lados[0].juzgadas + lados[1].juzgadas;
    const auto revisados = w_->estadisticas().Revisados();
    ASSERT_EQ(revisados.size(), 1u);
    EXPECT_EQ(revisados[0].jugadas, juzgadas);
    EXPECT_NEAR(revisados[0].perdida, (lados[0].perdida + lados[1].perdida) / static_cast<double>(juzgadas), 1e-5);
    EXPECT_NEAR(static_cast<double>(revisados[0].fecha), static_cast<double>(QDateTime::currentSecsSinceEpoch()), 120);
    EXPECT_EQ(Estadisticas::LeerRevisados(w_->estadisticas().Archivo()), revisados) << "kept at once";
}

// Without the Expert's weights there is no review: the command says so calmly
// and is greyed out.
TEST_F(VentanaConTeclas, WithoutTheWeightsTheReviewIsUnavailable) {
    QAction* revisar = w_->Accion("mnuRevisar");
    ASSERT_NE(revisar, nullptr);
    EXPECT_FALSE(revisar->isEnabled());
    w_->mnuRevisar_Click();
    ASSERT_FALSE(contestador_.vistos.empty());
    EXPECT_NE(contestador_.vistos.back().find("cannot be reviewed without the Expert's weights"), std::string::npos);
    EXPECT_EQ(w_->findChild<VentanaRevision*>(), nullptr);
    EXPECT_FALSE(revisar->isEnabled());
}

// A long game is judged a slice at a time: the first rows come first, the row
// shown gets its judgement once it has one, and the summary says how far the
// review is until it is done.
TEST(VentanaRevision, ALongGameIsJudgedASliceAtATime) {
    Registro r;
    for (unsigned semilla = 40; r.turnos.size() < 200; ++semilla) r = JuegoAlAzar(semilla, 200);
    VentanaRevision v(Pesos(), {}, {}, {});
    v.Revisar(r);
    ASSERT_TRUE(v.Revisando()) << "200 turns are not judged in one slice";
    EXPECT_TRUE(v.Resumen->text().startsWith(QStringLiteral("Reviewing: 0 of 200 moves")))
        << v.Resumen->text().toStdString();
    EXPECT_TRUE(v.Detalle->text().endsWith(QStringLiteral("not reviewed yet."))) << v.Detalle->text().toStdString();
    QCoreApplication::processEvents();  // one slice
    ASSERT_TRUE(v.Revisando());
    const size_t hechos = v.Juicios().size();
    EXPECT_GT(hechos, 0u);
    EXPECT_LT(hechos, 200u);
    EXPECT_NE(Str(v.Resumen->text()).find(std::to_string(hechos) + " of 200"), std::string::npos);
    EXPECT_FALSE(v.Detalle->text().endsWith(QStringLiteral("not reviewed yet.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.Revisando(); }, kEsperaRevision));
    Revisor revisor(Pesos());
    const auto juicios = revisor.RevisarJuego(r);
    ASSERT_EQ(v.Juicios().size(), juicios.size());
    for (size_t i = 0; i < juicios.size(); ++i) {
        EXPECT_EQ(v.Juicios()[i].perdida, juicios[i].perdida) << i;
        EXPECT_EQ(v.Juicios()[i].marca, juicios[i].marca) << i;
    }
    EXPECT_TRUE(v.Resumen->text().startsWith(QStringLiteral("White (Ana) \u2014 ")));
}

// F1 in the window asks for the help, whatever has the focus there.
TEST(VentanaRevision, F1AsksForTheHelp) {
    int ayudas = 0;
    VentanaRevision v(Pesos(), {}, [&] { ++ayudas; }, {});
    v.Revisar(JuegoAlAzar(5, 4));
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &v; }));
    for (QWidget* foco : {static_cast<QWidget*>(v.Lista), static_cast<QWidget*>(v.BtnCerrar)}) {
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_F1);
    }
    EXPECT_EQ(ayudas, 2);
}

}  // namespace
}  // namespace dorvane::test
