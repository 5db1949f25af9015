// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics: the chi-square verdict, what is counted, how it is stored and
// read back from a spoiled file, and the dialog that shows it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <thread>

#include "dialogs/FrmEstadisticas.h"
#include "settings/Estadisticas.h"

using namespace dorvane;

namespace {

using Caras = std::array<uint64_t, 6>;

bool Escribir(const QString& archivo, const QByteArray& contenido) {
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenido) == contenido.size();
}

QByteArray Contenido(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- The verdict ------------------------------------------------------------------

TEST(ChiCuadrado, ValuesAndVerdictsAtTheOnePercentLevel) {
    struct Caso {
        Caras caras;
        double x2;
        Veredicto veredicto;
    } casos[] = {
        {{10, 10, 10, 10, 10, 10}, 0.0, Veredicto::Justo},
        {{5, 8, 9, 8, 10, 20}, 13.4, Veredicto::Justo},      // high, not beyond 15.086
        {{4, 6, 8, 10, 12, 20}, 16.0, Veredicto::Injusto},   // just beyond
        {{5, 5, 5, 5, 5, 5}, 0.0, Veredicto::Justo},         // thirty throws: judged
        {{0, 0, 0, 0, 0, 29}, 145.0, Veredicto::PocosDatos},  // fewer: not judged, however lopsided
        {{0, 0, 0, 0, 0, 0}, 0.0, Veredicto::PocosDatos},
    };
    for (const Caso& c : casos) {
        EXPECT_NEAR(ChiCuadrado(c.caras), c.x2, 1e-9) << c.x2;
        EXPECT_EQ(Juzgar(c.caras), c.veredicto) << c.x2;
    }
}

// The test answers what it is for: a fair die passes, a die that shows six a
// little more often than it should fails once enough throws are in.
TEST(ChiCuadrado, TellsAFairDieFromALoadedOne) {
    std::mt19937_64 azar(7);
    Caras justo{}, cargado{};
    for (int i = 0; i < 60000; ++i) ++justo[std::uniform_int_distribution<int>(0, 5)(azar)];
    // Six comes up a quarter of the time instead of a sixth.
    std::discrete_distribution<int> trucado({3, 3, 3, 3, 3, 5});
    for (int i = 0; i < 6000; ++i) ++cargado[static_cast<size_t>(trucado(azar))];
    EXPECT_EQ(Juzgar(justo), Veredicto::Justo) << ChiCuadrado(justo);
    EXPECT_EQ(Juzgar(cargado), Veredicto::Injusto) << ChiCuadrado(cargado);
}

// ---- Counting and storing ---------------------------------------------------------------

class EstadisticasTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Archivo() const { return dir_.filePath(QStringLiteral("Dorvane.ini")); }
    QTemporaryDir dir_;
};

TEST_F(EstadisticasTest, CountsEachSidesFacesDoublesAndGamesPerKind) {
    Estadisticas e(Archivo());
    e.Tirada(1, 3, 3);
    e.Tirada(1, 2, 5);
    e.Tirada(-1, 1, 6);
    e.Partida(2, -1);  // lost at Advanced
    e.Partida(1, 1);   // won at Beginner
    e.Partida(0, 1);   // white won between two players
    e.Partida(3, -1);  // lost at Expert
    // Nothing that the rules could not have reported counts.
    e.Tirada(0, 1, 1);
    e.Tirada(1, 0, 7);
    e.Partida(4, 1);
    e.Partida(1, 0);

    const Totales& t = e.EstaVez();
    EXPECT_EQ(t.dados[0].caras, (Caras{0, 1, 2, 0, 1, 0}));
    EXPECT_EQ(t.dados[0].dobles, 1u);
    EXPECT_EQ(t.dados[0].tiradas, 2u);
    EXPECT_EQ(t.dados[1].caras, (Caras{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(t.dados[1].dobles, 0u);
    EXPECT_EQ(t.ganadas[2][1], 1u);
    EXPECT_EQ(t.ganadas[1][0], 1u);
    EXPECT_EQ(t.ganadas[0][0], 1u);
    EXPECT_EQ(t.ganadas[3][1], 1u);
    EXPECT_EQ(t.ganadas[0][1] + t.ganadas[1][1] + t.ganadas[2][0] + t.ganadas[3][0], 0u);
    EXPECT_EQ(e.Siempre(), t);  // nothing stored before
    EXPECT_FALSE(QFile::exists(Archivo()));  // counting writes nothing by itself
}

// Two runs from one folder each add their own counts to what the file holds, and
// the preferences in the same file stay as they were.
TEST_F(EstadisticasTest, RunsAddUpInTheFileBesideThePreferences) {
    ASSERT_TRUE(Escribir(Archivo(), "[Config]\nNivel=Avanzado\nSonido=0\n"));
    Estadisticas a(Archivo());
    a.Tirada(1, 4, 4);
    ASSERT_TRUE(a.Guardar());
    EXPECT_EQ(Estadisticas::Leer(Archivo()), a.EstaVez());

    Estadisticas b(Archivo());  // a second run
    EXPECT_EQ(b.Siempre().dados[0].tiradas, 1u);
    EXPECT_EQ(b.EstaVez().dados[0].tiradas, 0u);
    b.Tirada(1, 2, 2);
    a.Tirada(1, 1, 2);
    ASSERT_TRUE(a.Guardar());
    ASSERT_TRUE(b.Guardar());
    const Totales t = Estadisticas::Leer(Archivo());
    EXPECT_EQ(t.dados[0].tiradas, 3u);
    EXPECT_EQ(t.dados[0].dobles, 2u);
    EXPECT_EQ(t.dados[0].caras, (Caras{1, 3, 0, 2, 0, 0}));
    EXPECT_EQ(b.Siempre(), t);

    QSettings s(Archivo(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Config/Nivel").toString(), "Avanzado");
    EXPECT_EQ(s.value("Config/Sonido").toString(), "0");
    EXPECT_EQ(s.value("Estadisticas/Blancas_Cara2").toString(), "3");
}

// Two copies of the game writing at the same moment: under the file's lock
// each adds its counts to what the other has just written. A write that finds
// the lock held too long fails and keeps its counts for the next one; no count
// is ever lost or written twice.
TEST_F(EstadisticasTest, TwoCopiesWritingAtOnceLoseNoCount) {
    constexpr uint64_t kVeces = 60;
    Estadisticas a(Archivo()), b(Archivo());
    const auto jugar = [&](Estadisticas& e, int16_t ganador) {
        for (uint64_t i = 0; i < kVeces; ++i) {
            e.Tirada(ganador, 6, 5);
            e.Partida(0, ganador);
            e.Guardar();
        }
    };
    std::thread blancas(jugar, std::ref(a), int16_t{1});
    std::thread cafes(jugar, std::ref(b), int16_t{-1});
    blancas.join();
    cafes.join();
    EXPECT_TRUE(a.Guardar());  // whatever a busy lock held back
    EXPECT_TRUE(b.Guardar());
    const Totales t = Estadisticas::Leer(Archivo());
    EXPECT_EQ(t.ganadas[0][0], kVeces);
    EXPECT_EQ(t.ganadas[0][1], kVeces);
    EXPECT_EQ(t.dados[0].tiradas, kVeces);
    EXPECT_EQ(t.dados[1].tiradas, kVeces);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Dorvane.ini")})
        << "neither a lock nor a temporary file is left";
}

// While another live copy holds the lock, a write waits, then fails and
// touches nothing; the counts it held back go with the next write.
TEST_F(EstadisticasTest, ALockHeldByAnotherCopyHoldsTheWriteBack) {
    Estadisticas e(Archivo());
    e.Tirada(1, 3, 3);
    ASSERT_TRUE(e.Guardar());
    const QByteArray antes = Contenido(Archivo());
    e.Tirada(1, 2, 1);
    {
        QLockFile otra(Archivo() + QStringLiteral(".lock"));
        ASSERT_TRUE(otra.tryLock(0));
        EXPECT_FALSE(e.Guardar());
        EXPECT_EQ(Contenido(Archivo()), antes);
        EXPECT_EQ(e.Siempre().dados[0].tiradas, 2u) << "the held-back roll still counts";
    }
    ASSERT_TRUE(e.Guardar());
    EXPECT_EQ(Estadisticas::Leer(Archivo()).dados[0].tiradas, 2u);
    EXPECT_EQ(Estadisticas::Leer(Archivo()).dados[0].dobles, 1u);
}

// A spoiled value reads as zero; every other value, and the preferences, are
// kept, and the next write puts a sound number in its place.
TEST_F(EstadisticasTest, ASpoiledValueReadsAsZeroAndSpoilsNothingElse) {
    ASSERT_TRUE(Escribir(Archivo(),
                         "[Config]\nNivel=Avanzado\n\n[Estadisticas]\n"
                         "Blancas_Cara1=abc\nBlancas_Cara2=-4\nBlancas_Cara3=1.5\n"
                         "Blancas_Cara4=99999999999999999999999\nBlancas_Cara5=7, 8\nBlancas_Cara6=12\n"
                         "Cafes_Dobles=\" 3 \"\nCafes_Tiradas=0x10\nAvanzado_GananCafes=5\n"));
    const Totales leido = Estadisticas::Leer(Archivo());
    EXPECT_EQ(leido.dados[0].caras, (Caras{0, 0, 0, 0, 0, 12}));
    EXPECT_EQ(leido.dados[1].dobles, 3u);
    EXPECT_EQ(leido.dados[1].tiradas, 0u);
    EXPECT_EQ(leido.ganadas[2][1], 5u);

    Estadisticas e(Archivo());
    e.Tirada(1, 6, 1);
    ASSERT_TRUE(e.Guardar());
    QSettings s(Archivo(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Estadisticas/Blancas_Cara6").toString(), "13");
    EXPECT_EQ(s.value("Estadisticas/Blancas_Cara1").toString(), "1");
    EXPECT_EQ(s.value("Estadisticas/Avanzado_GananCafes").toString(), "5");
    EXPECT_EQ(s.value("Config/Nivel").toString(), "Avanzado");
}

// A file that is not a settings file reads as no counts; the first write makes
// it one, with the counts of this run.
TEST_F(EstadisticasTest, AFileThatIsNoSettingsFileIsReplacedByTheCounts) {
    ASSERT_TRUE(Escribir(Archivo(), QByteArray("\x00\x01\xff\xfe[Estadisticas]\x00Blancas_Cara1=9\n\x80", 35)));
    Estadisticas e(Archivo());
    EXPECT_EQ(e.Siempre(), Totales{});
    e.Tirada(-1, 5, 5);
    EXPECT_TRUE(e.Guardar());
    const Totales t = Estadisticas::Leer(Archivo());
    EXPECT_EQ(t.dados[1].dobles, 1u);
    EXPECT_EQ(t.dados[1].caras, (Caras{0, 0, 0, 0, 2, 0}));
}

// A folder in the file's place cannot be written: the counts stay for the next try.
TEST_F(EstadisticasTest, AFailedWriteKeepsTheCountsForTheNextOne) {
    ASSERT_TRUE(QDir().mkpath(Archivo()));
    Estadisticas e(Archivo());
    e.Tirada(1, 2, 3);
    EXPECT_FALSE(e.Guardar());
    EXPECT_EQ(e.Siempre().dados[0].tiradas, 1u);
    ASSERT_TRUE(QDir().rmdir(Archivo()));
    EXPECT_TRUE(e.Guardar());
    EXPECT_EQ(Estadisticas::Leer(Archivo()).dados[0].tiradas, 1u);
}

TEST_F(EstadisticasTest, ResetZeroesThisRunAndTheFileButNotThePreferences) {
    ASSERT_TRUE(Escribir(Archivo(), "[Config]\nSonido=0\n"));
    Estadisticas e(Archivo());
    e.Tirada(1, 1, 1);
    e.Partida(0, -1);
    ASSERT_TRUE(e.Guardar());
    e.Tirada(1, 2, 3);
    ASSERT_TRUE(e.Reiniciar());
    EXPECT_EQ(e.EstaVez(), Totales{});
    EXPECT_EQ(e.Siempre(), Totales{});
    EXPECT_EQ(Estadisticas::Leer(Archivo()), Totales{});
    QSettings s(Archivo(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Config/Sonido").toString(), "0");
}

// ---- The reviewed games -------------------------------------------------------------------

JuegoRevisado Juego(int64_t fecha, double perdida, uint32_t jugadas) { return {fecha, perdida, jugadas}; }

// The reviewed games come back as written, oldest first, beside the counts and
// the preferences; a second run adds its own after the first's; the latest
// kMaximoRevisados are kept.
TEST_F(EstadisticasTest, ReviewedGamesRoundTripInOrderAndTheLatestAreKept) {
    ASSERT_TRUE(Escribir(Archivo(), "[Config]\nNivel=Avanzado\n"));
    Estadisticas a(Archivo());
    EXPECT_TRUE(a.Revisados().empty());
    a.Tirada(1, 2, 3);
    a.Revisado(Juego(1766100000, 0.0125, 31));
    a.Revisado(Juego(1766100500, 0.04, 28));
    a.Revisado(Juego(1766100900, 0.3, 0));  // no move judged: nothing to show
    EXPECT_EQ(a.Revisados().size(), 2u);
    EXPECT_TRUE(Estadisticas::LeerRevisados(Archivo()).empty()) << "nothing is written before Guardar";
    ASSERT_TRUE(a.Guardar());
    const std::vector<JuegoRevisado> escritos = {Juego(1766100000, 0.0125, 31), Juego(1766100500, 0.04, 28)};
    EXPECT_EQ(Estadisticas::LeerRevisados(Archivo()), escritos);
    EXPECT_EQ(Estadisticas(Archivo()).Revisados(), escritos);
    EXPECT_EQ(Estadisticas::Leer(Archivo()).dados[0].tiradas, 1u);
    EXPECT_EQ(QSettings(Archivo(), QSettings::IniFormat).value("Config/Nivel").toString(), "Avanzado");

    Estadisticas b(Archivo());
    for (int i = 0; i < static_cast<int>(kMaximoRevisados) + 5; ++i) b.Revisado(Juego(1766200000 + i, 0.001 * (i % 50), 20));
    ASSERT_TRUE(b.Guardar());
    const auto todos = Estadisticas::LeerRevisados(Archivo());
    ASSERT_EQ(todos.size(), kMaximoRevisados);
    EXPECT_EQ(todos.front().fecha, 1766200005) << "the oldest went first";
    EXPECT_EQ(todos.back().fecha, 1766200000 + static_cast<int64_t>(kMaximoRevisados) + 4);
    EXPECT_EQ(b.Revisados(), todos);
}

// A spoiled entry is skipped and the others are kept; a file from before the
// reviews, with no such key, holds none and its counts read as ever.
TEST_F(EstadisticasTest, ASpoiledReviewedGameIsSkipped) {
    struct Caso {
        const char* valor;
        std::vector<JuegoRevisado> leidos;
    };
    const JuegoRevisado j1 = Juego(1766100000, 0.02, 30), j2 = Juego(1766100003, 0.01, 12);
    const Caso casos[] = {
        {"1766100000:0.02:30 1766100003:0.01:12", {j1, j2}},
        {"abc 1766100000:0.02:30 x:y:z 1766100003:0.01:12", {j1, j2}},
        {"1766100000:0.02:30 1766100001:-0.1:3 1766100002:1.5:3 1766100004:nan:3 1766100003:0.01:12", {j1, j2}},
        {"1766100000:0.02:30 1766100002:0.5:0 0:0.5:3 -5:0.5:3 1766100005:0.5:-2 1766100003:0.01:12", {j1, j2}},
        {"1766100000:0.02:30:9 1766100003:0.01 1766100003:0.01:12", {j2}},
        {"1766100000:0.02:30   1766100003:0.01:12  ", {j1, j2}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        ASSERT_TRUE(Escribir(Archivo(), QByteArray("[Estadisticas]\nBlancas_Tiradas=4\nRevisados=") + c.valor + "\n"));
        EXPECT_EQ(Estadisticas::LeerRevisados(Archivo()), c.leidos);
        EXPECT_EQ(Estadisticas::Leer(Archivo()).dados[0].tiradas, 4u);
    }
    ASSERT_TRUE(Escribir(Archivo(), "[Estadisticas]\nBlancas_Tiradas=4\n"));
    EXPECT_TRUE(Estadisticas::LeerRevisados(Archivo()).empty());
    // The next write keeps what could be read and adds the new.
    ASSERT_TRUE(Escribir(Archivo(), "[Estadisticas]\nRevisados=abc 1766100000:0.02:30\n"));
    Estadisticas e(Archivo());
    e.Revisado(j2);
    ASSERT_TRUE(e.Guardar());
    EXPECT_EQ(Estadisticas::LeerRevisados(Archivo()), (std::vector<JuegoRevisado>{j1, j2}));
}

// Two copies finishing games at once: each adds its games to what the other
// has just written, under the file's lock; none is lost or written twice.
TEST_F(EstadisticasTest, TwoCopiesAddingReviewedGamesAtOnceLoseNone) {
    constexpr int kVeces = 40;
    Estadisticas a(Archivo()), b(Archivo());
    const auto jugar = [&](Estadisticas& e, int64_t base) {
        for (int i = 0; i < kVeces; ++i) {
            e.Revisado(Juego(base + i, 0.01, 10));
            e.Partida(0, 1);
            e.Guardar();
        }
    };
    std::thread una(jugar, std::ref(a), int64_t{1766100000});
    std::thread otra(jugar, std::ref(b), int64_t{1766200000});
    una.join();
    otra.join();
    EXPECT_TRUE(a.Guardar());
    EXPECT_TRUE(b.Guardar());
    const auto todos = Estadisticas::LeerRevisados(Archivo());
    ASSERT_EQ(todos.size(), 2u * kVeces);
    std::set<int64_t> fechas;
    for (const JuegoRevisado& j : todos) fechas.insert(j.fecha);
    EXPECT_EQ(fechas.size(), 2u * kVeces) << "a game written twice";
    EXPECT_EQ(Estadisticas::Leer(Archivo()).ganadas[0][0], 2u * kVeces);
}

TEST_F(EstadisticasTest, ResetClearsTheReviewedGames) {
    Estadisticas e(Archivo());
    e.Revisado(Juego(1766100000, 0.02, 30));
    ASSERT_TRUE(e.Guardar());
    e.Revisado(Juego(1766100001, 0.03, 30));
    ASSERT_TRUE(e.Reiniciar());
    EXPECT_TRUE(e.Revisados().empty());
    EXPECT_TRUE(Estadisticas::LeerRevisados(Archivo()).empty());
    ASSERT_TRUE(e.Guardar());
    EXPECT_TRUE(Estadisticas::LeerRevisados(Archivo()).empty()) << "the game held back is gone too";
}

// ---- The dialog ---------------------------------------------------------------------------

// Answers the next message box with `boton`, once.
void Contestar(QMessageBox::StandardButton boton, QString* texto) {
    QTimer::singleShot(0, [boton, texto] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *texto = box->text();
        box->button(boton)->click();
    });
}

TEST_F(EstadisticasTest, TheDialogShowsBothRunsAndResetAsksFirst) {
    {
        Estadisticas antes(Archivo());
        for (int i = 0; i < 10; ++i) antes.Tirada(-1, 6, 6);  // an earlier run: brown's sixes
        ASSERT_TRUE(antes.Guardar());
    }
    Estadisticas e(Archivo());
    e.Tirada(1, 3, 3);
    e.Tirada(-1, 1, 2);
    e.Partida(2, -1);
    FrmEstadisticas d(e);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Statistics");
    EXPECT_EQ(d.Pestanas->tabText(0), "This run");
    EXPECT_EQ(d.Pestanas->tabText(1), "All runs");
    EXPECT_TRUE(d.Partidas[0]->text().contains("vs. Computer, Advanced: won 0, lost 1"));
    EXPECT_TRUE(d.Dados[0][0]->text().startsWith("White: 1 rolls, 1 doubles; faces 1 to 6: 0, 0, 2, 0, 0, 0."));
    EXPECT_TRUE(d.Dados[0][1]->text().contains("too few throws to judge"));
    // All runs: brown's 22 throws, twenty of them sixes.
    EXPECT_TRUE(d.Dados[1][1]->text().startsWith("Brown: 11 rolls, 10 doubles; faces 1 to 6: 1, 1, 0, 0, 0, 20."));
    // The bars follow the counts.
    EXPECT_EQ(d.Graficas[1]->Barra(1, 6).height(), 20 * d.Graficas[1]->Barra(1, 1).height());
    EXPECT_EQ(d.Graficas[0]->Barra(0, 1).height(), 0);
    EXPECT_GT(d.Graficas[0]->Barra(0, 3).height(), 0);

    QString pregunta;
    Contestar(QMessageBox::No, &pregunta);
    d.BtnReiniciar->click();
    EXPECT_EQ(pregunta, "Set every count back to zero, for this run and for all runs?");
    EXPECT_EQ(e.Siempre().dados[1].tiradas, 11u);

    Contestar(QMessageBox::Yes, &pregunta);
    d.BtnReiniciar->click();
    EXPECT_EQ(e.Siempre(), Totales{});
    EXPECT_TRUE(d.Dados[1][1]->text().startsWith("Brown: 0 rolls, 0 doubles"));
    EXPECT_EQ(Estadisticas::Leer(Archivo()), Totales{});
}

// F1 opens the help from the dialog, whatever has the focus in it.
TEST_F(EstadisticasTest, F1OpensTheHelp) {
    Estadisticas e(Archivo());
    int ayudas = 0;
    FrmEstadisticas d(e, nullptr, [&] { ++ayudas; });
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (QWidget* w : {static_cast<QWidget*>(d.Pestanas), static_cast<QWidget*>(d.BtnCerrar)}) {
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    }
    EXPECT_EQ(ayudas, 2);
    EXPECT_TRUE(d.isVisible());
}

// The loss chart: with no reviewed game it says so and draws no point; with
// games, each is a dot where Punto puts it, inside the plot, in the chart's
// colour, and the text is gone.
TEST(GraficaPerdidas, DrawsEachGameOrSaysThereIsNone) {
    GraficaPerdidas g;
    g.resize(420, 240);
    const QColor granate(128, 0, 0);
    const auto pintados = [&] {
        const QImage img = g.grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        std::vector<QPoint> puntos;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (QColor(img.pixel(x, y)) == granate) puntos.emplace_back(qRound(x / dpr), qRound(y / dpr));
        return std::pair{img, puntos};
    };
    const QColor fondo = g.palette().color(QPalette::Window);
    {
        const auto [img, puntos] = pintados();
        EXPECT_TRUE(puntos.empty()) << "no game, no point";
        // The calm text, in the middle of the chart.
        const qreal dpr = img.devicePixelRatio();
        int tinta = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y = static_cast<int>(100 * dpr); y < static_cast<int>(140 * dpr); ++y)
                tinta += QColor(img.pixel(x, y)) != fondo;
        EXPECT_GT(tinta, 50);
        EXPECT_EQ(GraficaPerdidas::TextoVacio(), "No reviewed games yet.");
    }
    const std::vector<JuegoRevisado> juegos = {
        {1766100000, 0.030, 20}, {1766200000, 0.012, 25}, {1766300000, 0.045, 22}, {1766400000, 0.004, 30}};
    g.SetJuegos(juegos);
    EXPECT_EQ(g.Tope(), 0.05);
    const auto [img, puntos] = pintados();
    const QRectF area = g.Area();
    ASSERT_FALSE(puntos.empty());
    for (const QPoint& p : puntos) EXPECT_TRUE(area.adjusted(-5, -5, 5, 5).contains(p)) << p.x() << "," << p.y();
    for (size_t i = 0; i < juegos.size(); ++i) {
        const QPointF centro = g.Punto(i);
        const qreal dpr = img.devicePixelRatio();
        EXPECT_EQ(QColor(img.pixel(qRound(centro.x() * dpr), qRound(centro.y() * dpr))), granate) << i;
        EXPECT_TRUE(area.contains(centro));
    }
    // The higher the loss, the higher the dot.
    EXPECT_LT(g.Punto(2).y(), g.Punto(0).y());
    EXPECT_LT(g.Punto(0).y(), g.Punto(1).y());
    EXPECT_LT(g.Punto(1).y(), g.Punto(3).y());
    EXPECT_LT(g.Punto(0).x(), g.Punto(3).x());
}

// The dialog's third tab: the games of every run, and a reset clears them.
TEST_F(EstadisticasTest, TheLossTabShowsTheReviewedGamesAndResetClearsThem) {
    {
        Estadisticas antes(Archivo());
        antes.Revisado({1766100000, 0.02, 30});
        ASSERT_TRUE(antes.Guardar());
    }
    Estadisticas e(Archivo());
    e.Revisado({1766200000, 0.04, 20});
    FrmEstadisticas d(e);
    EXPECT_EQ(d.Pestanas->count(), 3);
    EXPECT_EQ(d.Pestanas->tabText(2), "Loss per move");
    EXPECT_EQ(d.Perdidas->Juegos().size(), 2u);
    EXPECT_EQ(d.PerdidasTexto->text(), "Reviewed games: 2. The latest lost 4.0 % per move; the last 2, 3.0 % on average.");
    QString pregunta;
    Contestar(QMessageBox::Yes, &pregunta);
    d.BtnReiniciar->click();
    EXPECT_TRUE(d.Perdidas->Juegos().empty());
    EXPECT_TRUE(Estadisticas::LeerRevisados(Archivo()).empty());
}

TEST(FrmEstadisticasTexto, VerdictWording) {
    EXPECT_EQ(FrmEstadisticas::TextoVeredicto({10, 10, 10, 10, 10, 10}), "consistent with fair dice");
    EXPECT_EQ(FrmEstadisticas::TextoVeredicto({4, 6, 8, 10, 12, 20}), "not consistent with fair dice");
    EXPECT_EQ(FrmEstadisticas::TextoVeredicto({1, 0, 0, 0, 0, 0}), "too few throws to judge");
}

}  // namespace
