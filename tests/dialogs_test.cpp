// The three dialogs: who starts, the computer's speed, the about box.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <type_traits>
#include <vector>

#include "dialogs/Form1.h"
#include "dialogs/FrmAbout.h"
#include "dialogs/FrmVolado.h"

using namespace dorvane;

namespace {

// Test discovery starts the program without the tests' environment; it must not
// look for a display then either.
[[maybe_unused]] const bool kSinPantalla = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// Runs `accion` on the modal window of type T as soon as it is up, then makes
// sure it is gone, so a wrong dialog fails the test instead of hanging it.
template <class T>
void AlAbrirse(std::function<void(T&)> accion) {
    auto* sondeo = new QTimer(qApp);
    sondeo->setInterval(10);
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, accion] {
        auto* ventana = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible()) return;
        sondeo->stop();
        sondeo->deleteLater();
        accion(*ventana);
        if (ventana->isVisible()) {
            ADD_FAILURE() << "the window is still open after the script";
            if constexpr (std::is_base_of_v<QDialog, T>)
                ventana->done(QDialog::Rejected);
            else
                ventana->close();
        }
    });
    sondeo->start();
}

// A generator that hands out the given numbers in turn.
struct Guion {
    std::vector<double> valores;
    std::size_t usados = 0;
    std::function<double()> Generador() {
        return [this] {
            if (usados >= valores.size()) {
                ADD_FAILURE() << "more throws than scripted";
                return 0.0;
            }
            return valores[usados++];
        };
    }
};

// ---------------------------------------------------------------- FrmVolado

enum class Via { Click, Enter, Esc };

void Pulsar(FrmVolado& dialogo, Via via) {
    switch (via) {
        case Via::Click: QTest::mouseClick(dialogo.Btn, Qt::LeftButton); break;
        case Via::Enter: QTest::keyClick(dialogo.Btn, Qt::Key_Return); break;
        case Via::Esc: QTest::keyClick(dialogo.Btn, Qt::Key_Escape); break;
    }
}

// When the die pictures are built in, the label must show the face's picture.
void Muestra_Cara(const QLabel* imagen, int cara) {
    const QString nombre = QStringLiteral(":/images/dado%1.png").arg(cara);
    if (!QFile::exists(nombre)) return;
    EXPECT_EQ(imagen->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QImage(nombre).convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << "face " << cara;
}

TEST(FrmVoladoTest, TwoPlayersThrowOneDieEachThenClose) {
    struct Caso {
        const char* nombre;
        double blanca, cafe;
        Via via;
        const char* texto;
        int16_t turno;
    };
    const std::array casos{
        Caso{"white higher, by clicks", 0.9, 0.1, Via::Click, "The player with White Chips starts", -1},
        Caso{"brown higher, by Enter", 0.1, 0.9, Via::Enter, "The player with Brown Chips starts", 1},
        Caso{"white higher, by Esc", 0.7, 0.2, Via::Esc, "The player with White Chips starts", -1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Programa programa;
        programa.Nivel = 0;
        Guion guion{{caso.blanca, caso.cafe}};
        FrmVolado dialogo(programa, guion.Generador(), {});
        dialogo.show();
        EXPECT_EQ(dialogo.Btn->text(), "&White Chips");
        EXPECT_TRUE(dialogo.Label1->text().isEmpty());

        Pulsar(dialogo, caso.via);
        EXPECT_EQ(dialogo.Btn->text(), "&Brown Chips");
        EXPECT_EQ(guion.usados, 1u);
        EXPECT_EQ(dialogo.Dado_Cafe(), -1);
        EXPECT_EQ(dialogo.Turno(), 0);
        Muestra_Cara(dialogo.Image1, dialogo.Dado_Blanca() + 1);

        Pulsar(dialogo, caso.via);
        EXPECT_EQ(dialogo.Btn->text(), "&Close");
        EXPECT_EQ(dialogo.Label1->text(), caso.texto);
        EXPECT_EQ(dialogo.Turno(), caso.turno);
        Muestra_Cara(dialogo.Image2, dialogo.Dado_Cafe() + 1);
        EXPECT_TRUE(dialogo.isVisible());

        Pulsar(dialogo, caso.via);
        EXPECT_FALSE(dialogo.isVisible());
        EXPECT_EQ(dialogo.Turno(), caso.turno);
        EXPECT_EQ(guion.usados, 2u);
    }
}

TEST(FrmVoladoTest, ATieStartsAgainWithWhite) {
    Programa programa;
    Guion guion{{0.5, 0.55, 0.9, 0.1}};  // 4 and 4, then 6 and 1
    FrmVolado dialogo(programa, guion.Generador(), {});
    dialogo.show();
    Pulsar(dialogo, Via::Click);
    Pulsar(dialogo, Via::Click);
    EXPECT_EQ(dialogo.Btn->text(), "&White Chips");
    EXPECT_TRUE(dialogo.Label1->text().isEmpty());
    EXPECT_EQ(dialogo.Turno(), 0);
    EXPECT_EQ(dialogo.Dado_Blanca(), 3);
    EXPECT_EQ(dialogo.Dado_Cafe(), 3);
    Muestra_Cara(dialogo.Image1, 4);  // both dice stay shown
    Muestra_Cara(dialogo.Image2, 4);

    Pulsar(dialogo, Via::Click);
    Pulsar(dialogo, Via::Click);
    EXPECT_EQ(dialogo.Btn->text(), "&Close");
    EXPECT_EQ(dialogo.Label1->text(), "The player with White Chips starts");
    EXPECT_EQ(dialogo.Turno(), -1);
}

TEST(FrmVoladoTest, AgainstTheComputerOnePressThrowsBothDice) {
    Programa programa;
    programa.Nivel = 2;
    Guion guion{{0.5, 0.6, 0.1, 0.95}};  // a tie (4, 4), then 1 against 6
    FrmVolado dialogo(programa, guion.Generador(), {});
    dialogo.show();

    Pulsar(dialogo, Via::Click);
    EXPECT_EQ(guion.usados, 2u);
    EXPECT_EQ(dialogo.Btn->text(), "&White Chips");
    EXPECT_TRUE(dialogo.Label1->text().isEmpty());
    EXPECT_EQ(dialogo.Turno(), 0);

    Pulsar(dialogo, Via::Enter);
    EXPECT_EQ(guion.usados, 4u);
    EXPECT_EQ(dialogo.Dado_Blanca(), 0);
    EXPECT_EQ(dialogo.Dado_Cafe(), 5);
    EXPECT_EQ(dialogo.Btn->text(), "&Close");
    EXPECT_EQ(dialogo.Label1->text(), "The player with Brown Chips starts");
    EXPECT_EQ(dialogo.Turno(), 1);

    Pulsar(dialogo, Via::Click);
    EXPECT_FALSE(dialogo.isVisible());
}

TEST(FrmVoladoTest, TheCloseBoxWaitsForAStartingSide) {
    Programa programa;
    int ayudas = 0;
    Guion guion{{0.2, 0.8}};
    FrmVolado dialogo(programa, guion.Generador(), [&] { ++ayudas; });
    dialogo.show();

    EXPECT_FALSE(dialogo.close());
    EXPECT_TRUE(dialogo.isVisible());
    QTest::keyClick(dialogo.Btn, Qt::Key_F1);
    EXPECT_EQ(ayudas, 1);
    EXPECT_EQ(dialogo.Btn->text(), "&White Chips");

    Pulsar(dialogo, Via::Click);
    EXPECT_FALSE(dialogo.close());
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(dialogo.Btn->text(), "&Brown Chips");

    Pulsar(dialogo, Via::Click);
    EXPECT_EQ(dialogo.Turno(), 1);
    EXPECT_TRUE(dialogo.close());
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(guion.usados, 2u);
}

TEST(FrmVoladoTest, ThrowsAreFair) {
    struct Caso {
        double r;
        int cara;
    };
    // Rounding 5 r would give 2, 3 and 5 for 0.15, 0.5 and 0.75.
    const std::array casos{Caso{0.0, 1},  Caso{0.15, 1}, Caso{0.17, 2}, Caso{0.5, 4},
                           Caso{0.75, 5}, Caso{0.99, 6}, Caso{0.9999999, 6}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.r);
        Programa programa;
        Guion guion{{caso.r}};
        FrmVolado dialogo(programa, guion.Generador(), {});
        dialogo.show();
        Pulsar(dialogo, Via::Click);
        EXPECT_EQ(dialogo.Dado_Blanca() + 1, caso.cara);
        Muestra_Cara(dialogo.Image1, caso.cara);
    }

    // An evenly spread set of r gives every face exactly as often.
    std::array<int, 6> veces{};
    for (int i = 0; i < 600; ++i) {
        const uint8_t v = FrmVolado::Tirar_Dado((i + 0.5) / 600.0);
        ASSERT_LE(v, 5);
        ++veces[v];
    }
    for (int n : veces) EXPECT_EQ(n, 100);
}

// -------------------------------------------------------------------- Form1

bool Esperar_Botones(Form1& dialogo) {
    return QTest::qWaitFor([&] { return dialogo.BtnAceptar->isEnabled() && dialogo.BtnCancelar->isEnabled(); },
                           10000);
}

TEST(Form1Test, OpensAtTheCurrentSpeedWithinTheScrollRange) {
    struct Caso {
        int16_t velocidad;
        const char* texto;
        int posicion;
    };
    const std::array casos{Caso{100, " 100", 100}, Caso{500, " 200", 200}, Caso{0, " 1", 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.velocidad);
        Programa programa;
        programa.Velocidad = caso.velocidad;
        QString texto;
        int posicion = 0;
        bool bloqueados = false;
        AlAbrirse<Form1>([&](Form1& dialogo) {
            texto = dialogo.TxtVel->text();
            posicion = dialogo.Scroll->value();
            bloqueados = !dialogo.BtnAceptar->isEnabled() && !dialogo.BtnCancelar->isEnabled();
            ASSERT_TRUE(Esperar_Botones(dialogo));
            QTest::mouseClick(dialogo.BtnCancelar, Qt::LeftButton);
        });
        mnuVel_Click(programa, nullptr);
        EXPECT_EQ(texto, caso.texto);
        EXPECT_EQ(posicion, caso.posicion);
        EXPECT_TRUE(bloqueados);
        EXPECT_EQ(programa.Velocidad, caso.velocidad);  // cancelled: even 500 stays
    }
}

TEST(Form1Test, OnlyOkStoresTheScrollValue) {
    enum class Cierre { Ok, Enter, Cancel, Esc, CloseBox };
    struct Caso {
        const char* nombre;
        Cierre cierre;
        int16_t esperado;
    };
    const std::array casos{Caso{"Ok", Cierre::Ok, 37}, Caso{"Enter", Cierre::Enter, 37},
                           Caso{"Cancel", Cierre::Cancel, 100}, Caso{"Esc", Cierre::Esc, 100},
                           Caso{"close box", Cierre::CloseBox, 100}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Programa programa;
        programa.Velocidad = 100;
        QString texto;
        AlAbrirse<Form1>([&](Form1& dialogo) {
            dialogo.Scroll->setValue(37);
            texto = dialogo.TxtVel->text();
            ASSERT_TRUE(Esperar_Botones(dialogo));
            switch (caso.cierre) {
                case Cierre::Ok: QTest::mouseClick(dialogo.BtnAceptar, Qt::LeftButton); break;
                case Cierre::Enter: QTest::keyClick(dialogo.TxtVel, Qt::Key_Return); break;
                case Cierre::Cancel: QTest::mouseClick(dialogo.BtnCancelar, Qt::LeftButton); break;
                case Cierre::Esc: QTest::keyClick(dialogo.TxtVel, Qt::Key_Escape); break;
                case Cierre::CloseBox: dialogo.close(); break;
            }
        });
        mnuVel_Click(programa, nullptr);
        EXPECT_EQ(texto, " 37");
        EXPECT_EQ(programa.Velocidad, caso.esperado);
    }
}

TEST(Form1Test, EnterAndEscWaitForTheSlidingChip) {
    Programa programa;
    programa.Velocidad = 100;
    Form1 dialogo(programa);
    dialogo.Scroll->setValue(37);
    dialogo.show();
    // The half second has not passed: no event has been handled yet.
    QTest::keyClick(dialogo.TxtVel, Qt::Key_Return);
    QTest::keyClick(dialogo.TxtVel, Qt::Key_Escape);
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(programa.Velocidad, 100);
    EXPECT_EQ(dialogo.Image3_Left(), 3840);

    ASSERT_TRUE(Esperar_Botones(dialogo));
    EXPECT_EQ(dialogo.Image3_Left(), 140);  // 75 steps of 50 twips
    EXPECT_EQ(dialogo.Image3->x(), 9);
    QTest::keyClick(dialogo.TxtVel, Qt::Key_Return);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(programa.Velocidad, 37);
}

// The speed bar runs from 1 (fast) at its left to 200 (slow) at its right: the
// arrow keys move the value the way they point, as its arrow buttons do.
TEST(Form1Test, ArrowKeysAndArrowButtonsMoveTheWayTheyPoint) {
    Programa programa;
    Form1 dialogo(programa);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    QScrollBar& barra = *dialogo.Scroll;
    const int alto = barra.height();
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
        int cambio;
    };
    const Caso casos[] = {
        {"Right", [&] { QTest::keyClick(&barra, Qt::Key_Right); }, +1},
        {"Left", [&] { QTest::keyClick(&barra, Qt::Key_Left); }, -1},
        {"right arrow button", [&] { QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(barra.width() - alto / 2, alto / 2)); }, +1},
        {"left arrow button", [&] { QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(alto / 2, alto / 2)); }, -1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        barra.setValue(100);
        caso.accion();
        EXPECT_EQ(barra.value(), 100 + caso.cambio);
        EXPECT_EQ(dialogo.TxtVel->text(), QString::asprintf(" %d", 100 + caso.cambio));
    }
}

// ----------------------------------------------------------------- FrmAbout

const QString kSinAnimacion = QStringLiteral("/nonexistent folder/with blanks");

// A box that is ticked by hand: its own timer is stopped.
struct Caja {
    AcercaEstado& estado;
    int cerrada = 0;
    FrmAbout box;
    Caja(AcercaEstado& e, const QString& carpeta = kSinAnimacion)
        : estado(e), box(e, carpeta, [this] { ++cerrada; }) {
        box.Timer1->stop();
        box.show();
    }
};

TEST(FrmAboutTest, TheTickCounterSurvivesClosing) {
    AcercaEstado estado;
    int cerrada = 0;
    QPointer<FrmAbout> splash = FrmAbout::Splash(estado, kSinAnimacion, [&] { ++cerrada; });
    splash->Timer1->stop();
    EXPECT_FALSE(splash->lblDisp1->isVisible());
    for (int i = 0; i < 10; ++i) splash->Timer1_Timer();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(cerrada, 0);
    QTest::mouseClick(splash->Image1, Qt::LeftButton);
    EXPECT_EQ(cerrada, 1);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(estado.ticks, 10);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 5000));  // the splash deletes itself

    int antesDeCerrar = 0;
    bool direcciones = false;
    AlAbrirse<FrmAbout>([&](FrmAbout& box) {
        box.Timer1->stop();
        direcciones = box.lblDisp1->isVisible() && box.lblDisp2->isVisible();
        while (box.isVisible() && antesDeCerrar < 100) {
            box.Timer1_Timer();
            ++antesDeCerrar;
        }
    });
    FrmAbout::mnuAcerca_Click(estado, kSinAnimacion, nullptr);
    EXPECT_TRUE(direcciones);
    EXPECT_EQ(antesDeCerrar, 20);
    EXPECT_EQ(estado.ticks, 30);
    EXPECT_EQ(cerrada, 1);
}

TEST(FrmAboutTest, ClosesByItselfOnlyWhenTheCounterIsExactly30) {
    struct Caso {
        int16_t inicio;
        int ticksHastaCerrar;  // 0: stays open for the 200 ticks tried
    };
    const std::array casos{Caso{0, 30}, Caso{29, 1}, Caso{30, 0}, Caso{32767, 0}, Caso{-5, 35}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.inicio);
        AcercaEstado estado{caso.inicio};
        Caja caja(estado);
        EXPECT_EQ(caja.box.Player(), nullptr);  // no file: no animation, and no fuss
        int ticks = 0;
        while (caja.box.isVisible() && ticks < 200) {
            caja.box.Timer1_Timer();
            ++ticks;
        }
        if (caso.ticksHastaCerrar == 0) {
            EXPECT_TRUE(caja.box.isVisible());
            EXPECT_EQ(caja.cerrada, 0);
            EXPECT_EQ(estado.ticks, static_cast<int16_t>(static_cast<uint16_t>(caso.inicio) + 200u));
        } else {
            EXPECT_EQ(ticks, caso.ticksHastaCerrar);
            EXPECT_EQ(caja.cerrada, 1);
            EXPECT_EQ(estado.ticks, 30);
        }
    }
}

TEST(FrmAboutTest, ClicksOnThePicturesAndTheBackgroundClose) {
    struct Caso {
        const char* nombre;
        std::function<QWidget*(FrmAbout&)> objetivo;
        bool cierra;
    };
    const std::array casos{
        Caso{"Image1", [](FrmAbout& b) -> QWidget* { return b.Image1; }, true},
        Caso{"Image2", [](FrmAbout& b) -> QWidget* { return b.Image2; }, true},
        Caso{"Picture1", [](FrmAbout& b) -> QWidget* { return b.Picture1; }, true},
        Caso{"background", [](FrmAbout& b) -> QWidget* { return &b; }, true},
        Caso{"Label1", [](FrmAbout& b) -> QWidget* { return b.Label1; }, false},
        Caso{"Label5", [](FrmAbout& b) -> QWidget* { return b.Label5; }, false},
        Caso{"lblDisp1", [](FrmAbout& b) -> QWidget* { return b.lblDisp1; }, false},
        Caso{"lblDisp2", [](FrmAbout& b) -> QWidget* { return b.lblDisp2; }, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        AcercaEstado estado;
        Caja caja(estado);
        caja.box.MostrarDirecciones();
        QWidget* objetivo = caso.objetivo(caja.box);
        // The background is clicked in its top-left corner, where nothing lies.
        const QPoint donde = objetivo == &caja.box ? QPoint(4, 4) : objetivo->rect().center();
        ASSERT_EQ(caja.box.childAt(QPoint(4, 4)), nullptr);
        QTest::mouseClick(objetivo, Qt::LeftButton, {}, donde);
        EXPECT_EQ(caja.box.isVisible(), !caso.cierra);
        EXPECT_EQ(caja.cerrada, caso.cierra ? 1 : 0);
        EXPECT_EQ(estado.ticks, 0);
    }
}

TEST(FrmAboutTest, AKeyPressCloses) {
    for (Qt::Key tecla : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(tecla);
        AcercaEstado estado;
        Caja caja(estado);
        QTest::keyClick(&caja.box, tecla);
        EXPECT_FALSE(caja.box.isVisible());
        EXPECT_EQ(caja.cerrada, 1);
    }
}

// Needs the game's animation beside the test program; skipped without it.
TEST(FrmAboutTest, PlaysAndLoopsTheAnimationFromAFolderWithBlanks) {
    const QString original = QCoreApplication::applicationDirPath() + QStringLiteral("/Dorvane.avi");
    if (!QFile::exists(original)) GTEST_SKIP() << "no Dorvane.avi beside the test program";
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString carpeta = raiz.path() + QStringLiteral("/game folder");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QFile::copy(original, carpeta + QStringLiteral("/Dorvane.avi")));

    AcercaEstado estado;
    Caja caja(estado, carpeta);
    QMediaPlayer* player = caja.box.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->playbackState(), QMediaPlayer::StoppedState);  // opened, not started
    QVideoSink* sink = player->videoSink();
    ASSERT_NE(sink, nullptr);
    int cuadros = 0;
    QObject::connect(sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& f) {
        if (f.isValid()) ++cuadros;
    });

    caja.box.Timer1_Timer();
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cuadros > 0; }, 10000)) << "no frame shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->playbackState() == QMediaPlayer::StoppedState; }, 60000))
        << "the animation did not end";
    const int alFinal = cuadros;
    caja.box.Timer1_Timer();  // the next tick starts it again from the first frame
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cuadros > alFinal; }, 10000)) << "no frame after the restart";
    EXPECT_LT(player->position(), player->duration() / 2);

    // The animation draws in a window of its own; a click there closes the box too.
    QWindow* video = nullptr;
    for (QWindow* w : caja.box.windowHandle()->findChildren<QWindow*>())
        if (w->isVisible()) video = w;
    ASSERT_NE(video, nullptr);
    QTest::mouseClick(video, Qt::LeftButton, {}, QPoint(100, 75));
    EXPECT_FALSE(caja.box.isVisible());
    EXPECT_EQ(caja.cerrada, 1);
    EXPECT_EQ(caja.box.Player(), nullptr);  // closed and released
}

}  // namespace
