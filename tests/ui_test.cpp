// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, driven by real mouse events on the board and real menus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QDockWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QSemaphore>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <random>
#include <utility>

#include "assets/Assets.h"
#include "computer/Experto.h"
#include "dialogs/Form1.h"
#include "dialogs/FrmEstadisticas.h"
#include "dialogs/FrmVolado.h"
#include "game/Colocar.h"
#include "game/Mat.h"
#include "game/Partida.h"
#include "game/Registro.h"
#include "settings/Sonidos.h"
#include "tests/FakeHost.h"
#include "tests/VentanaSembrada.h"
#include "tests/VistaModelo.h"
#include "ui/BoardView.h"
#include "ui/LineaDeEstado.h"
#include "ui/FrmPrincipal.h"
#include "ui/Guias.h"
#include "ui/Senales.h"

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace dorvane::test {
namespace {

using ::testing::ElementsAre;
using T = ImagenId::Tipo;

// A window whose dice the test chooses.
using Ventana = VentanaSembrada;

// Answers every modal box the game opens: message boxes with the next scripted
// button (Ok or Yes when none is left), the starting-player dialog by pressing
// its button until it closes. What each box said is kept.
class Contestador : public QObject {
public:
    std::deque<QMessageBox::StandardButton> botones;
    std::vector<std::string> vistos;  // "<title>|<text>|<icon>"
    bool quieto = false;              // leaves the boxes to the test

    Contestador() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Mirar(); });
        timer_.start();
    }

private:
    void Mirar() {
        if (quieto) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            vistos.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString() + "|" +
                             std::to_string(static_cast<int>(box->icon())));
            QMessageBox::StandardButton b = QMessageBox::NoButton;
            if (!botones.empty()) {
                b = botones.front();
                botones.pop_front();
            }
            QAbstractButton* boton = b != QMessageBox::NoButton ? box->button(b) : nullptr;
            if (boton == nullptr) boton = box->button(QMessageBox::Ok);
            if (boton == nullptr) boton = box->button(QMessageBox::Yes);
            boton->click();
        } else if (auto* volado = qobject_cast<FrmVolado*>(modal)) {
            volado->Btn->click();
        }
    }
    QTimer timer_;
};

class VentanaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
        QFile::remove(FrmPrincipal::ArchivoPartida());  // no test finds another's unfinished game
        w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
        w_->SetYieldSlice(0);
        w_->Form_Load();
    }
    void TearDown() override {
        contestador_.botones.clear();
        if (w_->isVisible()) w_->CerrarForzado();
    }

    BoardView& View() { return *w_->view(); }
    QWidget* Viewport() { return View().viewport(); }
    QPoint Centro(T tipo, int i) { return View().Centro({tipo, static_cast<int16_t>(i)}); }
    QPoint Chip(const Board& b, int loc) {
        const bool white = loc < 24 ? b.estado().Puntos[loc].Color == kBlanca : loc == kBarraBlanca || loc == kFueraBlanca;
        return Centro(white ? T::Blanca : T::Cafe, b.estado().LST[loc].Top());
    }
    // The event loop runs until the rules wait for nobody: the roll, the
    // computer's turn and the boxes they open are over.
    void Esperar() { EsperarReglas(*w_); }
    // A menu command, and what it sets off.
    void Disparar(const char* accion) {
        w_->Accion(accion)->trigger();
        Esperar();
    }
    void Arrastrar(QPoint desde, QPoint hasta) {
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, desde);
        QTest::mouseMove(Viewport(), hasta);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, hasta);
        Esperar();
    }
    void Posicion(std::initializer_list<std::pair<int, int>> points, int16_t side, int16_t d1, int16_t d2,
                  int whiteBar = 0) {
        Place(w_->board(), points, whiteBar, 0);
        Dice(w_->board(), side, d1, d2);
        View().Sync();
    }
    // Gives the board an area of w x h pixels (the client area less the menu
    // bar and the status line) and waits until its pictures are drawn for it (sizes that follow
    // each other quickly are drawn once they rest, as while a window's edge is
    // dragged).
    // The window's height above and below its client area.
    int Lineas() const { return w_->menuBar()->height() + (w_->statusBar()->isVisible() ? w_->statusBar()->height() : 0); }
    void Area(int w, int h) {
        w_->showNormal();
        w_->resize(w, h + Lineas());
        QApplication::processEvents();
        ASSERT_EQ(w_->centralWidget()->size(), QSize(w, h));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::abs(View().Densidad() - View().Escala() * 15 * View().devicePixelRatioF()) < 1e-9; },
            30000));
    }
    QString ArchivoAjustes() const {
        return Configuracion(programa_dir_.path()).Archivo();
    }

    QTemporaryDir config_;
    QTemporaryDir programa_dir_;
    AcercaEstado acerca_;
    std::unique_ptr<Ventana> w_;
    Contestador contestador_;
};

std::vector<std::string> Textos(const QList<QAction*>& acciones) {
    std::vector<std::string> out;
    for (QAction* a : acciones) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

TEST_F(VentanaTest, StartsWithTheMenusAndAQuietBoard) {
    EXPECT_EQ(w_->windowTitle(), "Dorvane");
    EXPECT_THAT(Textos(w_->menuBar()->actions()), ElementsAre("&Game", "&Options", "&View", "&Help", "E&xit"));
    EXPECT_EQ(w_->menuBar()->actions()[4]->menu(), nullptr);  // Exit is a command on the bar itself
    auto menu = [&](int i) { return w_->menuBar()->actions()[i]->menu()->actions(); };
    EXPECT_THAT(Textos(menu(0)), ElementsAre("vs. &Player", "-", "&vs. Computer", "-", "&Undo Move", "&Type Move...", "-",
                                             "&Resume Last Game", "&Open Game...", "&Save Game As...",
                                             "&Review Game...", "-", "&Statistics..."));
    EXPECT_EQ(w_->Accion("mnuEscribir")->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_EQ(w_->Accion("mnuReanudar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(w_->Accion("mnuAbrir")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(w_->Accion("mnuGuardarComo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(w_->Accion("mnuRevisar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    EXPECT_FALSE(w_->Accion("mnuReanudar")->isEnabled());  // no game was kept
    EXPECT_THAT(Textos(menu(1)), ElementsAre("&Pass", "&Hint", "-", "Level", "&Standard Move Rule", "&Tutor", "-",
                                             "&Sound", "-", "Speed..."));
    EXPECT_TRUE(w_->Accion("mnuEstandar")->isCheckable());
    EXPECT_FALSE(w_->Accion("mnuEstandar")->isChecked());  // the game's own rules unless the player chose
    EXPECT_FALSE(w_->programa().Estandar);
    EXPECT_THAT(Textos(menu(1)[3]->menu()->actions()), ElementsAre("&Beginner", "-", "&Advanced", "&Expert"));
    EXPECT_EQ(w_->Accion("mnuHint")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_FALSE(w_->Accion("mnuHint")->isEnabled());  // no game yet
    EXPECT_FALSE(w_->Accion("mnuLev3")->isChecked());
    EXPECT_THAT(Textos(menu(2)), ElementsAre("&Fit Board to Window", "Show &Guides", "&Move List"));
    EXPECT_FALSE(w_->Accion("mnuJugadas")->isChecked());
    EXPECT_FALSE(w_->Jugadas()->isVisible());
    EXPECT_TRUE(menu(2)[0]->isCheckable());
    EXPECT_TRUE(menu(2)[0]->isChecked());  // on unless the player turned it off
    EXPECT_TRUE(w_->Accion("mnuGuias")->isChecked());
    EXPECT_THAT(Textos(menu(3)), ElementsAre("&Contents        F1", "&Index", "-", "About..."));
    EXPECT_EQ(w_->Accion("mnuNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_EQ(w_->Accion("mnuVs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(w_->Accion("mnuPasar")->shortcut(), QKeySequence(QStringLiteral("F9")));
    // First run: Beginner, sound checked (and usable only with an output device).
    EXPECT_TRUE(w_->Accion("mnuLev0")->isChecked());
    EXPECT_FALSE(w_->Accion("mnuLev2")->isChecked());
    EXPECT_TRUE(w_->Accion("mnuSonido")->isChecked());
    EXPECT_EQ(w_->Accion("mnuSonido")->isEnabled(), Sonidos::HayDispositivo());
    EXPECT_EQ(w_->programa().Sonido, Sonidos::HayDispositivo());
    EXPECT_EQ(w_->programa().Velocidad, 100);

    // No dice, no trays: what lies there is the board.
    for (int i = 0; i < 2; ++i) {
        const auto onDie = View().ImagenEn(Centro(T::Dado, i));
        ASSERT_TRUE(onDie.has_value());
        EXPECT_NE(onDie->tipo, T::Dado);
        EXPECT_NE(View().ImagenEn(Centro(T::Adios, i))->tipo, T::Adios);
    }
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Chip(w_->board(), 0));
    EXPECT_THAT(contestador_.vistos, ElementsAre("Information :|You need to start a new game to move.|1"));
}

// A chip's transparent corner is not the chip: what lies under it takes the
// press or the drop.
TEST_F(VentanaTest, TransparentCornersOfAChipDoNotCount) {
    const Board& b = w_->board();
    const int16_t chip = b.estado().LST[16].Top();  // white, on point 16 (top row, right half)
    const QPoint centro = Centro(T::Blanca, chip);
    EXPECT_EQ(View().ImagenEn(centro), (ImagenId{T::Blanca, chip}));
    const QPoint esquina = View().mapFromScene(QPointF(b.estado().Blanca[chip].Left + 20, b.estado().Blanca[chip].Top + 20));
    const auto debajo = View().ImagenEn(esquina);
    ASSERT_TRUE(debajo.has_value());
    EXPECT_NE(debajo->tipo, T::Blanca);
}

// Shown maximised where no window manager maximises it (the window keeps its
// restored size), the window fills the screen's free area itself.
TEST_F(VentanaTest, MaximisedEvenWithoutAWindowManager) {
    const QRect libre = w_->screen()->availableGeometry();
    w_->setGeometry(libre.x() + 10, libre.y() + 10, 681, 452);  // what an X server alone leaves
    w_->setWindowState(Qt::WindowMaximized);
    w_->setGeometry(libre.x() + 10, libre.y() + 10, 681, 452);
    ASSERT_LT(w_->frameGeometry().width(), libre.width());
    w_->LlenarPantalla();
    EXPECT_GE(w_->frameGeometry().width(), libre.width());
    EXPECT_GE(w_->frameGeometry().height(), libre.height());

    w_->showNormal();  // a window shown at its restored size on purpose keeps it
    w_->setGeometry(libre.x() + 10, libre.y() + 10, 681, 452);
    w_->LlenarPantalla();
    EXPECT_EQ(w_->geometry().size(), QSize(681, 452));
}

// With "Fit Board to Window" off the case keeps its size and is only centred.
TEST_F(VentanaTest, TheCaseStaysCentred) {
    w_->showNormal();
    w_->Accion("mnuAjustar")->trigger();
    ASSERT_FALSE(w_->Accion("mnuAjustar")->isChecked());
    struct Case {
        int width, height;
    } cases[] = {{1000, 700}, {400, 300}};
    for (auto c : cases) {
        w_->resize(c.width, c.height + w_->menuBar()->height());
        QApplication::processEvents();
        const QWidget* fondo = w_->centralWidget();
        const QPoint at = w_->Estuche()->pos();
        EXPECT_EQ(at.x(), qRound((fondo->width() * 15 / 2.0 - 9135 / 2.0) / 15)) << c.width;
        EXPECT_EQ(at.y(), qRound((fondo->height() * 15 - 6075) * 0.5 / 15)) << c.width;
        if (fondo->width() < 609) {
            EXPECT_LT(at.x(), 0);  // nothing is clamped
        }
        EXPECT_EQ(w_->Estuche()->size(), QSize(609, 405));
        EXPECT_EQ(View().Escala(), BoardView::kEscalaFija);
    }
}

// At the restored size fitting changes nothing: the same scale, the same
// place, the same pixels, also after a trip through other sizes.
TEST_F(VentanaTest, AtTheRestoredSizeTheFitMovesNoPixel) {
    ASSERT_TRUE(w_->Accion("mnuAjustar")->isChecked());
    Area(681, 433);
    EXPECT_EQ(View().Escala(), BoardView::kEscalaFija);
    EXPECT_EQ(w_->Estuche()->geometry(), QRect(36, 14, 609, 405));
    const QImage ajustada = View().grab().toImage();

    Area(1500, 900);
    Area(681, 433);
    EXPECT_EQ(View().grab().toImage(), ajustada);

    w_->Accion("mnuAjustar")->trigger();  // off: the design scale and centring
    EXPECT_EQ(w_->Estuche()->geometry(), QRect(36, 14, 609, 405));
    EXPECT_EQ(View().grab().toImage(), ajustada);
}

// A larger window shows a larger board: every image scales about the case's
// corner, and the mouse still finds chips and points.
TEST_F(VentanaTest, TheBoardFillsALargerWindowAndStillPlays) {
    Area(681, 433);
    std::vector<QPoint> antes;
    for (int16_t i = 0; i < 15; ++i) antes.push_back(Centro(T::Blanca, i) - QPoint(36, 14));
    for (int16_t i = 0; i < 24; ++i) antes.push_back(Centro(T::Triangle, i) - QPoint(36, 14));

    Area(1362, 866);
    EXPECT_EQ(View().Escala(), 2.0 / 15);
    EXPECT_EQ(w_->Estuche()->geometry(), QRect(72, 28, 1218, 810));
    size_t k = 0;
    for (int16_t i = 0; i < 15; ++i, ++k) EXPECT_LE((Centro(T::Blanca, i) - QPoint(72, 28) - 2 * antes[k]).manhattanLength(), 2);
    for (int16_t i = 0; i < 24; ++i, ++k) EXPECT_LE((Centro(T::Triangle, i) - QPoint(72, 28) - 2 * antes[k]).manhattanLength(), 2);

    w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuNew");
    Board& b = w_->board();
    const int16_t top = b.estado().LST[0].Top();
    Arrastrar(Chip(b, 0), Centro(T::Triangle, 2));
    EXPECT_EQ(b.estado().LST[2].Top(), top);

    // Smaller than restored, the whole case still shows.
    Area(400, 300);
    EXPECT_LT(View().Escala(), BoardView::kEscalaFija);
    EXPECT_TRUE(w_->centralWidget()->rect().contains(w_->Estuche()->geometry()));
    // Off: the design scale again, centred, its left edge outside the window.
    w_->Accion("mnuAjustar")->trigger();
    EXPECT_EQ(View().Escala(), BoardView::kEscalaFija);
    EXPECT_EQ(w_->Estuche()->geometry(), QRect(-105, -53, 609, 405));
}

// The choice is stored with the other settings on a confirmed exit and read
// back at the next start.
TEST_F(VentanaTest, TheFitChoiceIsKeptInTheSettings) {
    w_->Accion("mnuAjustar")->trigger();
    contestador_.botones = {QMessageBox::Yes};
    ASSERT_TRUE(w_->close());
    EXPECT_EQ(QSettings(ArchivoAjustes(), QSettings::IniFormat).value("Config/Ajustar").toString(), "0");

    w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
    w_->SetYieldSlice(0);
    w_->Form_Load();
    EXPECT_FALSE(w_->Accion("mnuAjustar")->isChecked());
    Area(1362, 866);
    EXPECT_EQ(View().Escala(), BoardView::kEscalaFija);
}

// The pictures are drawn for the density they are shown at (scale times the
// screen's pixel ratio), so they paint one to one: a small window holds no
// large pictures, a large one paints every device pixel from a drawing at
// least that fine. A point, whose control stretches its picture a little, gets
// it drawn at the control's own size. What the window shows is the pictures,
// pixel for pixel.
TEST_F(VentanaTest, PicturesAreDrawnForTheSizeTheyAreShownAt) {
    const qreal dpr = View().devicePixelRatioF();
    // Areas in device pixels: the same densities whatever the pixel ratio.
    struct Caso {
        int ancho, alto;
    } casos[] = {{681, 433}, {1280, 776}, {1920, 1056}, {3840, 2136}, {1280, 776}};
    const Estado& e = w_->board().estado();
    struct Natural {
        ImagenId id;
        QSizeF tamano;  // in plain pixels: the picture's, or the stretching control's
    } naturales[] = {{{T::Estuche, 0}, {609, 405}},
                     {{T::Tablero, 1}, {263, 389}},  // stretched, but sharing the left half's picture
                     {{T::Triangle, 13}, {e.Triangle[13].Width / 15, e.Triangle[13].Height / 15}},
                     {{T::Triangle, 20}, {e.Triangle[20].Width / 15, e.Triangle[20].Height / 15}},
                     {{T::Blanca, 0}, {35, 35}},
                     {{T::Cafe, 0}, {30, 29}},
                     {{T::Adios, 0}, {42, 186}},
                     {{T::Dado, 0}, {32, 32}}};
    ASSERT_NE(e.Triangle[13].Height, 169 * 15);             // the points are stretched a little,
    ASSERT_NE(e.Triangle[20].Width, e.Triangle[13].Width);  // and two of them are wider
    Dice(w_->board(), kBlanca, 5, 3);  // shows the dice, so they have faces
    View().Sync();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << " x " << c.alto);
        Area(qRound(c.ancho / dpr), qRound(c.alto / dpr));
        const qreal densidad = View().Escala() * 15 * dpr;
        EXPECT_NEAR(View().Densidad(), densidad, 1e-9);
        for (const Natural& n : naturales) {
            SCOPED_TRACE(static_cast<int>(n.id.tipo));
            const QPixmap p = View().DibujoDe(n.id);
            ASSERT_FALSE(p.isNull());
            EXPECT_NEAR(p.devicePixelRatio(), densidad, 1e-9);
            EXPECT_EQ(p.width(), qRound(n.tamano.width() * densidad));
            EXPECT_EQ(p.height(), qRound(n.tamano.height() * densidad));
        }
        // The strip of the left half left of its points, as the window shows it.
        const QImage visto = View().grab().toImage();
        const QImage mitad = View().DibujoDe({T::Tablero, 0}).toImage();
        const QPointF esquina = View().viewportTransform().map(QPointF(e.Tablero[0].Left, e.Tablero[0].Top)) * dpr;
        float puntos = e.Tablero[0].Left + e.Tablero[0].Width;
        for (const Imagen& t : e.Triangle)
            if (t.Left >= e.Tablero[0].Left) puntos = std::min(puntos, t.Left);
        const QRect franja(2, mitad.height() / 4, qRound((puntos - e.Tablero[0].Left) / 15 * densidad) - 4, mitad.height() / 2);
        ASSERT_GT(franja.width(), 2);
        const auto pixeles = [](QImage img) {
            img.setDevicePixelRatio(1);
            return img.convertToFormat(QImage::Format_RGB32);
        };
        EXPECT_EQ(pixeles(visto.copy(franja.translated(qRound(esquina.x()), qRound(esquina.y())))), pixeles(mitad.copy(franja)));
    }

    // At the largest size they are the finest drawings scaled down, not the
    // plain ones enlarged.
    Area(qRound(3840 / dpr), qRound(2136 / dpr));
    ASSERT_EQ(Paso(QStringLiteral("estuche"), View().Densidad()), 5);
    EXPECT_EQ(View().DibujoDe({T::Estuche, 0}).toImage(),
              Dibujo_Escalado(QStringLiteral("estuche"), View().Densidad()).convertToFormat(QImage::Format_RGB32));
}

// One change of size draws the pictures at once; sizes in quick succession, as
// while the window's edge is dragged, scale the board at once and draw its
// pictures once the size rests.
TEST_F(VentanaTest, ALiveResizeDrawsThePicturesOnceItRests) {
    const qreal dpr = View().devicePixelRatioF();
    Area(681, 433);
    // After a rest, one change is drawn at once (a slow machine only rests longer).
    View().SetReposo(1500);
    QTest::qWait(1600);
    auto tamano = [&](int w, int h) {
        w_->resize(w, h + Lineas());
        QApplication::processEvents();
    };
    tamano(1362, 866);
    EXPECT_DOUBLE_EQ(View().Densidad(), 2 * dpr);
    // A rest longer than any run of the test: however slowly the machine runs,
    // the sizes below follow each other within it.
    View().SetReposo(3600 * 1000);
    for (const int w : {1400, 1500, 1600}) {
        tamano(w, 866 * w / 1362);
        EXPECT_DOUBLE_EQ(View().Escala(), Encajar(w_->centralWidget()->size(), true).escala);
        EXPECT_DOUBLE_EQ(View().Densidad(), 2 * dpr);  // still the pictures of 1362 x 866
    }
    // The size rests (for a short rest again): its pictures are drawn.
    View().SetReposo(150);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(View().Densidad() - View().Escala() * 15 * dpr) < 1e-9; }, 30000));
    EXPECT_EQ(View().DibujoDe({T::Blanca, 0}).width(), qRound(35 * View().Densidad()));
}

// Where the case goes in the area the window has for it, and at what scale.
TEST(Encaje, TheCaseFitsWithItsMarginsCentred) {
    struct Caso {
        int ancho, alto;
        bool ajustar;
        qreal escala;
        QPoint origen;
    } casos[] = {
        // The restored client area: exactly the design scale and place.
        {681, 433, true, 1.0 / 15, {36, 14}},
        {681, 433, false, 1.0 / 15, {36, 14}},
        // Twice the restored size, twice the scale; margins scale with it.
        {1362, 866, true, 2.0 / 15, {72, 28}},
        // Too wide or too tall: the other side sets the scale, the case is
        // centred along the free one.
        {2000, 433, true, 1.0 / 15, {696, 14}},
        {681, 1000, true, 1.0 / 15, {36, 298}},
        // Maximised windows of common screens, less the menu bar.
        {1280, 776, true, 776 / 6495.0, {94, 25}},
        {1920, 1056, true, 1056 / 6495.0, {217, 34}},
        {3840, 2136, true, 2136 / 6495.0, {418, 69}},
        // Smaller than restored: the board shrinks to fit.
        {340, 216, true, 216 / 6495.0, {18, 7}},
        // Squeezed to nothing: a tenth of the design size, not zero.
        {0, 0, true, 1.0 / 150, {-30, -20}},
        // Not fitting: the design scale, centred, negative where too small.
        {1000, 700, false, 1.0 / 15, {196, 148}},
        {400, 300, false, 1.0 / 15, {-105, -53}},
        {3840, 2136, false, 1.0 / 15, {1616, 866}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << " x " << c.alto << (c.ajustar ? " fit" : " fixed"));
        const Encaje e = Encajar(QSize(c.ancho, c.alto), c.ajustar);
        EXPECT_DOUBLE_EQ(e.escala, c.escala);
        EXPECT_EQ(e.origen, c.origen);
    }
    // Exactly, not nearly: at the restored size nothing may move by a hair.
    EXPECT_EQ(Encajar(QSize(681, 433), true).escala, BoardView::kEscalaFija);
}

TEST_F(VentanaTest, APersonPlaysWithTheMouse) {
    // The starting throws (white 6, brown 1), then white's dice 2 and 3.
    w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuNew");
    Board& b = w_->board();
    ASSERT_EQ(w_->board().estado().Turno, kBlanca);
    ASSERT_TRUE(b.estado().Jugando);
    ASSERT_TRUE(b.estado().Dado[0].Visible && b.estado().Dado[1].Visible);

    // Pressing the lower chip of point 0 drags the top one.
    const int16_t top = b.estado().LST[0].Top(), lower = b.estado().LST[0][1];
    Arrastrar(Centro(T::Blanca, lower), Centro(T::Triangle, 2));
    EXPECT_EQ(b.estado().LST[2].Top(), top);
    EXPECT_EQ(b.estado().Valor_Dado1, 0);

    // A drop backwards is refused with its box.
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 8));
    EXPECT_EQ(contestador_.vistos.back(), "\xC2\xA1 Invalid Movement !|You can't move backwards.|3");
    EXPECT_EQ(b.estado().LST[11].Count(), 5);
}

TEST_F(VentanaTest, HitsTheBarAndBearingOff) {
    Board& b = w_->board();
    // A hit sends the brown blot to its bar.
    Posicion({{7, 1}, {10, -1}, {20, -2}}, kBlanca, 3, 6);
    const int16_t blot = b.estado().LST[10].Top();
    Arrastrar(Chip(b, 7), Chip(b, 10));
    EXPECT_EQ(b.estado().LST[kBarraCafe].Top(), blot);
    EXPECT_EQ(View().ImagenEn(Centro(T::Cafe, blot))->tipo, T::Cafe);
    EXPECT_EQ(Centro(T::Cafe, blot), View().mapFromScene(QPointF(330 + 225, 3360 + 217.5)));

    // With a chip on the bar only that chip moves; a press elsewhere only beeps.
    Posicion({{10, 2}, {20, -2}}, kBlanca, 3, 6, 1);
    Arrastrar(Chip(b, 10), Centro(T::Triangle, 13));
    EXPECT_EQ(b.estado().LST[10].Count(), 2);
    Arrastrar(Chip(b, kBarraBlanca), Centro(T::Triangle, 2));
    EXPECT_EQ(Count(b, 2), 1);
    EXPECT_TRUE(b.estado().LST[kBarraBlanca].Empty());

    // Bearing off onto the tray, and the last chip wins.
    const size_t boxes = contestador_.vistos.size();
    Posicion({{22, 1}, {23, 1}, {5, -2}}, kBlanca, 2, 1);
    ASSERT_TRUE(b.estado().Adios[1].Visible);
    View().Sync();
    Arrastrar(Chip(b, 22), Centro(T::Adios, 1));
    EXPECT_EQ(b.estado().LST[kFueraBlanca].Count(), 14);
    Arrastrar(Chip(b, 23), Centro(T::Adios, 1));
    EXPECT_EQ(b.estado().LST[kFueraBlanca].Count(), 15);
    ASSERT_EQ(contestador_.vistos.size(), boxes + 1);
    EXPECT_EQ(contestador_.vistos.back(), "\xC2\xA1 You Win !|The player with White Chips Won|2");
    EXPECT_FALSE(b.estado().Jugando);
}

// Where two pictures of the window differ, for a failure's message.
std::string PixelesDistintos(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    std::string d;
    int n = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i)
            if (x.pixel(i, j) != y.pixel(i, j) && n++ < 8) d += " (" + std::to_string(i) + "," + std::to_string(j) + ")";
    return std::to_string(n) + " pixels differ:" + d;
}

// After Undo the window is, pixel for pixel, what it was before the move:
// whichever chip of a stack moved, to a point or onto another stack, and
// whether the mouse or the keyboard took it back.
TEST_F(VentanaTest, UndoGivesBackTheWindowPixelForPixel) {
    Board& b = w_->board();
    // What the screen shows of the window: its backing store as the repaints
    // left it (a grab of the widget would paint it all afresh).
    const auto Pantalla = [&] {
        QApplication::processEvents();
        return w_->screen()->grabWindow(w_->winId()).toImage();
    };
    // White starts with 3 and 5 from the opening position: every kind of
    // stack a chip can leave and reach.
    const struct {
        const char* nombre;
        int desde, hasta;
    } casos[] = {
        {"from a stack of two to an empty point", 0, 3},
        {"from a stack of five onto a stack of three", 11, 16},
        {"from a stack of five to an empty point", 11, 14},
        {"from a stack of three to an empty point", 16, 19},
        {"from a stack of five in the other half", 18, 21},
        {"from a stack of three onto a stack of five", 16, 21},
    };
    const struct {
        const char* nombre;
        QSize area;  // empty: the window as it opens
        bool teclado;
    } ventanas[] = {{"as it opens, Ctrl+Z", {}, true}, {"fitted to 1280 x 776, the menu", {1280, 776}, false}};
    for (const auto& v : ventanas)
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(v.nombre) + ", " + c.nombre);
        if (!v.area.isEmpty()) Area(v.area.width(), v.area.height());
        w_->azar = {0.95, 0.05, FakeHost::Face(3), FakeHost::Face(5)};  // white starts, then rolls 3 and 5
        Disparar("mnuNew");
        ASSERT_EQ(b.estado().Turno, kBlanca);
        w_->activateWindow();  // back from the starting-player dialog
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        ASSERT_TRUE(QTest::qWaitFor(  // the pictures drawn for the window's size
            [&] { return std::abs(View().Densidad() - View().Escala() * 15 * View().devicePixelRatioF()) < 1e-9; },
            30000));
        const QImage antes = Pantalla();
        Arrastrar(Chip(b, c.desde), Centro(T::Triangle, c.hasta));
        ASSERT_TRUE(w_->Accion("mnuDeshacer")->isEnabled()) << "the move was not taken";
        QApplication::processEvents();
        ASSERT_FALSE(Pantalla() == antes);
        if (v.teclado)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w_.get(), Qt::Key_Z,
                            Qt::ControlModifier);
        else
            w_->Accion("mnuDeshacer")->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(w_->Accion("mnuDeshacer")->isEnabled()) << "Undo took nothing back";
        const QImage despues = Pantalla();
        EXPECT_TRUE(despues == antes) << PixelesDistintos(antes, despues);
    }
}

// Undo from the keyboard and the menu: greyed out until a move is made, one move
// per press, the board drawn as it was; a chip still held is let go.
TEST_F(VentanaTest, UndoTakesBackTheMoveJustMade) {
    QAction* undo = w_->Accion("mnuDeshacer");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_FALSE(undo->isEnabled());

    Board& b = w_->board();
    Posicion({{0, 2}, {10, -2}, {20, -2}}, kBlanca, 3, 5);
    const Estado antes = b.estado();
    const int16_t chip = b.estado().LST[0].Top();
    const QPoint enCero = Centro(T::Blanca, chip);
    Arrastrar(Chip(b, 0), Centro(T::Triangle, 3));
    ASSERT_EQ(Count(b, 3), 1);
    EXPECT_TRUE(undo->isEnabled());

    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w_.get(), Qt::Key_Z,
                    Qt::ControlModifier);
    EXPECT_EQ(Diferencias(b.estado(), antes), "");
    EXPECT_EQ(Centro(T::Blanca, chip), enCero);  // drawn back on point 0
    EXPECT_FALSE(undo->isEnabled());

    // Undo while the next chip is held: the release drops nothing.
    Arrastrar(Chip(b, 0), Centro(T::Triangle, 3));
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Chip(b, 0));
    undo->trigger();
    QTest::mouseMove(Viewport(), Centro(T::Triangle, 5));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centro(T::Triangle, 5));
    EXPECT_EQ(Diferencias(b.estado(), antes), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_THAT(contestador_.vistos, ::testing::IsEmpty());
}

// The statistics count every roll of the game, not the starting throws, and a
// won game goes into the settings file at once.
TEST_F(VentanaTest, StatisticsCountTheRollsAndKeepAWonGame) {
    ASSERT_NE(w_->Accion("mnuEstadisticas"), nullptr);
    w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};  // starting throws 6 and 1, then 2 and 3
    Disparar("mnuNew");
    const Totales& t = w_->estadisticas().EstaVez();
    EXPECT_EQ(t.dados[0].tiradas, 1u);
    EXPECT_EQ(t.dados[0].caras, (std::array<uint64_t, 6>{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(t.dados[1].Total(), 0u);
    EXPECT_FALSE(QFile::exists(ArchivoAjustes()));  // a roll alone writes nothing

    Board& b = w_->board();
    Posicion({{23, 1}, {5, -2}}, kBlanca, 1, 0);
    Arrastrar(Chip(b, 23), Centro(T::Adios, 1));
    ASSERT_FALSE(b.estado().Jugando);
    EXPECT_EQ(t.ganadas[0][0], 1u);  // white won between two players
    const Totales guardado = Estadisticas::Leer(ArchivoAjustes());
    EXPECT_EQ(guardado.ganadas[0][0], 1u);
    EXPECT_EQ(guardado.dados[0].tiradas, 1u);

    // Brown's win counts for brown.
    w_->azar = {0.05, 0.95, FakeHost::Face(4), FakeHost::Face(5)};
    Disparar("mnuNew");
    Posicion({{0, -1}, {20, 2}}, kCafe, 1, 0);
    Arrastrar(Chip(b, 0), Centro(T::Adios, 0));
    ASSERT_FALSE(b.estado().Jugando);
    EXPECT_EQ(t.ganadas[0][1], 1u);
    EXPECT_EQ(t.ganadas[0][0], 1u);
    EXPECT_EQ(Estadisticas::Leer(ArchivoAjustes()).ganadas[0][1], 1u);
}

// Game > Statistics opens the dialog on the window's own counts.
TEST_F(VentanaTest, TheStatisticsMenuShowsTheGamesCounts) {
    w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};  // white starts, then rolls 2 and 3
    Disparar("mnuNew");
    QString visto;
    QTimer sondeo;
    sondeo.setInterval(10);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* d = qobject_cast<FrmEstadisticas*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible()) return;
        sondeo.stop();
        visto = d->Dados[0][0]->text();
        d->BtnCerrar->click();
    });
    sondeo.start();
    w_->Accion("mnuEstadisticas")->trigger();
    sondeo.stop();
    EXPECT_TRUE(visto.startsWith(QStringLiteral("White: 1 rolls, 0 doubles; faces 1 to 6: 0, 1, 1, 0, 0, 0.")))
        << visto.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(VentanaTest, ClosingAsksFirst) {
    contestador_.botones = {QMessageBox::No};
    w_->Accion("mnuSalir")->trigger();
    EXPECT_TRUE(w_->isVisible());
    EXPECT_THAT(contestador_.vistos, ElementsAre("\xC2\xBF Exit ?|\xC2\xBF Are you sure you want to quit ?|4"));
    EXPECT_FALSE(QFile::exists(ArchivoAjustes()));

    w_->Accion("mnuLev2")->trigger();
    contestador_.botones = {QMessageBox::Yes};
    EXPECT_TRUE(w_->close());
    EXPECT_FALSE(w_->isVisible());
    QSettings escrito(ArchivoAjustes(), QSettings::IniFormat);
    EXPECT_EQ(escrito.value("Config/Nivel").toString(), "Avanzado");
    EXPECT_EQ(escrito.value("Config/Velocidad").toString(), "100");
}

// A settings file that is not settings at all is kept as a backup when the
// confirmed exit writes a fresh one, and the player is told once where it went.
TEST_F(VentanaTest, AnUnusableSettingsFileIsKeptAndNamedOnExit) {
    const QByteArray basura(100, '\0');
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ArchivoAjustes()).path()));
    {
        QFile f(ArchivoAjustes());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(basura), basura.size());
    }
    w_->mnuLev_Click(2);
    contestador_.botones = {QMessageBox::Yes};
    EXPECT_TRUE(w_->close());
    const std::string respaldo = (ArchivoAjustes() + QStringLiteral(".bak")).toStdString();
    EXPECT_THAT(contestador_.vistos,
                ElementsAre("\xC2\xBF Exit ?|\xC2\xBF Are you sure you want to quit ?|4",
                            "Dorvane|The old settings file could not be read. It has been kept as:\n\n" + respaldo + "|1"));
    QFile copia(QString::fromStdString(respaldo));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), basura);
    EXPECT_EQ(Configuracion(programa_dir_.path()).Leer().principiante, false);
}

// The box on exit names what could not be saved. The preferences go first
// and are short; the statistics make the file much longer: a limit on the
// size of files between the two lets the one through and not the other.
TEST_F(VentanaTest, TheExitBoxNamesWhatCouldNotBeSaved) {
    const struct {
        rlim_t limite;
        const char* texto;
    } casos[] = {
        {300, "The statistics could not be saved."},
        {8, "The settings and the statistics could not be saved."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QFile::remove(ArchivoAjustes());
        w_->mnuLev_Click(2);
        contestador_.vistos.clear();
        contestador_.botones = {QMessageBox::Yes, QMessageBox::Ok};
        rlimit antiguo{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antiguo), 0);
        rlimit limite = antiguo;
        limite.rlim_cur = c.limite;
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        const bool cerrada = w_->close();
        setrlimit(RLIMIT_FSIZE, &antiguo);
        std::signal(SIGXFSZ, senal);
        EXPECT_TRUE(cerrada);
        EXPECT_THAT(contestador_.vistos,
                    ElementsAre("\xC2\xBF Exit ?|\xC2\xBF Are you sure you want to quit ?|4",
                                std::string("Dorvane|") + c.texto + "\n\n" + ArchivoAjustes().toStdString() + "|2"));
        EXPECT_EQ(Configuracion(programa_dir_.path()).Leer().principiante, c.limite < 100);
        w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
        w_->SetYieldSlice(0);
        w_->Form_Load();
    }
}

TEST_F(VentanaTest, AForcedCloseAsksNothingAndWritesNothing) {
    w_->CerrarForzado();
    EXPECT_FALSE(w_->isVisible());
    EXPECT_TRUE(contestador_.vistos.empty());
    EXPECT_FALSE(QFile::exists(ArchivoAjustes()));
}

// The desktop session asks the game to commit its data before it ends. When the
// logout is cancelled there, the game goes on as before: Exit and the close box
// ask and save. Only the quit that ends the session closes without asking.
TEST_F(VentanaTest, ACancelledLogoutLeavesTheExitQuestion) {
    auto* sesion = qApp->findChild<QSessionManager*>();
    ASSERT_NE(sesion, nullptr);
    emit qApp->commitDataRequest(*sesion);  // ... and the logout is cancelled

    contestador_.botones = {QMessageBox::No};
    w_->Accion("mnuSalir")->trigger();
    EXPECT_TRUE(w_->isVisible());
    contestador_.botones = {QMessageBox::Yes};
    EXPECT_TRUE(w_->close());  // the close box
    EXPECT_THAT(contestador_.vistos, ElementsAre("\xC2\xBF Exit ?|\xC2\xBF Are you sure you want to quit ?|4",
                                                 "\xC2\xBF Exit ?|\xC2\xBF Are you sure you want to quit ?|4"));
    EXPECT_TRUE(QFile::exists(ArchivoAjustes()));
}

TEST_F(VentanaTest, TheEndOfTheSessionClosesWithoutAsking) {
    auto* sesion = qApp->findChild<QSessionManager*>();
    ASSERT_NE(sesion, nullptr);
    emit qApp->commitDataRequest(*sesion);
    // What the session manager sends once the session ends. The window sees it
    // first; then it stops here, so this test's program goes on running.
    struct Tope : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Quit; }
    } tope;
    qApp->installEventFilter(&tope);
    qApp->removeEventFilter(w_.get());
    qApp->installEventFilter(w_.get());
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    qApp->removeEventFilter(&tope);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_TRUE(contestador_.vistos.empty());
    EXPECT_FALSE(QFile::exists(ArchivoAjustes()));
}

// F1 reaches the help from wherever the keyboard focus is; a missing help file
// is named in a calm message.
TEST_F(VentanaTest, F1OpensTheHelpOfTheGameBeingPlayed) {
    w_->azar = {0.9, 0.1};       // white starts
    w_->board().mnuNew_Click();  // a two-player game: topic 2
    Esperar();
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    View().setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w_.get(), Qt::Key_F1);
    EXPECT_EQ(w_->HelpContext(), 2);
    ASSERT_FALSE(contestador_.vistos.empty());
    const std::string ayuda = programa_dir_.path().toStdString() + "/" +
                              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() +
                              ".qhc";
    EXPECT_EQ(contestador_.vistos.back(), "Dorvane Help|The help file " + ayuda + " could not be opened.|2");
}

// F1 inside the starting-player dialog opens the help over the dialog, and the
// help takes clicks while the dialog is still up.
TEST_F(VentanaTest, F1InTheStartingPlayerDialogGivesAUsableHelpWindow) {
    const QString coleccion = QStringLiteral(DORVANE_RUNTIME_DIR "/dorvane.qhc");
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    ASSERT_TRUE(QFile::link(coleccion, programa_dir_.path() + "/" + base + ".qhc"));
    ASSERT_TRUE(QFile::link(QFileInfo(coleccion).absolutePath() + "/dorvane.qch", programa_dir_.path() + "/dorvane.qch"));

    // Press counts by the window that received them, through the window system
    // (where a window a modal dialog blocks gets none).
    struct Pulsaciones : QObject {
        QWidget* ventana = nullptr;
        int recibidas = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() && ventana != nullptr &&
                static_cast<QWidget*>(o)->window() == ventana)
                ++recibidas;
            return false;
        }
    } pulsaciones;
    qApp->installEventFilter(&pulsaciones);

    w_->Form_KeyDown(112);  // already open from the board: the dialog must not keep it blocked
    bool visto = false, encima = false;
    QTimer::singleShot(0, [&] {
        auto* volado = qobject_cast<FrmVolado*>(QApplication::activeModalWidget());
        ASSERT_NE(volado, nullptr);
        QTest::keyClick(volado, Qt::Key_F1);
        QWidget* ayuda = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != volado && w != w_.get() && w->isVisible() && w->inherits("dorvane::HelpWindow")) ayuda = w;
        ASSERT_NE(ayuda, nullptr) << "no help window";
        visto = true;
        encima = ayuda->windowHandle()->transientParent() == volado->windowHandle();
        pulsaciones.ventana = ayuda;
        QTest::mouseClick(ayuda->windowHandle(), Qt::LeftButton, {}, QPoint(ayuda->width() / 2, ayuda->height() / 2));
        ayuda->close();
        volado->Btn->click();
    });
    w_->azar = {0.9, 0.1};
    Disparar("mnuNew");
    qApp->removeEventFilter(&pulsaciones);
    ASSERT_TRUE(visto);
    EXPECT_TRUE(encima) << "the help window stands behind the dialog";
    EXPECT_GT(pulsaciones.recibidas, 0) << "the dialog blocks the help window";
    EXPECT_TRUE(contestador_.vistos.empty()) << contestador_.vistos.front();
}

// The menu items do their work when chosen: through their actions, as a click
// on the menu or its mnemonic runs them, and through their shortcuts.
TEST_F(VentanaTest, LevelAndSoundCommands) {
    w_->Accion("mnuLev2")->trigger();
    EXPECT_TRUE(w_->Accion("mnuLev2")->isChecked());
    EXPECT_FALSE(w_->Accion("mnuLev0")->isChecked());
    EXPECT_EQ(w_->programa().Nivel, 2);
    w_->Accion("mnuLev2")->trigger();  // choosing the checked level again keeps it
    EXPECT_TRUE(w_->Accion("mnuLev2")->isChecked());
    EXPECT_EQ(w_->programa().Nivel, 2);
    w_->Accion("mnuLev0")->trigger();
    EXPECT_TRUE(w_->Accion("mnuLev0")->isChecked());
    EXPECT_FALSE(w_->Accion("mnuLev2")->isChecked());
    EXPECT_EQ(w_->programa().Nivel, 1);

    QAction* sonido = w_->Accion("mnuSonido");
    const bool antes = w_->programa().Sonido;
    sonido->trigger();
    if (sonido->isEnabled()) {
        EXPECT_EQ(w_->programa().Sonido, !antes);
        EXPECT_EQ(sonido->isChecked(), !antes);
        sonido->trigger();
    }
    EXPECT_EQ(w_->programa().Sonido, antes);  // greyed out without a sound device: nothing changes
    EXPECT_EQ(sonido->isChecked(), antes || !sonido->isEnabled());
}

TEST_F(VentanaTest, MenuCommandsThroughTheirActionsAndShortcuts) {
    Board& b = w_->board();
    auto activa = [&] {
        w_->activateWindow();
        return QTest::qWaitForWindowActive(w_.get());
    };

    // Ctrl+J and Ctrl+C start the two kinds of game.
    ASSERT_TRUE(activa());
    w_->azar = {0.9, 0.1};
    QTest::keyClick(w_.get(), Qt::Key_J, Qt::ControlModifier);
    Esperar();
    EXPECT_TRUE(b.estado().Jugando);
    EXPECT_EQ(w_->programa().Nivel, 0);
    EXPECT_EQ(w_->HelpContext(), 2);
    ASSERT_TRUE(activa());
    w_->azar = {0.9, 0.1};
    QTest::keyClick(w_.get(), Qt::Key_C, Qt::ControlModifier);
    Esperar();
    EXPECT_EQ(w_->programa().Nivel, 1);
    EXPECT_EQ(w_->HelpContext(), 1);

    // F9 and the Pass item pass a side that cannot move.
    for (const bool tecla : {true, false}) {
        SCOPED_TRACE(tecla ? "F9" : "Pass");
        w_->azar = {0.9, 0.1};
        Disparar("mnuNew");
        Posicion({{10, 2}, {16, -2}, {15, -2}, {12, -3}}, kBlanca, 6, 5);
        const size_t cajas = contestador_.vistos.size();
        if (tecla) {
            ASSERT_TRUE(activa());
            QTest::keyClick(w_.get(), Qt::Key_F9);
            Esperar();
        } else {
            Disparar("mnuPasar");
        }
        ASSERT_GT(contestador_.vistos.size(), cajas);
        EXPECT_EQ(contestador_.vistos[cajas], "Dorvane|The player with the white chips passed|1");
        EXPECT_EQ(b.estado().Turno, kCafe);
    }

    // Contents and Index open the help (here its file is missing, and they say so).
    for (const char* item : {"mnuCont", "mnuIndice"}) {
        const size_t cajas = contestador_.vistos.size();
        w_->Accion(item)->trigger();
        ASSERT_EQ(contestador_.vistos.size(), cajas + 1) << item;
        EXPECT_EQ(contestador_.vistos.back().rfind("Dorvane Help|The help file ", 0), 0u) << item;
    }

    // Speed... opens the speed dialog; its Ok keeps the new value.
    bool visto = false;
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<Form1*>(QApplication::activeModalWidget());
        if (dialogo == nullptr || !dialogo->BtnAceptar->isEnabled()) return;
        visto = true;
        dialogo->Scroll->setValue(37);
        dialogo->BtnAceptar->click();
    });
    espera.start();
    w_->Accion("mnuVel")->trigger();
    espera.stop();
    EXPECT_TRUE(visto);
    EXPECT_EQ(w_->programa().Velocidad, 37);
}

// ---- The helps over the board ------------------------------------------------------------

TEST_F(VentanaTest, ADraggedChipFollowsThePointerAndShowsWhereItMayGo) {
    Board& b = w_->board();
    // White's chip on 16 may go to 19 (3) or 21 (5); 20 is no die's distance,
    // and brown holds 22.
    Posicion({{16, 2}, {0, 1}, {22, -2}, {5, -1}}, kBlanca, 3, 5);
    const Guias& g = View().guias();
    EXPECT_TRUE(g.Resaltados().Ninguno());
    const QPoint desde = Chip(b, 16);
    const int16_t top = b.estado().LST[16].Top();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, desde);
    ASSERT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);  // the ring hand, as ever
    const QPoint sobre = Centro(T::Triangle, 9);
    QTest::mouseMove(Viewport(), sobre);
    Destinos esperados;
    esperados.puntos[19] = esperados.puntos[21] = true;
    EXPECT_EQ(g.Resaltados(), esperados);
    EXPECT_EQ(g.Resaltados(), b.DestinosDe({Arreglo::Blanca, top}));
    ASSERT_TRUE(g.Fantasma().has_value());
    EXPECT_LT(QLineF(g.Fantasma()->center(), View().mapToScene(sobre)).length(), 30.0);  // twips
    EXPECT_EQ(b.estado().Blanca[top].Left, b.estado().Triangle[16].Left);  // the chip itself moves only when a drop is accepted

    // The glow and the dragged picture take no drop: the drop reaches the point.
    QTest::mouseMove(Viewport(), Centro(T::Triangle, 21));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centro(T::Triangle, 21));
    EXPECT_EQ(b.estado().LST[21].Top(), top);
    EXPECT_TRUE(g.Resaltados().Ninguno());
    EXPECT_FALSE(g.Fantasma().has_value());
}

// A chip that may be borne off lights its own side's tray, where it is drawn,
// and leaves the other tray as it was (white bears off into tray 1, brown
// into tray 0).
TEST_F(VentanaTest, TheTrayThatGlowsIsTheDraggedChipsOwn) {
    Board& b = w_->board();
    w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuNew");  // two players: either side moves by hand
    const struct {
        int16_t lado;
        int desde;
        int bandeja;
    } casos[] = {{kBlanca, 22, 1}, {kCafe, 1, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lado);
        if (c.lado == kBlanca)
            Posicion({{22, 2}, {5, -1}}, kBlanca, 2, 3);
        else
            Posicion({{1, -2}, {18, 1}}, kCafe, 2, 3);
        const auto zona = [&](int t, const QImage& img) {
            const Imagen& a = b.estado().Adios[t];
            const QRect r = View().mapFromScene(QRectF(a.Left, a.Top, a.Width, a.Height)).boundingRect();
            const qreal dpr = img.devicePixelRatio();
            QImage copia = img;
            copia.setDevicePixelRatio(1);
            return copia.copy(QRect(qRound(r.x() * dpr), qRound(r.y() * dpr), qRound(r.width() * dpr), qRound(r.height() * dpr)))
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage antes = Viewport()->grab().toImage();
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, Chip(b, c.desde));
        QTest::mouseMove(Viewport(), Centro(T::Triangle, 9));
        Destinos esperados;
        esperados.bandejas[static_cast<size_t>(c.bandeja)] = true;
        EXPECT_EQ(View().guias().Resaltados().bandejas, esperados.bandejas);
        const QImage durante = Viewport()->grab().toImage();
        EXPECT_NE(zona(c.bandeja, durante), zona(c.bandeja, antes)) << "its own tray glows";
        EXPECT_EQ(zona(1 - c.bandeja, durante), zona(1 - c.bandeja, antes)) << "the other tray stays as it was";
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Chip(b, c.desde));
    }
}

TEST_F(VentanaTest, GuidesOffGiveThePlainBoardAndTheClientAreaKeepsItsSize) {
    Board& b = w_->board();
    w_->showNormal();
    QApplication::processEvents();
    const QSize cliente = w_->centralWidget()->size();
    ASSERT_TRUE(w_->statusBar()->isVisible());
    w_->Accion("mnuGuias")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w_->Accion("mnuGuias")->isChecked());
    EXPECT_FALSE(w_->statusBar()->isVisible());
    EXPECT_EQ(w_->centralWidget()->size(), cliente);

    Posicion({{0, 7}, {16, 1}, {5, -1}}, kBlanca, 3, 5, 2);
    const Guias& g = View().guias();
    EXPECT_EQ(g.CifraEn(0), "");
    EXPECT_EQ(g.CifraEn(kBarraBlanca), "");
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Chip(b, kBarraBlanca));
    QTest::mouseMove(Viewport(), Centro(T::Triangle, 9));
    EXPECT_TRUE(g.Resaltados().Ninguno());
    EXPECT_FALSE(g.Fantasma().has_value());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centro(T::Triangle, 2));
    EXPECT_EQ(Count(b, 2), 1);  // entered with the 3

    w_->Accion("mnuGuias")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w_->statusBar()->isVisible());
    EXPECT_EQ(w_->centralWidget()->size(), cliente);
    EXPECT_EQ(g.CifraEn(0), "7");
}

// Switched while the window is maximised (as the stored choice is at start),
// the restored window still has its own client area.
TEST_F(VentanaTest, GuidesSwitchedWhileMaximisedLeaveTheRestoredClientArea) {
    w_->showNormal();
    QApplication::processEvents();
    const QSize cliente = w_->centralWidget()->size();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        const QRect restaurada = w_->geometry();
        w_->showMaximized();
        QApplication::processEvents();
        ASSERT_NE(w_->centralWidget()->size(), cliente);
        w_->Accion("mnuGuias")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(w_->Accion("mnuGuias")->isChecked(), on);
        w_->showNormal();
        w_->setGeometry(restaurada);  // what the window manager gives back on restoring
        ASSERT_TRUE(QTest::qWaitFor([&] { return w_->centralWidget()->size() == cliente; }, 5000))
            << w_->centralWidget()->size().width() << " x " << w_->centralWidget()->size().height();
    }
}

// Like the fit, the choice is stored on a confirmed exit and read back at the
// next start.
TEST_F(VentanaTest, TheGuidesChoiceIsKeptInTheSettings) {
    w_->Accion("mnuGuias")->trigger();
    contestador_.botones = {QMessageBox::Yes};
    ASSERT_TRUE(w_->close());
    EXPECT_EQ(QSettings(ArchivoAjustes(), QSettings::IniFormat).value("Config/Guias").toString(), "0");

    w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
    w_->SetYieldSlice(0);
    w_->Form_Load();
    EXPECT_FALSE(w_->Accion("mnuGuias")->isChecked());
    EXPECT_FALSE(w_->statusBar()->isVisible());
    Posicion({{0, 7}}, kBlanca, 3, 5);
    EXPECT_EQ(View().guias().CifraEn(0), "");
}

TEST_F(VentanaTest, TallStacksAndTheBarCarryTheirCount) {
    // A top-row column shows five chips, a bottom-row one four; the bar one.
    Posicion({{0, 7}, {11, 5}, {12, -4}, {23, -5}, {18, 1}}, kBlanca, 3, 5, 2);
    const Guias& g = View().guias();
    const struct {
        int loc;
        const char* figure;
    } cases[] = {{0, "7"}, {11, ""}, {12, ""}, {23, "5"}, {18, ""}, {kBarraBlanca, "2"}, {kBarraCafe, ""}, {3, ""}};
    for (const auto& c : cases) EXPECT_EQ(g.CifraEn(c.loc).toStdString(), c.figure) << "location " << c.loc;
    // The count follows the stack: one chip off the bar leaves none to count.
    Board& b = w_->board();
    Arrastrar(Chip(b, kBarraBlanca), Centro(T::Triangle, 2));
    ASSERT_EQ(Count(b, 2), 1);
    EXPECT_EQ(g.CifraEn(kBarraBlanca), "");
}

TEST_F(VentanaTest, TheComputersLastStepIsMarkedUntilThePersonActs) {
    w_->programa().Velocidad = 1;
    // Brown starts (white 1, brown 6) with 6 and 5: its last step is 17 -> 12.
    w_->azar = {0.05, 0.95, FakeHost::Face(6), FakeHost::Face(5), FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuVs");
    Board& b = w_->board();
    ASSERT_EQ(w_->board().estado().Turno, kBlanca);
    const Guias& g = View().guias();
    ASSERT_TRUE(g.MarcaDesde().has_value());
    ASSERT_TRUE(g.MarcaHasta().has_value());
    const int16_t movida = b.estado().LST[12].Top();
    EXPECT_EQ(*g.MarcaHasta(), QRectF(b.estado().Cafe[movida].Left, b.estado().Cafe[movida].Top, b.estado().Cafe[movida].Width, b.estado().Cafe[movida].Height));
    EXPECT_EQ(b.GetNumber(Imagen{static_cast<float>(g.MarcaDesde()->left()), static_cast<float>(g.MarcaDesde()->top())}),
              17);
    // Reading the board is no act; pressing a chip is.
    QTest::mouseMove(Viewport(), Chip(b, 0));
    EXPECT_TRUE(g.MarcaDesde().has_value());
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Chip(b, 0));
    EXPECT_FALSE(g.MarcaDesde().has_value());
    EXPECT_FALSE(g.MarcaHasta().has_value());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Chip(b, 0));
}

// ---- The status line ---------------------------------------------------------------------

TEST(LineaDeEstado, TextsOfATableOfPositions) {
    const auto blancaPasa = std::string("Dorvane|The player with the white chips passed|64");
    struct Case {
        const char* name;
        std::function<void(Game&)> poner;
        std::string turno, pips;
        bool pasa;  // the Pass command is accepted
    };
    const auto inicio = {std::pair{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}};
    const Case cases[] = {
        {"before any game", [](Game&) {},
         "To start a game, choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) in the Game menu.", "", false},
        {"white 5-3", [&](Game& g) { Dice(g.board, kBlanca, 5, 3); }, "White to play: 5 and 3",
         "Pips: White 167, Brown 167", false},
        {"brown in two-player game", [&](Game& g) { Dice(g.board, kCafe, 6, 1); }, "Brown to play: 6 and 1",
         "Pips: White 167, Brown 167", false},
        {"a double, all four", [&](Game& g) { Dice(g.board, kBlanca, 4, 4); }, "White to play: 4, 4, 4 and 4",
         "Pips: White 167, Brown 167", false},
        {"a double, one played",
         [&](Game& g) {
             Dice(g.board, kBlanca, 4, 4);
             Edit(g.board, [](Estado& e) { e.Dobles = 1; });
         },
         "White to play: 4, 4 and 4", "Pips: White 167, Brown 167", false},
        {"one die left", [&](Game& g) { Dice(g.board, kBlanca, 0, 2); }, "White to play: 2",
         "Pips: White 167, Brown 167", false},
        {"the computer's turn",
         [&](Game& g) {
             Dice(g.board, kCafe, 6, 1);
             g.programa.Nivel = 1;
         },
         "Brown (computer) is playing\xE2\x80\xA6", "Pips: White 167, Brown 167", false},
        {"white on the bar, brown's home closed",
         [&](Game& g) {
             Place(g.board, {{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {12, -3}, {20, 14}}, 1, 0);
             Dice(g.board, kBlanca, 6, 2);
         },
         "White to play: 6 and 2   No move is possible: choose Pass (F9).", "Pips: White 81, Brown 81", true},
        {"white on the bar, one entry open",
         [&](Game& g) {
             Place(g.board, {{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {12, -5}, {20, 14}}, 1, 0);
             Dice(g.board, kBlanca, 6, 2);
         },
         "White to play: 6 and 2", "Pips: White 81, Brown 95", false},
        {"rolling",
         [&](Game& g) {
             Dice(g.board, kBlanca, 0, 0);
             Edit(g.board, [](Estado& e) { e.Jugando = false; });
         },
         "White is rolling\xE2\x80\xA6", "Pips: White 167, Brown 167", false},
        {"white has won",
         [&](Game& g) {
             Place(g.board, {{3, -1}});
             Edit(g.board, [](Estado& e) { e.Turno = kBlanca; });
         },
         "White has won. Choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) to play again.",
         "Pips: White 0, Brown 4", false},
    };
    for (const auto& c : cases) {
        Game g;
        if (std::string(c.name) != "before any game") Place(g.board, inicio);
        c.poner(g);
        EXPECT_EQ(LineaDeEstado::Turno(g.board).toStdString(), c.turno) << c.name;
        EXPECT_EQ(LineaDeEstado::Pips(g.board).toStdString(), c.pips) << c.name;
        // The line says the pass is possible exactly when the Pass command takes it.
        if (g.board.estado().Jugando && g.programa.Nivel == 0) {
            g.host.log.clear();
            g.board.mnuPasar_Click();
            const auto boxes = g.host.Boxes();
            const bool paso = !boxes.empty() && boxes.front().rfind("Dorvane|", 0) == 0;
            EXPECT_EQ(paso, c.pasa) << c.name;
            if (c.pasa) {
                EXPECT_EQ(boxes.front(), blancaPasa) << c.name;
            }
        }
    }
}

TEST_F(VentanaTest, TheStatusLineFollowsTheGame) {
    auto* linea = w_->findChild<QLabel*>(QStringLiteral("lblEstado"));
    auto* pips = w_->findChild<QLabel*>(QStringLiteral("lblPips"));
    ASSERT_NE(linea, nullptr);
    ASSERT_NE(pips, nullptr);
    EXPECT_EQ(linea->text(), LineaDeEstado::Turno(w_->board()));
    EXPECT_TRUE(pips->text().isEmpty());
    // While the starting-player dialog is up the line says what it is for.
    struct AlMostrarse : QObject {
        QLabel* linea = nullptr;
        QString visto;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && qobject_cast<FrmVolado*>(o) != nullptr) visto = linea->text();
            return false;
        }
    } dialogo;
    dialogo.linea = linea;
    qApp->installEventFilter(&dialogo);
    // White begins with 2 and 3; a move changes the line at once.
    w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuNew");
    qApp->removeEventFilter(&dialogo);
    EXPECT_EQ(dialogo.visto, "Each player throws a die: the higher one starts.");
    EXPECT_EQ(linea->text(), "White to play: 2 and 3");
    EXPECT_EQ(pips->text(), "Pips: White 167, Brown 167");
    Board& b = w_->board();
    Arrastrar(Chip(b, 0), Centro(T::Triangle, 2));
    EXPECT_EQ(linea->text(), "White to play: 3");
    EXPECT_EQ(pips->text(), "Pips: White 165, Brown 167");
}

// Against the computer: a new game chosen while the computer pauses before its
// move starts cleanly, and brown's chips are not the person's to move.
TEST_F(VentanaTest, TheComputerPlaysBrown) {
    w_->programa().Velocidad = 1;
    // Brown starts (white 1, brown 6), with 6 and 5.
    w_->azar = {0.05, 0.95, FakeHost::Face(6), FakeHost::Face(5)};
    Disparar("mnuVs");
    Board& b = w_->board();
    // The computer moved brown and white has its dice.
    EXPECT_EQ(w_->board().estado().Turno, kBlanca);
    EXPECT_TRUE(b.estado().Jugando);
    EXPECT_EQ(CheckInvariants(b), "");
    // Beginner moved its rearmost chip by 6, then, 23 - 5 being blocked, the
    // chip it had just moved on by 5.
    EXPECT_EQ(Count(b, 23), -1);
    EXPECT_EQ(Count(b, 12), -6);
    EXPECT_EQ(Count(b, 17), 0);
    // A brown chip is not the person's.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Chip(b, 12));
    EXPECT_EQ(contestador_.vistos.back(), "\xC2\xA1 Invalid Movement !|It is not your turn.|2");
}

// A whole game against the computer, white played with the mouse: each turn
// white drags the first chip it finds a use for (entering, moving or bearing
// off, as the dice allow) and passes from the menu when it finds none.
TEST_F(VentanaTest, AWholeGameAgainstTheComputer) {
    w_->programa().Velocidad = 0;
    Board& b = w_->board();
    for (const unsigned seed : {2026u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        w_->semilla.seed(seed);
        w_->azar = {0.9, 0.1};  // white starts
        Disparar("mnuVs");
        auto libre = [&](int p) { return !(b.estado().LST[p].Count() > 1 && b.estado().Puntos[p].Color == kCafe); };
        int turnos = 0;
        while (b.estado().Jugando && turnos < 2000) {
            ASSERT_EQ(w_->board().estado().Turno, kBlanca);
            ++turnos;
            bool jugada = false;
            for (int k = 0; k < 2 && !jugada; ++k) {
                if (!b.estado().Dado[k].Visible) continue;
                const int d = k == 0 ? b.estado().Valor_Dado1 : b.estado().Valor_Dado2;
                if (!b.estado().LST[kBarraBlanca].Empty()) {
                    if (libre(d - 1)) {
                        Arrastrar(Chip(b, kBarraBlanca), Centro(T::Triangle, d - 1));
                        jugada = true;
                    }
                    continue;
                }
                for (int p = 0; p < 24 && !jugada; ++p) {
                    if (b.estado().LST[p].Empty() || b.estado().Puntos[p].Color != kBlanca) continue;
                    if (p + d <= 23 && libre(p + d)) {
                        Arrastrar(Chip(b, p), Centro(T::Triangle, p + d));
                        jugada = true;
                    } else if (b.DadoParaSacar(static_cast<int16_t>(p), 1) != 0) {
                        Arrastrar(Chip(b, p), Centro(T::Adios, 1));
                        jugada = true;
                    }
                }
            }
            const size_t cajas = contestador_.vistos.size();
            if (!jugada) {
                Disparar("mnuPasar");
                ASSERT_GT(contestador_.vistos.size(), cajas);
                EXPECT_EQ(contestador_.vistos[cajas].rfind("Dorvane|", 0), 0u) << "the pass was refused";
            }
            ASSERT_EQ(CheckInvariants(b), "") << "turn " << turnos;
        }
        EXPECT_FALSE(b.estado().Jugando);
        const bool blancas = b.estado().LST[kFueraBlanca].Count() == 15, cafes = b.estado().LST[kFueraCafe].Count() == 15;
        EXPECT_TRUE(blancas != cafes);
        ASSERT_FALSE(contestador_.vistos.empty());
        EXPECT_EQ(contestador_.vistos.back(), std::string("\xC2\xA1 You Win !|") +
                                                  (blancas ? "The player with White Chips Won" : "The player with Brown Chips won") +
                                                  "|2");
    }
}

// A drag lasts one turn of one game. Held through a new game, an accepted pass
// or the exit question, it ends there: the pointer comes back, the chip stays,
// and the next click on the board moves nothing (the release that Qt swallows
// while the box is up never comes).
TEST_F(VentanaTest, ADragEndsWithItsTurnOrABox) {
    struct Case {
        const char* name;
        std::function<void()> setUp;    // white to move
        std::function<void()> between;  // while the top chip of point 11 is held
        int clickOn;  // an empty point the old drag could reach with the dice now shown
    };
    const auto nueva = [&] {
        w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(3)};
        Disparar("mnuNew");  // two players, white to move with 3-3
    };
    const Case cases[] = {
        {"Ctrl+J", nueva, [&] {
             w_->azar = {0.9, 0.1, FakeHost::Face(2), FakeHost::Face(2)};  // white begins, 2-2
             QTest::keyClick(w_.get(), Qt::Key_J, Qt::ControlModifier);
             ASSERT_EQ(w_->board().estado().Turno, kBlanca);
         }, 2},
        {"F9", [&] {
             nueva();
             Posicion({{11, 2}, {17, -2}, {16, -2}, {13, -3}}, kBlanca, 6, 5);
         }, [&] {
             w_->azar = {FakeHost::Face(1), FakeHost::Face(3)};
             QTest::keyClick(w_.get(), Qt::Key_F9);
             ASSERT_EQ(w_->board().estado().Turno, kCafe);
         }, 12},
        {"the exit question", nueva, [&] {
             contestador_.botones = {QMessageBox::No};
             w_->Accion("mnuSalir")->trigger();
             ASSERT_TRUE(w_->isVisible());
         }, 14},
    };
    Board& b = w_->board();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        w_->activateWindow();  // the shortcuts are the window's
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        ASSERT_EQ(w_->board().estado().Turno, kBlanca);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, Chip(b, 11));
        ASSERT_TRUE(View().Arrastre().has_value());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        c.between();
        EXPECT_FALSE(View().Arrastre().has_value());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the ring pointer stays";

        const size_t cajas = contestador_.vistos.size();
        std::vector<int> antes;
        for (int loc = 0; loc < 28; ++loc) antes.push_back(Count(b, loc));
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Centro(T::Triangle, c.clickOn));
        std::vector<int> despues;
        for (int loc = 0; loc < 28; ++loc) despues.push_back(Count(b, loc));
        EXPECT_EQ(despues, antes);
        EXPECT_EQ(contestador_.vistos.size(), cajas);
        EXPECT_EQ(CheckInvariants(b), "");
    }
}

// The view draws the model: after every kind of operation each item of the scene
// stands where its image record says, shown, enabled and ordered as it says,
// and a die shows the face the model holds.
TEST_F(VentanaTest, TheViewDrawsTheModel) {
    Board& b = w_->board();
    const auto fiel = [&](const char* despues) { EXPECT_EQ(test::DiferenciasDeVista(View(), b), "") << despues; };
    fiel("start-up");
    w_->azar = {0.9, 0.1, FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuNew");
    fiel("a new game with 2 and 3");
    Arrastrar(Chip(b, 0), Centro(T::Triangle, 2));
    fiel("a move");
    Posicion({{7, 1}, {10, -1}, {20, -2}}, kBlanca, 3, 6);
    Arrastrar(Chip(b, 7), Chip(b, 10));
    fiel("a hit");
    Posicion({{10, 2}, {20, -2}}, kBlanca, 3, 6, 1);
    Arrastrar(Chip(b, kBarraBlanca), Centro(T::Triangle, 2));
    fiel("an entry from the bar");
    Posicion({{22, 1}, {23, 2}, {5, -2}}, kBlanca, 2, 1);
    Arrastrar(Chip(b, 22), Centro(T::Adios, 1));
    fiel("a bear-off");
    w_->azar = {FakeHost::Face(6), FakeHost::Face(6)};
    Posicion({{10, 2}, {16, -2}, {15, -2}, {12, -3}}, kBlanca, 6, 5);
    Disparar("mnuPasar");
    fiel("a pass and doubles for brown");
    w_->programa().Velocidad = 1;
    w_->azar = {0.05, 0.95, FakeHost::Face(6), FakeHost::Face(5)};
    Disparar("mnuVs");
    fiel("the computer's turn");
}

// The comparison sees a view that does not follow the model.
TEST_F(VentanaTest, TheViewCheckSeesAViewThatDoesNotFollow) {
    w_->azar = {0.9, 0.1, FakeHost::Face(2), FakeHost::Face(3)};
    Disparar("mnuNew");
    ASSERT_EQ(test::DiferenciasDeVista(View(), w_->board()), "");
    const auto item = [&](T tipo, int i) -> QGraphicsPixmapItem* {
        for (QGraphicsItem* it : View().scene()->items())
            if (BoardView::IdDe(it) == ImagenId{tipo, static_cast<int16_t>(i)}) return dynamic_cast<QGraphicsPixmapItem*>(it);
        return nullptr;
    };
    struct Caso {
        const char* nombre;
        std::function<void()> estropear;
    } casos[] = {
        {"a chip left hidden", [&] { item(T::Blanca, 3)->setVisible(false); }},
        {"a chip drawn elsewhere", [&] { item(T::Cafe, 3)->moveBy(15, 0); }},
        {"a chip behind another", [&] { item(T::Blanca, 1)->setZValue(0); }},
        {"a chip disabled in the view only", [&] { item(T::Cafe, 2)->setEnabled(false); }},
        {"a die showing another face", [&] { item(T::Dado, 1)->setPixmap(Dibujo(QStringLiteral("dado5"))); }},
        {"a tray shown", [&] { item(T::Adios, 0)->setVisible(true); }},
        {"a point drawn narrower", [&] { item(T::Triangle, 4)->setTransform(QTransform::fromScale(10, 15)); }},
    };
    for (const Caso& c : casos) {
        View().Sync();
        c.estropear();
        EXPECT_NE(test::DiferenciasDeVista(View(), w_->board()), "") << c.nombre;
        View().Sync();  // Sync draws everything again
    }
}

// Without its weights file the Expert level cannot be chosen: the window says
// why and keeps the level it had; a stored Expert level plays at Advanced.
TEST_F(VentanaTest, TheExpertWithoutItsWeightsIsUnavailable) {
    w_->Accion("mnuLev3")->trigger();
    ASSERT_FALSE(contestador_.vistos.empty());
    EXPECT_EQ(contestador_.vistos.back().rfind("Dorvane|The Expert level is unavailable: its weights file cannot be used "
                                               "(the file is missing or cannot be read).",
                                               0),
              0u)
        << contestador_.vistos.back();
    EXPECT_NE(contestador_.vistos.back().find("dorvane-expert-2.dvnn"), std::string::npos);
    EXPECT_FALSE(w_->Accion("mnuLev3")->isChecked());
    EXPECT_TRUE(w_->Accion("mnuLev0")->isChecked());

    // The settings asked for the Expert: the game starts, at Advanced.
    ASSERT_TRUE(Configuracion(programa_dir_.path()).Escribir({true, false, 1, true, true}));
    w_->CerrarForzado();
    w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
    w_->SetYieldSlice(0);
    w_->Form_Load();
    EXPECT_TRUE(w_->Accion("mnuLev3")->isChecked());
    const size_t antes = contestador_.vistos.size();
    w_->azar = {0.9, 0.1};  // white starts
    Disparar("mnuVs");
    EXPECT_EQ(w_->programa().Nivel, 2);
    EXPECT_TRUE(w_->Accion("mnuLev2")->isChecked());
    EXPECT_FALSE(w_->Accion("mnuLev3")->isChecked());
    ASSERT_GT(contestador_.vistos.size(), antes);
    EXPECT_NE(contestador_.vistos[antes].find("The Expert level is unavailable"), std::string::npos);
}

// Whatever stands where the weights file should be, the level says it is
// unavailable and why, and the game goes on.
TEST_F(VentanaTest, AnythingButAWeightsFileInItsPlaceIsUnavailable) {
    const QString pesos = programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"));
    const struct {
        const char* nombre;
        std::function<bool()> preparar;
        const char* porque;
    } casos[] = {
        {"a folder", [&] { return QDir().mkpath(pesos); }, "it is not a regular file"},
        {"a link that leads nowhere", [&] { return QFile::link(pesos + QStringLiteral(".gone"), pesos); },
         "the file is missing or cannot be read"},
        {"an empty file", [&] { QFile f(pesos); return f.open(QIODevice::WriteOnly); }, "it is not a weights file"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(pesos).removeRecursively();
        QFile::remove(pesos);
        ASSERT_TRUE(c.preparar());
        w_->CerrarForzado();
        w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());  // the weights are read once per window
        w_->SetYieldSlice(0);
        w_->Form_Load();
        contestador_.vistos.clear();
        w_->Accion("mnuLev3")->trigger();
        ASSERT_EQ(contestador_.vistos.size(), 1u);
        EXPECT_NE(contestador_.vistos[0].find(std::string("The Expert level is unavailable: its weights file cannot be used (") +
                                              c.porque + ")."),
                  std::string::npos)
            << contestador_.vistos[0];
        EXPECT_FALSE(w_->Accion("mnuLev3")->isChecked());
        w_->azar = {0.9, 0.1};
        Disparar("mnuVs");  // a game goes on, at the level kept
        EXPECT_TRUE(w_->board().estado().Jugando);
    }
}

// With its weights beside the program: Expert is a level like the others, and
// the hint shows the Expert's turn for the person. White plays whole games by
// the hint with the mouse against the Expert.
TEST_F(VentanaTest, WholeGamesAgainstTheExpertFollowingTheHint) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    w_->Accion("mnuLev3")->trigger();
    EXPECT_TRUE(w_->Accion("mnuLev3")->isChecked());
    EXPECT_FALSE(w_->Accion("mnuLev0")->isChecked());
    EXPECT_EQ(w_->programa().Nivel, 3);
    w_->programa().Velocidad = 0;
    Board& b = w_->board();
    // The hint's own network, its bear-off table built, so that every hint is
    // the one expected.
    const Red* red = w_->redExperto().Obtener();
    ASSERT_NE(red, nullptr);
    w_->redExperto().EsperarTabla();
    Experto experto(*red, Experto::kNivel);
    for (const unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        w_->semilla.seed(seed);
        w_->azar = {0.9, 0.1};  // white starts
        Disparar("mnuVs");
        int turnos = 0;
        while (b.estado().Jugando && turnos < 500) {
            ASSERT_EQ(b.estado().Turno, kBlanca);
            ++turnos;
            ASSERT_TRUE(w_->Accion("mnuHint")->isEnabled());
            const TurnoCompleto esperado = experto.Elegir(Posicion::De(b.estado()), Dados::De(b.estado()), kBlanca);
            w_->Accion("mnuHint")->trigger();
            EsperarPista(*w_);
            const std::vector<PasoTurno> pasos = View().PistaPasos();
            ASSERT_EQ(pasos.size(), static_cast<size_t>(esperado.n));
            EXPECT_EQ(View().Pista().size(), pasos.size());
            for (size_t k = 0; k < pasos.size(); ++k) EXPECT_TRUE(pasos[k] == esperado.pasos[k]);
            if (pasos.empty()) {
                EXPECT_EQ(contestador_.vistos.back(),
                          "Dorvane|No chip can move with these dice: the turn can only be passed.|1");
                Disparar("mnuPasar");
                continue;
            }
            for (size_t k = 0; k < pasos.size() && b.estado().Jugando && b.estado().Turno == kBlanca; ++k) {
                const PasoTurno p = pasos[k];
                const QPoint desde = Chip(b, p.desde == kOrigenBarraBlanca ? kBarraBlanca : p.desde);
                const QPoint hasta = p.hasta == kFueraBlanca ? Centro(T::Adios, 1) : Centro(T::Triangle, p.hasta);
                Arrastrar(desde, hasta);
                if (k == 0) {
                    EXPECT_TRUE(View().Pista().empty()) << "the arrows stay after the person acted";
                }
            }
            ASSERT_EQ(CheckInvariants(b), "") << "turn " << turnos;
        }
        EXPECT_FALSE(b.estado().Jugando);
        EXPECT_TRUE((b.estado().LST[kFueraBlanca].Count() == 15) != (b.estado().LST[kFueraCafe].Count() == 15));
        EXPECT_FALSE(w_->Accion("mnuHint")->isEnabled());
    }
}

// The arrows reach the screen: the backing store, as the repaints leave it,
// shows the hint's gold along each arrow once it is given, and the board as
// it was once it goes (a grab of the widget would paint it all afresh and see
// arrows that the screen never got).
TEST_F(VentanaTest, TheHintsArrowsComeAndGoOnTheScreen) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    Disparar("mnuNew");
    const auto Pantalla = [&] {
        QApplication::processEvents();
        return w_->screen()->grabWindow(w_->winId()).toImage();
    };
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kBlanca, 6, 5);
    ASSERT_TRUE(QTest::qWaitFor(  // the pictures drawn for the window's size
        [&] { return std::abs(View().Densidad() - View().Escala() * 15 * View().devicePixelRatioF()) < 1e-9; },
        30000));
    const QImage antes = Pantalla();
    w_->Accion("mnuHint")->trigger();
    EsperarPista(*w_);
    ASSERT_FALSE(View().Pista().empty());
    const QImage con = Pantalla();
    for (const QLineF& l : View().Pista()) {
        const QPoint medio = View().mapTo(w_.get(), View().mapFromScene(l.pointAt(0.5)));
        const QColor c = con.pixelColor(medio * con.devicePixelRatio());
        EXPECT_TRUE(c.red() > 200 && c.green() > 180 && c.blue() < 150)
            << "no gold at the middle of an arrow: " << c.name().toStdString();
    }
    // Where the arrows were, the board is as it was (the status line, which
    // said the hint, lies elsewhere).
    QRect donde;
    for (const QLineF& l : View().Pista())
        donde |= QRect(View().mapTo(w_.get(), View().mapFromScene(l.p1())),
                       View().mapTo(w_.get(), View().mapFromScene(l.p2()))).normalized();
    donde = QRect(donde.topLeft() * antes.devicePixelRatio(), donde.size() * antes.devicePixelRatio());
    View().LimpiarPista();
    EXPECT_TRUE(Pantalla().copy(donde) == antes.copy(donde)) << "the arrows stayed on the screen";
}

// The hint plays nothing: with no step possible it says so; otherwise its
// arrows run from each origin to each destination and go when the dice change.
TEST_F(VentanaTest, TheHintShowsTheTurnAndPlaysNothing) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    Disparar("mnuNew");  // two players: brown is a person too
    Board& b = w_->board();
    // White on the bar against a closed home board.
    Posicion({{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {12, -3}, {18, 14}}, kBlanca, 6, 3, 1);
    const Estado antes = b.estado();
    w_->Accion("mnuHint")->trigger();
    EsperarPista(*w_);
    EXPECT_EQ(contestador_.vistos.back(), "Dorvane|No chip can move with these dice: the turn can only be passed.|1");
    EXPECT_TRUE(View().Pista().empty());
    EXPECT_TRUE(b.estado() == antes);
    // Brown to play 6-5 from the start: two arrows, the board untouched.
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kCafe, 6, 5);
    const Estado inicio = b.estado();
    w_->Accion("mnuHint")->trigger();
    EsperarPista(*w_);
    EXPECT_EQ(View().Pista().size(), 2u);
    EXPECT_EQ(View().PistaPasos().size(), 2u);
    EXPECT_TRUE(b.estado() == inicio);
    for (const QLineF& l : View().Pista()) EXPECT_GT(l.length(), 300);
    // A double from the start moves chips in pairs: each chip has an arrow of
    // its own, beside the other's, the same way.
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kCafe, 6, 6);
    w_->Accion("mnuHint")->trigger();
    EsperarPista(*w_);
    const std::vector<PasoTurno> pasos = View().PistaPasos();
    const std::vector<QLineF> flechas = View().Pista();
    ASSERT_EQ(flechas.size(), pasos.size());
    int pares = 0;
    for (size_t i = 0; i < pasos.size(); ++i)
        for (size_t j = i + 1; j < pasos.size(); ++j) {
            if (pasos[i].desde != pasos[j].desde || pasos[i].hasta != pasos[j].hasta) continue;
            ++pares;
            EXPECT_NE(flechas[i], flechas[j]);
            EXPECT_NEAR(flechas[i].angleTo(flechas[j]), 0, 1e-6);
            EXPECT_NEAR(flechas[i].length(), flechas[j].length(), 1e-3);
            EXPECT_GT(QLineF(flechas[i].p1(), flechas[j].p1()).length(), 75);  // wider than a stroke
        }
    ASSERT_GT(pares, 0) << "the hint for 6-6 moved no two chips the same way";
    // Each arrow starts where its chip stands (for a bar, at that side's own
    // chips there) and ends where it lands, whoever is to play.
    const auto cerca = [&](QPointF p, int loc, bool origen) {
        const Estado& e = b.estado();
        if (origen && (loc == kOrigenBarraBlanca || loc == kOrigenBarraCafe)) {
            const int barra = loc == kOrigenBarraBlanca ? kBarraBlanca : kBarraCafe;
            const Imagen& f = loc == kOrigenBarraBlanca ? e.Blanca[e.LST[barra].Top()] : e.Cafe[e.LST[barra].Top()];
            return QLineF(p, QPointF(f.Left + f.Width / 2, f.Top + f.Height / 2)).length() < 2 * f.Height;
        }
        const Imagen& t = loc == kFueraBlanca ? e.Adios[1] : loc == kFueraCafe ? e.Adios[0] : e.Triangle[loc];
        return QLineF(p, QPointF(t.Left + t.Width / 2, t.Top + t.Height / 2)).length() < t.Height / 2;
    };
    const auto desdeHasta = [&](const char* caso) {
        SCOPED_TRACE(caso);
        w_->Accion("mnuHint")->trigger();
        EsperarPista(*w_);
        const std::vector<PasoTurno> p = View().PistaPasos();
        const std::vector<QLineF> f = View().Pista();
        ASSERT_EQ(f.size(), p.size());
        ASSERT_FALSE(p.empty());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_TRUE(cerca(f[i].p1(), p[i].desde, true)) << "arrow " << i << " starts at " << int{p[i].desde};
            EXPECT_TRUE(cerca(f[i].p2(), p[i].hasta, false)) << "arrow " << i << " ends at " << int{p[i].hasta};
        }
    };
    desdeHasta("brown's double");
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kBlanca, 6, 5);
    desdeHasta("white from the start");
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 4}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kBlanca, 6, 5, 1);
    desdeHasta("white from the bar");
    Place(b, {{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -1}, {12, -5}, {7, -3}, {5, -5}}, 0, 1);
    Dice(b, kCafe, 6, 5);
    View().Sync();
    desdeHasta("brown from the bar");
    // Another roll: the old arrows go.
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kCafe, 2, 1);
    Disparar("mnuPasar");  // refused (a move exists); the window redraws
    EXPECT_TRUE(View().Pista().empty());
}

// Holds the window's thinking thread until it is let go (at the latest when it
// goes out of scope): whatever is given to think meanwhile waits behind it.
class Retencion {
public:
    explicit Retencion(FrmPrincipal& w) : suelta_(std::make_shared<QSemaphore>()) {
        w.Pensar([s = suelta_] { s->acquire(); }, [] {});
    }
    ~Retencion() { Soltar(); }
    Retencion(const Retencion&) = delete;
    Retencion& operator=(const Retencion&) = delete;
    void Soltar() {
        if (std::exchange(soltada_, true)) return;
        suelta_->release();
    }

private:
    std::shared_ptr<QSemaphore> suelta_;
    bool soltada_ = false;
};

// The hint is chosen away from the window's thread, on the one the computer
// thinks on: the command returns with no arrows yet, and once the answer is
// back they show the Expert's turn. While that thread is busy the hint waits
// its turn, and a second request meanwhile is not thought again.
TEST_F(VentanaTest, TheHintIsThoughtAwayFromTheWindowsThread) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    const Red* red = w_->redExperto().Obtener();
    ASSERT_NE(red, nullptr);
    w_->redExperto().EsperarTabla();
    Experto experto(*red, Experto::kNivel);
    Disparar("mnuNew");  // two players
    Board& b = w_->board();
    const auto Comparar = [&](const TurnoCompleto& esperado) {
        const std::vector<PasoTurno> pasos = View().PistaPasos();
        ASSERT_EQ(pasos.size(), static_cast<size_t>(esperado.n));
        EXPECT_EQ(View().Pista().size(), pasos.size());
        for (size_t k = 0; k < pasos.size(); ++k) EXPECT_TRUE(pasos[k] == esperado.pasos[k]) << "step " << k;
    };
    Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 4}, {20, 1}, {23, -2}, {12, -5}, {7, -3}, {5, -4}, {3, -1}}, kBlanca, 4, 2);
    const TurnoCompleto esperado = experto.Elegir(Posicion::De(b.estado()), Dados::De(b.estado()), kBlanca);
    ASSERT_GT(esperado.n, 0);
    w_->Accion("mnuHint")->trigger();
    EXPECT_TRUE(View().Pista().empty()) << "the hint was chosen on the window's thread";
    EsperarPista(*w_);
    Comparar(esperado);

    View().LimpiarPista();
    int dichas = 0;  // hints told to a screen reader
    QObject::connect(&View(), &BoardView::Anunciado, &View(), [&](const QString& t) {
        if (t.startsWith(QStringLiteral("Hint:"))) ++dichas;
    });
    {
        Retencion retencion(*w_);
        w_->Accion("mnuHint")->trigger();
        w_->Accion("mnuHint")->trigger();
        for (int k = 0; k < 5; ++k) QApplication::processEvents();
        EXPECT_TRUE(View().Pista().empty()) << "the hint did not wait for the thread it thinks on";
        EXPECT_TRUE(w_->Accion("mnuHint")->isEnabled());
    }
    EsperarPista(*w_);
    Comparar(esperado);
    EXPECT_EQ(dichas, 1);

    // Nothing to play: the box that says so comes once, however often it was asked.
    Posicion({{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {12, -3}, {18, 14}}, kBlanca, 6, 3, 1);
    const size_t vistos = contestador_.vistos.size();
    {
        Retencion retencion(*w_);
        w_->Accion("mnuHint")->trigger();
        w_->Accion("mnuHint")->trigger();
        w_->Accion("mnuHint")->trigger();
    }
    EsperarPista(*w_);
    ASSERT_EQ(contestador_.vistos.size(), vistos + 1);
    EXPECT_EQ(contestador_.vistos.back(), "Dorvane|No chip can move with these dice: the turn can only be passed.|1");
}

// A hint belongs to the turn it was asked in: an answer that comes back once
// the turn has moved on (a chip played, the turn passed, the turn given to the
// computer, another game begun, even one whose first turn looks the same)
// draws nothing and says nothing.
TEST_F(VentanaTest, TheHintOfATurnGoneSaysNothing) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    const Red* red = w_->redExperto().Obtener();
    ASSERT_NE(red, nullptr);
    w_->redExperto().EsperarTabla();
    Experto experto(*red, Experto::kNivel);
    Board& b = w_->board();
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;  // the turn the hint is asked in
        std::function<void()> seguir;    // what the person does before it comes back
    };
    const auto Inicio = [&](int16_t d1, int16_t d2) {
        Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kBlanca, d1, d2);
    };
    const Caso casos[] = {
        {"a chip played", [&] { Inicio(6, 5); },
         [&] {
             const TurnoCompleto t = experto.Elegir(Posicion::De(b.estado()), Dados::De(b.estado()), kBlanca);
             ASSERT_GT(t.n, 0);
             const Estado antes = b.estado();
             Arrastrar(Chip(b, t.pasos[0].desde), Centro(T::Triangle, t.pasos[0].hasta));
             ASSERT_FALSE(b.estado() == antes) << "the chip was not played";
         }},
        {"the turn passed",
         [&] { Posicion({{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {12, -3}, {18, 14}}, kBlanca, 6, 3, 1); },
         [&] {
             Disparar("mnuPasar");
             ASSERT_EQ(b.estado().Turno, kCafe);
         }},
        {"brown's turn given to the computer",
         [&] { Posicion({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {23, -2}, {12, -5}, {7, -3}, {5, -5}}, kCafe, 6, 5); },
         [&] {
             Disparar("mnuLev0");  // the level chosen in a game of two players: brown is the computer's now
             ASSERT_NE(w_->programa().Nivel, 0);
         }},
        {"another game", [&] { Inicio(5, 2); },
         [&] {
             w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(1)};  // white begins with 3-1
             Disparar("mnuNew");
         }},
        {"another game, its first turn the same", [&] { Inicio(3, 1); },
         [&] {
             const Estado antes = b.estado();
             w_->azar = {0.9, 0.1, FakeHost::Face(3), FakeHost::Face(1)};
             Disparar("mnuNew");
             ASSERT_TRUE(Posicion::De(b.estado()) == Posicion::De(antes) && Dados::De(b.estado()) == Dados::De(antes) &&
                         b.estado().Turno == kBlanca)
                 << "the new game's first turn is not the one the hint was asked in";
         }},
    };
    std::vector<QString> anuncios;  // what was told to a screen reader
    QObject::connect(&View(), &BoardView::Anunciado, &View(), [&](const QString& t) { anuncios.push_back(t); });
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Disparar("mnuNew");  // two players
        caso.preparar();
        const size_t vistos = contestador_.vistos.size();
        anuncios.clear();
        {
            Retencion retencion(*w_);
            w_->Accion("mnuHint")->trigger();
            caso.seguir();
            if (::testing::Test::HasFatalFailure()) return;
        }
        EsperarPista(*w_);
        EXPECT_TRUE(View().Pista().empty()) << "the answer of a turn gone was drawn";
        EXPECT_TRUE(View().PistaPasos().empty());
        EXPECT_FALSE(w_->findChild<QLabel*>(QStringLiteral("lblEstado"))->text().contains(QStringLiteral("Hint:")));
        for (size_t k = vistos; k < contestador_.vistos.size(); ++k)
            EXPECT_EQ(contestador_.vistos[k].find("No chip can move"), std::string::npos) << contestador_.vistos[k];
        for (const QString& a : anuncios) EXPECT_FALSE(a.startsWith(QStringLiteral("Hint:"))) << a.toStdString();
        // The turn it has now gets a hint of its own.
        if (w_->Accion("mnuHint")->isEnabled()) {
            const TurnoCompleto t = experto.Elegir(Posicion::De(b.estado()), Dados::De(b.estado()), b.estado().Turno);
            w_->Accion("mnuHint")->trigger();
            EsperarPista(*w_);
            EXPECT_EQ(View().PistaPasos().size(), static_cast<size_t>(t.n));
        }
    }
}

// A termination signal reaches the game as an ordinary event, as often as it
// comes, and the game goes on answering events after it.
TEST(Senales, ATerminationSignalBecomesAnEvent) {
    int llegadas = 0;
    Senales senales([&] { ++llegadas; });
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return llegadas == k; }, 5000)) << "signal " << k;
    }
}

// Once the game has decided to end, or a termination signal came, a process
// whose main thread never returns (a library waiting for ever) still ends, with
// status 0 after Exit and 128 + the signal after a signal. Each case runs in a
// fresh copy of this program.
TEST(Senales, AHungProcessStillEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto colgado = [] {
        for (;;) ::pause();
    };
    EXPECT_EXIT(
        {
            Senales::Vigilar();
            Senales::Plazo();
            colgado();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Senales senales([] {});
            Senales::Vigilar();
            std::raise(SIGTERM);
            colgado();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}


// ---- The record in the window: the move list, resume, save and open ------------------------

// What the move list shows, row by row: "white | brown", the current turn in brackets.
std::vector<std::string> Lista(QTableWidget* t) {
    std::vector<std::string> filas;
    for (int r = 0; r < t->rowCount(); ++r) {
        std::string fila = t->verticalHeaderItem(r)->text().toStdString() + ")";
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem* i = t->item(r, c);
            std::string texto = i == nullptr ? "" : i->text().toStdString();
            if (i != nullptr && i == t->currentItem() && i->font().bold()) texto = "[" + texto + "]";
            fila += (c == 0 ? " " : " | ") + texto;
        }
        filas.push_back(fila);
    }
    return filas;
}

// The board as a person sees it: where every chip is drawn, the dice, the turn.
std::string Tablero(const Board& b) {
    const Estado& e = b.estado();
    std::string s = "turn " + std::to_string(e.Turno) + (e.Jugando ? " playing" : " waiting") + " dice " +
                    std::to_string(e.Valor_Dado1) + (e.Dado[0].Visible ? "+" : "-") + std::to_string(e.Valor_Dado2) +
                    (e.Dado[1].Visible ? "+" : "-") + std::to_string(e.Dobles) + "\n";
    for (const auto* grupo : {&e.Blanca, &e.Cafe})
        for (const Imagen& i : *grupo)
            s += std::to_string(static_cast<int>(i.Left)) + "," + std::to_string(static_cast<int>(i.Top)) +
                 (i.Visible ? "" : "h") + (i.Enabled ? " " : "d ");
    return s;
}

TEST_F(VentanaTest, TheMoveListFollowsThePlayAndUndoBesideTheBoard) {
    Board& b = w_->board();
    // White begins with 5-2; brown then rolls 3-1, white 6-4.
    w_->azar = {0.95, 0.05, FakeHost::Face(5), FakeHost::Face(2), FakeHost::Face(3), FakeHost::Face(1),
                FakeHost::Face(6), FakeHost::Face(4)};
    Disparar("mnuJugadas");
    QTableWidget* lista = w_->Jugadas();
    ASSERT_TRUE(lista->isVisible());
    QApplication::processEvents();
    // Beside the board, not over it: the client area ends where the panel begins,
    // and the case still fits in the client area.
    const QRect panel = lista->parentWidget()->geometry();
    EXPECT_LE(w_->centralWidget()->geometry().right(), panel.left());
    EXPECT_TRUE(w_->centralWidget()->rect().contains(View().geometry())) << "the case fits what is left";
    EXPECT_EQ(lista->focusPolicy(), Qt::StrongFocus);  // the keyboard reaches it

    Disparar("mnuNew");
    ASSERT_EQ(b.estado().Turno, kBlanca);
    EXPECT_THAT(Lista(lista), ElementsAre("1) [52:] | "));
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 16));  // 13/8
    EXPECT_THAT(Lista(lista), ElementsAre("1) [52: 13/8] | "));
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 13));  // 13/11
    ASSERT_EQ(b.estado().Turno, kCafe);
    EXPECT_THAT(Lista(lista), ElementsAre("1) 52: 13/8 13/11 | [31:]"));
    Arrastrar(Chip(b, 7), Centro(T::Triangle, 4));  // 8/5
    Arrastrar(Chip(b, 5), Centro(T::Triangle, 4));  // 6/5
    ASSERT_EQ(b.estado().Turno, kBlanca);
    EXPECT_THAT(Lista(lista), ElementsAre("1) 52: 13/8 13/11 | 31: 8/5 6/5", "2) [64:] | "));

    // Undo takes the entries back with the moves.
    Disparar("mnuDeshacer");
    EXPECT_THAT(Lista(lista), ElementsAre("1) 52: 13/8 13/11 | [31: 8/5]"));
    Disparar("mnuDeshacer");
    EXPECT_THAT(Lista(lista), ElementsAre("1) 52: 13/8 13/11 | [31:]"));

    // Hidden, it gives the board its room back.
    const int ancho = w_->centralWidget()->width();
    Disparar("mnuJugadas");
    QApplication::processEvents();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_GT(w_->centralWidget()->width(), ancho);
}

TEST_F(VentanaTest, AGameLeftByExitComesBackWithResumeAsItStood) {
    // Against the computer: white plays its 5-2, the computer replies, white
    // has taken one step of its next roll.
    w_->azar = {0.95, 0.05, FakeHost::Face(5), FakeHost::Face(2)};
    Disparar("mnuVs");
    Board& b = w_->board();
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 16));
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 13));
    ASSERT_EQ(b.estado().Turno, kBlanca) << "the computer has replied";
    ASSERT_TRUE(b.estado().Jugando);
    // One step of the new roll, by whichever die lets a chip of point 0 move.
    const int16_t paso = b.estado().Valor_Dado1;
    Arrastrar(Chip(b, 0), Centro(T::Triangle, paso));
    const std::string antes = Tablero(b);
    const auto registro = b.registro();
    const auto tirados = b.Tirados();
    const bool deshacer = b.PuedeDeshacer();
    const uint8_t nivel = w_->programa().Nivel;
    ASSERT_NE(nivel, 0);

    contestador_.botones = {QMessageBox::Yes};  // "Are you sure you want to quit?"
    Disparar("mnuSalir");
    ASSERT_FALSE(w_->isVisible());
    ASSERT_TRUE(QFileInfo(FrmPrincipal::ArchivoPartida()).isFile()) << "the game is kept on the way out";

    w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
    w_->SetYieldSlice(0);
    w_->Form_Load();
    Esperar();
    // Start-up as ever, the resume offered.
    EXPECT_FALSE(w_->board().estado().Jugando);
    EXPECT_TRUE(w_->Accion("mnuReanudar")->isEnabled());
    EXPECT_THAT(w_->findChild<QLabel*>(QStringLiteral("lblEstado"))->text().toStdString(),
                ::testing::HasSubstr("Resume Last Game (Ctrl+R)"));

    QTest::keyClick(w_.get(), Qt::Key_R, Qt::ControlModifier);
    Esperar();
    EXPECT_EQ(Tablero(w_->board()), antes);
    EXPECT_TRUE(w_->board().registro() == registro);
    EXPECT_EQ(w_->board().Tirados(), tirados);
    EXPECT_EQ(w_->programa().Nivel, nivel);
    EXPECT_EQ(w_->board().PuedeDeshacer(), deshacer);
    EXPECT_FALSE(w_->Accion("mnuReanudar")->isEnabled()) << "the game on the board is the one kept";
    // Undo takes back the step made before the exit.
    Disparar("mnuDeshacer");
    EXPECT_EQ(w_->board().estado().LST[0].Count(), 2);
}

TEST_F(VentanaTest, AGameKeptInTheComputersTurnGoesOnWithItsDice) {
    // White has played 52: 13/8 13/11; brown, the computer at Advanced, rolled 31.
    Registro r;
    r.nombres = {"White", "Advanced"};
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 5, 2));
    ASSERT_TRUE(r.AgregarPaso({11, 16}));
    ASSERT_TRUE(r.AgregarPaso({11, 13}));
    ASSERT_TRUE(r.AgregarTurno(kCafe, 3, 1));
    const std::string texto = EscribirPartida({r, 2, {{5, 2}, {3, 1}, {6, 6}}});
    ASSERT_FALSE(texto.empty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FrmPrincipal::ArchivoPartida()).path()));
    QFile f(FrmPrincipal::ArchivoPartida());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.data(), static_cast<qint64>(texto.size()));
    f.close();
    w_->CerrarForzado();
    w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
    w_->SetYieldSlice(0);
    w_->Form_Load();

    Disparar("mnuReanudar");
    const Board& b = w_->board();
    EXPECT_EQ(w_->programa().Nivel, 2);
    EXPECT_TRUE(w_->Accion("mnuLev2")->isChecked());
    ASSERT_GE(b.registro().turnos.size(), 3u);
    const TurnoJugado& cafe = b.registro().turnos[1];
    EXPECT_EQ(cafe.dado1, 3);
    EXPECT_EQ(cafe.dado2, 1);
    EXPECT_EQ(cafe.pasos.size(), 2u) << "the computer played its 31";
    // White's next roll is the one kept: Undo could not have rolled it again either.
    EXPECT_EQ(b.registro().turnos[2].dado1, 6);
    EXPECT_EQ(b.registro().turnos[2].dado2, 6);
    EXPECT_EQ(b.estado().Turno, kBlanca);
    EXPECT_TRUE(b.estado().Jugando);
    EXPECT_EQ(b.registro().Final(), dorvane::Posicion::De(b.estado()));
}

TEST_F(VentanaTest, ASpoiledSavedGameIsSetAsideWithOneMessageAndNothingElseChanges) {
    const QString ruta = FrmPrincipal::ArchivoPartida();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).path()));
    const struct {
        const char* caso;
        QByteArray texto;
    } casos[] = {
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10)},
        {"a match file of another program", QByteArray(" 1 point match\n\n Game 1\n a : 0   b : 0\n  1) 52: 13/8 13/11\n")},
        {"a saved game cut short", QByteArray("; [Dorvane Saved Game \"1\"]\n; [Dorvane Level \"0\"]\n; [Dorvane Dice \"52\"]\n")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.texto);
        f.close();
        w_->CerrarForzado();
        w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
        w_->SetYieldSlice(0);
        w_->Form_Load();
        ASSERT_TRUE(w_->Accion("mnuReanudar")->isEnabled());
        const std::string antes = Tablero(w_->board());
        contestador_.vistos.clear();
        Disparar("mnuReanudar");
        ASSERT_EQ(contestador_.vistos.size(), 1u);
        EXPECT_THAT(contestador_.vistos[0], ::testing::HasSubstr("cannot be resumed"));
        EXPECT_EQ(Tablero(w_->board()), antes);
        EXPECT_FALSE(w_->board().estado().Jugando);
        EXPECT_FALSE(QFileInfo::exists(ruta));
        QFile aparte(ruta + QStringLiteral(".damaged"));
        ASSERT_TRUE(aparte.open(QIODevice::ReadOnly)) << "kept aside";
        EXPECT_EQ(aparte.readAll(), c.texto);
        EXPECT_FALSE(w_->Accion("mnuReanudar")->isEnabled());
    }
}

TEST_F(VentanaTest, ASavedGameOpensAtItsLastPositionAndBadFilesChangeNothing) {
    Board& b = w_->board();
    w_->azar = {0.95, 0.05, FakeHost::Face(5), FakeHost::Face(2), FakeHost::Face(3), FakeHost::Face(1),
                FakeHost::Face(6), FakeHost::Face(4)};
    Disparar("mnuNew");
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 16));
    Arrastrar(Chip(b, 11), Centro(T::Triangle, 13));
    Arrastrar(Chip(b, 7), Centro(T::Triangle, 4));
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("partida.mat"));
    ASSERT_TRUE(w_->GuardarPartidaEn(archivo));
    const std::string antes = Tablero(b);
    const auto registro = b.registro();

    w_->CerrarForzado();
    w_ = std::make_unique<Ventana>(acerca_, programa_dir_.path());
    w_->SetYieldSlice(0);
    w_->Form_Load();
    const std::string vacio = Tablero(w_->board());
    // Bad files: one message naming the line, the board as it was.
    const struct {
        const char* caso;
        QByteArray texto;
        const char* dice;
    } malos[] = {
        {"a move that does not parse", " 1 point match\n\n Game 1\n a : 0   b : 0\n  1) 52: 13/8 13-11\n", "line 5"},
        {"an illegal move", " 1 point match\n\n Game 1\n a : 0   b : 0\n  1) 52: 13/7\n", "line 5"},
        {"the doubling cube", " 1 point match\n\n Game 1\n a : 0   b : 0\n  1) 52: 13/8 13/11      Doubles => 2\n", "line 5"},
        {"binary", QByteArray("\0\1\2", 3), "line 1"},
    };
    for (const auto& c : malos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = carpeta.filePath(QStringLiteral("malo.mat"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.texto);
        f.close();
        contestador_.vistos.clear();
        EXPECT_FALSE(w_->AbrirPartida(ruta));
        Esperar();
        ASSERT_EQ(contestador_.vistos.size(), 1u);
        EXPECT_THAT(contestador_.vistos[0], ::testing::HasSubstr(c.dice));
        EXPECT_THAT(contestador_.vistos[0], ::testing::Not(::testing::ContainsRegex("line [0-9]+: line [0-9]"))) << "the line named once";
        EXPECT_EQ(Tablero(w_->board()), vacio);
    }

    ASSERT_TRUE(w_->AbrirPartida(archivo));
    Esperar();
    EXPECT_EQ(Tablero(w_->board()), antes);
    EXPECT_TRUE(w_->board().registro() == registro);
    EXPECT_EQ(w_->programa().Nivel, 0) << "White and Brown: two players";
    // It plays on: brown's 1 is still to play.
    Arrastrar(Chip(w_->board(), 5), Centro(T::Triangle, 4));
    EXPECT_EQ(w_->board().estado().Turno, kBlanca);
}

// The hint chooses by the game's move rule: in a position where the Expert,
// left to the board's own rule, would play fewer dice than the standard rule
// requires, a game under the standard rule gets a hint that rule allows.
TEST_F(VentanaTest, TheHintFollowsTheGamesMoveRule) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    RedPerezosa red(DORVANE_EXPERT_WEIGHTS);
    ASSERT_NE(red.Obtener(), nullptr);
    Experto libre(*red.Obtener(), Experto::kNivel);
    // White's positions of games played at random, until one where the rules differ.
    std::mt19937 azar(5);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> libres, estandar;
    dorvane::Posicion pos = dorvane::Posicion::Inicial(), hallada;
    int16_t lado = kBlanca;
    int hallado[2] = {0, 0};
    for (int k = 0; k < 200000 && hallado[0] == 0; ++k) {
        const int d1 = 1 + static_cast<int>(azar() % 6), d2 = 1 + static_cast<int>(azar() % 6);
        const Dados dados = Dados::Tirada(d1, d2);
        gen.Generar(pos, dados, lado, libres, Regla::Libre);
        if (lado == kBlanca) {
            gen.Generar(pos, dados, lado, estandar, Regla::Estandar);
            if (estandar.size() != libres.size()) {
                const dorvane::Posicion elegida = libre.Elegir(pos, dados, lado).final;
                if (std::none_of(estandar.begin(), estandar.end(), [&](const TurnoCompleto& t) { return t.final == elegida; })) {
                    hallada = pos;
                    hallado[0] = d1;
                    hallado[1] = d2;
                    break;
                }
            }
        }
        pos = libres[azar() % libres.size()].final;
        lado = static_cast<int16_t>(-lado);
        if (pos.fuera[0] == 15 || pos.fuera[1] == 15) pos = dorvane::Posicion::Inicial();
    }
    ASSERT_NE(hallado[0], 0) << "no position where the Expert's free choice breaks the standard rule";

    Disparar("mnuEstandar");
    Disparar("mnuNew");  // two players, by the standard rule
    ASSERT_TRUE(w_->programa().Estandar);
    Disposicion d;
    d.puntos = hallada.puntos;
    d.barraBlanca = hallada.barra[0];
    d.barraCafe = hallada.barra[1];
    Colocar(w_->board(), d);
    Dice(w_->board(), kBlanca, static_cast<int16_t>(hallado[0]), static_cast<int16_t>(hallado[1]));
    View().Sync();
    w_->Accion("mnuHint")->trigger();
    EsperarPista(*w_);
    const std::vector<PasoTurno> pasos = View().PistaPasos();
    ASSERT_FALSE(pasos.empty());
    dorvane::Posicion final = hallada;
    Dados dados = Dados::Tirada(hallado[0], hallado[1]);
    for (const PasoTurno& p : pasos) AplicarPaso(final, dados, kBlanca, p);
    gen.Generar(hallada, Dados::Tirada(hallado[0], hallado[1]), kBlanca, estandar, Regla::Estandar);
    EXPECT_TRUE(std::any_of(estandar.begin(), estandar.end(), [&](const TurnoCompleto& t) { return t.final == final; }))
        << "the hint breaks the game's rule";
}

// A file whose brown player is named as one of the computer's levels is played
// on against the computer at that level, by the rule the file was played by.
TEST_F(VentanaTest, AnOpenedGameWithAComputerLevelForBrownIsPlayedOnByTheComputer) {
    Registro r;
    r.regla = Regla::Estandar;
    r.nombres = {"Ana", "Beginner"};
    ASSERT_TRUE(r.AgregarTurno(kBlanca, 5, 2));
    ASSERT_TRUE(r.AgregarPaso({11, 16}));
    ASSERT_TRUE(r.AgregarPaso({11, 13}));
    ASSERT_TRUE(r.AgregarTurno(kCafe, 3, 1));
    const auto mat = EscribirMat({r});
    ASSERT_TRUE(std::holds_alternative<std::string>(mat));
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("principiante.mat"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(std::get<std::string>(mat).c_str());
    f.close();

    ASSERT_TRUE(w_->AbrirPartida(ruta));
    Esperar();
    const Board& b = w_->board();
    EXPECT_EQ(w_->programa().Nivel, 1);
    EXPECT_TRUE(w_->Accion("mnuLev0")->isChecked());
    EXPECT_TRUE(w_->programa().Estandar) << "the file's rule";
    EXPECT_FALSE(w_->Accion("mnuEstandar")->isChecked()) << "the option is the next new game's";
    ASSERT_GE(b.registro().turnos.size(), 3u);
    EXPECT_EQ(b.registro().turnos[1].pasos.size(), 2u) << "the computer played brown's 31";
    EXPECT_EQ(b.estado().Turno, kBlanca);
    EXPECT_EQ(b.registro().nombres[0], "Ana");
}

TEST_F(VentanaTest, TheStandardMoveRuleIsTheNextGamesAndTheGameRecordsIt) {
    EXPECT_FALSE(w_->Accion("mnuEstandar")->isChecked());
    Disparar("mnuNew");
    EXPECT_EQ(w_->board().registro().regla, Regla::Libre);
    Disparar("mnuEstandar");
    EXPECT_FALSE(w_->programa().Estandar) << "the game under way keeps its rule";
    Disparar("mnuNew");
    EXPECT_TRUE(w_->programa().Estandar);
    EXPECT_EQ(w_->board().registro().regla, Regla::Estandar);
    // The choice is kept with the settings.
    contestador_.botones = {QMessageBox::Yes};
    Disparar("mnuSalir");
    EXPECT_TRUE(Configuracion(programa_dir_.path()).Leer().estandar);
}

}  // namespace

// A box over the board holds the computer where it is, as it holds the person:
// its steps go on once the box is closed. The box of a press on a white chip,
// and the Exit question answered No.
TEST_F(VentanaTest, ABoxHoldsTheComputerUntilItCloses) {
    struct Caso {
        const char* nombre;
        const char* texto;
        QMessageBox::StandardButton boton;
    };
    for (const Caso& caso : {Caso{"a press", "It is not your turn.", QMessageBox::Ok},
                             Caso{"Exit", "\xC2\xBF Are you sure you want to quit ?", QMessageBox::No}}) {
        SCOPED_TRACE(caso.nombre);
        Board& b = w_->board();
        w_->SetYieldSlice(20);
        w_->Accion("mnuLev2")->trigger();
        w_->azar = {0.95, 0.05, FakeHost::Face(2), FakeHost::Face(3)};  // white begins
        Disparar("mnuVs");
        Posicion({{0, 1}, {13, -2}, {20, 2}}, kBlanca, 1, 0);
        w_->programa().Velocidad = 2;  // six yields of 20 ms before each brown step
        w_->azar = {FakeHost::Face(6), FakeHost::Face(5), FakeHost::Face(3), FakeHost::Face(4)};
        const QPoint desde = Chip(b, 0), hasta = Centro(T::Triangle, 1);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, desde);
        QTest::mouseMove(Viewport(), hasta);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, hasta);  // white's last die: brown rolls and plays
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.TurnoDeComputadora(); }, 5000));

        contestador_.quieto = true;
        const Estado alAbrir = b.estado();
        Estado alCerrar;
        bool cerrada = false;
        QTimer::singleShot(400, [&] {
            alCerrar = b.estado();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8(caso.texto));
            box->button(caso.boton)->click();
            cerrada = true;
        });
        if (caso.boton == QMessageBox::No)
            w_->close();
        else
            QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Chip(b, 20));  // the box stays up for 400 ms
        contestador_.quieto = false;
        ASSERT_TRUE(cerrada);
        EXPECT_TRUE(w_->isVisible());
        EXPECT_EQ(Diferencias(alCerrar, alAbrir), "") << "the computer moved under the box";
        Esperar();
        EXPECT_EQ(b.estado().Turno, kBlanca) << "the computer finished its turn once the box closed";
        EXPECT_EQ(Count(b, 13), 0);
        EXPECT_EQ(b.estado().Valor_Dado1, 3);
    }
}


// The tutor: a turn that leaves a direct shot where a safe play exists is said
// to be a blunder, with the best move; taken back and played safely, nothing is
// said; with the tutor off, nothing is said either.
TEST_F(VentanaTest, TheTutorNamesABlunderAndItsBestMove) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_EXPERT_WEIGHTS), programa_dir_.filePath(QStringLiteral("dorvane-expert-2.dvnn"))));
    Board& b = w_->board();
    // White bears in with two chips on its 8-point against brown's anchor on
    // white's ace point and brown's closed board: with 2-1, 8/6 8/7 leaves a blot
    // six away from the anchor, 6/3 keeps every chip safe.
    const auto jugar = [&](bool tutor, std::array<std::array<int, 2>, 2> pasos) {
        w_->Accion("mnuTutor")->setChecked(tutor);
        w_->mnuTutor_Click();
        w_->azar = {0.95, 0.05, FakeHost::Face(3), FakeHost::Face(4)};
        Disparar("mnuNew");
        Place(b, {{16, 2}, {18, 3}, {19, 3}, {20, 3}, {21, 2}, {22, 2}, {23, -2},
                  {0, -3}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}});
        Edit(b, [](Estado& e) { e.Turno = kCafe; });
        w_->azar = {FakeHost::Face(2), FakeHost::Face(1), FakeHost::Face(5), FakeHost::Face(6)};
        b.Tirar_Dados();  // white rolls 2-1
        Esperar();
        for (const auto& p : pasos) Arrastrar(Chip(b, p[0]), Centro(T::Triangle, p[1]));
        ASSERT_EQ(b.estado().Turno, kCafe) << "white's turn is over";
    };
    jugar(true, {{{16, 18}, {16, 17}}});
    const QString dicho = w_->TextoDelTutor();
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("Blunder: 8/6 8/7 loses "))) << dicho.toStdString();
    EXPECT_TRUE(dicho.endsWith(QStringLiteral(" best 6/4 4/3")) || dicho.endsWith(QStringLiteral(" best 6/5 5/3")))
        << dicho.toStdString();
    EXPECT_TRUE(w_->findChild<QLabel*>(QStringLiteral("lblEstado"))->text().contains(dicho));

    // Undo, and the safe play: nothing to say.
    Disparar("mnuDeshacer");
    Disparar("mnuDeshacer");
    ASSERT_EQ(b.estado().Turno, kBlanca);
    Arrastrar(Chip(b, 18), Centro(T::Triangle, 20));
    Arrastrar(Chip(b, 20), Centro(T::Triangle, 21));
    ASSERT_EQ(b.estado().Turno, kCafe);
    EXPECT_TRUE(w_->TextoDelTutor().isEmpty()) << w_->TextoDelTutor().toStdString();

    // The tutor off: the blunder goes by unsaid.
    jugar(false, {{{16, 18}, {16, 17}}});
    EXPECT_TRUE(w_->TextoDelTutor().isEmpty());
}

}  // namespace dorvane::test
