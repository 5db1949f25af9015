// SPDX-License-Identifier: GPL-3.0-or-later
// The three dialogs: who starts, the computer's speed, the about box and its animation.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

#include "assets/Assets.h"
#include "dialogs/Avi.h"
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

// The label must show the face's picture.
void Muestra_Cara(const QLabel* imagen, int cara) {
    const QImage dibujo = dorvane::Dibujo_Paso(QStringLiteral("dado%1").arg(cara), 1);
    ASSERT_FALSE(dibujo.isNull()) << "face " << cara;
    EXPECT_EQ(imagen->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              dibujo.convertToFormat(QImage::Format_ARGB32_Premultiplied))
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

    // White's die shows first; brown's follows by itself, and the button is not
    // the person's meanwhile.
    Pulsar(dialogo, Via::Click);
    EXPECT_EQ(guion.usados, 1u);
    Pulsar(dialogo, Via::Click);
    EXPECT_EQ(guion.usados, 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.usados == 2u; }, 5000));
    EXPECT_EQ(dialogo.Btn->text(), "&White Chips");
    EXPECT_TRUE(dialogo.Label1->text().isEmpty());
    EXPECT_EQ(dialogo.Turno(), 0);

    Pulsar(dialogo, Via::Enter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.usados == 4u; }, 5000));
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
    FrmAbout::mnuAcerca_Click(estado, kSinAnimacion, nullptr);  // shown over the window; the call returns
    EXPECT_TRUE(QTest::qWaitFor([&] { return antesDeCerrar > 0 && QApplication::activeModalWidget() == nullptr; }, 5000));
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
        EXPECT_EQ(caja.box.Picture1->Estado(), ReproductorAvi::Modo::Cerrado);  // no file: no animation, and no fuss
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
    for (Qt::Key tecla : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(tecla);
        AcercaEstado estado;
        Caja caja(estado);
        QTest::keyClick(&caja.box, tecla);
        EXPECT_FALSE(caja.box.isVisible());
        EXPECT_EQ(caja.cerrada, 1);
    }
}

// ------------------------------------------------------------ the animation

QString Animacion_Del_Juego() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Dorvane.avi");
}

QByteArray Le32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray Trozo(const char* id, const QByteArray& datos) {
    QByteArray t = QByteArray(id, 4) + Le32(static_cast<uint32_t>(datos.size())) + datos;
    if (datos.size() % 2) t.append('\0');
    return t;
}

QByteArray Lista(const char* tipo, const QByteArray& contenido) {
    return Trozo("LIST", QByteArray(tipo, 4) + contenido);
}

// A small AVI as the game's tool writes it: a header list with the main header
// (microseconds per frame, the frame count, the size) and a movi list of frames.
QByteArray Avi(const std::vector<QByteArray>& cuadros, uint32_t microPorCuadro = 50'000,
               uint32_t totalCuadros = 0) {
    QByteArray avih(56, '\0');
    avih.replace(0, 4, Le32(microPorCuadro));
    avih.replace(16, 4, Le32(totalCuadros ? totalCuadros : static_cast<uint32_t>(cuadros.size())));
    avih.replace(32, 4, Le32(20));
    avih.replace(36, 4, Le32(15));
    QByteArray movi;
    for (const QByteArray& c : cuadros) movi += Trozo("00dc", c);
    return Trozo("RIFF", QByteArray("AVI ") + Lista("hdrl", Trozo("avih", avih)) + Lista("movi", movi));
}

QByteArray Jpeg(const QColor& color, QSize tamano = {20, 15}) {
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPEG", 95);
    return bytes;
}

// A JPEG whose header claims a picture of `ancho` x `alto`, with the data of a small one.
QByteArray Jpeg_Enorme(uint16_t ancho, uint16_t alto) {
    QByteArray j = Jpeg(Qt::red);
    const qsizetype sof = j.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0) return {};
    j[sof + 5] = static_cast<char>(alto >> 8);
    j[sof + 6] = static_cast<char>(alto & 0xFF);
    j[sof + 7] = static_cast<char>(ancho >> 8);
    j[sof + 8] = static_cast<char>(ancho & 0xFF);
    return j;
}

QByteArray Png() {
    QImage imagen(20, 15, QImage::Format_RGB32);
    imagen.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

bool Cerca(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

// How many of the frames decode.
int Decodificables(const AviMjpeg& avi) {
    int n = 0;
    for (int i = 0; i < avi.Cuadros(); ++i) n += avi.Cuadro(i).isNull() ? 0 : 1;
    return n;
}

TEST(AviMjpegTest, ReadsTheFramesInOrderWithTheirTiming) {
    const std::array colores{QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)};
    // One frame of odd length: the chunk after it starts past a pad byte.
    QByteArray rojo = Jpeg(colores[0]);
    if (rojo.size() % 2 == 0) rojo.append('\0');  // bytes after the end of a JPEG are ignored
    const AviMjpeg avi = AviMjpeg::Desde(Avi({rojo, Jpeg(colores[1]), Jpeg(colores[2])}, 66'667));
    ASSERT_EQ(avi.Cuadros(), 3);
    EXPECT_EQ(avi.Intervalo(), 67);
    EXPECT_EQ(avi.Tamano(), QSize(20, 15));
    EXPECT_EQ(avi.Bytes(0), rojo);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QImage cuadro = avi.Cuadro(i);
        ASSERT_EQ(cuadro.size(), QSize(20, 15));
        EXPECT_TRUE(Cerca(cuadro.pixelColor(10, 7), colores[static_cast<std::size_t>(i)]));
    }
    EXPECT_TRUE(avi.Cuadro(3).isNull());
    EXPECT_TRUE(avi.Cuadro(-1).isNull());
}

TEST(AviMjpegTest, ReadsEveryFrameOfTheGameAnimation) {
    if (!QFile::exists(Animacion_Del_Juego())) GTEST_SKIP() << "no Dorvane.avi beside the test program";
    const AviMjpeg avi = AviMjpeg::Leer(Animacion_Del_Juego());
    // 3.6 seconds at 20 frames a second, 200 x 150 (tools/animation.py).
    EXPECT_EQ(avi.Cuadros(), 72);
    EXPECT_EQ(avi.Intervalo(), 50);
    EXPECT_EQ(avi.Tamano(), QSize(200, 150));
    for (int i = 0; i < avi.Cuadros(); ++i) EXPECT_EQ(avi.Cuadro(i).size(), QSize(200, 150)) << "frame " << i;
}

// Decoding the animation bounds its own frames and leaves the program's picture
// reader alone: the board's finest drawings, read after the splash has played,
// are larger than any frame may be.
TEST(AviMjpegTest, DecodingFramesLeavesTheProgramsPictureLimitAlone) {
    if (!QFile::exists(Animacion_Del_Juego())) GTEST_SKIP() << "no Dorvane.avi beside the test program";
    const int antes = QImageReader::allocationLimit();
    const AviMjpeg avi = AviMjpeg::Leer(Animacion_Del_Juego());
    ASSERT_FALSE(avi.Cuadro(0).isNull());
    EXPECT_EQ(QImageReader::allocationLimit(), antes);

    // A 3200 x 2100 picture, the size of the case's finest drawing, still reads.
    QImage grande(3200, 2100, QImage::Format_ARGB32);
    grande.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(grande.save(&buffer, "PNG"));
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer, "png");
    EXPECT_EQ(lector.read().size(), QSize(3200, 2100));
}

// Spoiled files: none may crash, hang or allocate without bound; each gives
// the frames that can be read, or none.
TEST(AviMjpegTest, SpoiledFilesGiveTheFramesThatCanBeRead) {
    const QByteArray bueno = Avi({Jpeg(Qt::red), Jpeg(Qt::green), Jpeg(Qt::blue), Jpeg(Qt::white)});
    const qsizetype finDelTercero = bueno.indexOf(Jpeg(Qt::blue)) + Jpeg(Qt::blue).size();
    std::mt19937 azar(7);
    QByteArray aleatorio(4096, '\0');
    for (char& c : aleatorio) c = static_cast<char>(azar());
    QByteArray conRiff = aleatorio;
    conRiff.replace(0, 12, QByteArray("RIFF\xff\xff\xff\xff" "AVI ", 12));

    // The size of the second frame's chunk made to point far past the end.
    QByteArray trozoEnorme = bueno;
    const qsizetype segundo = bueno.indexOf(QByteArray("00dc"), bueno.indexOf(QByteArray("00dc")) + 4);
    trozoEnorme.replace(segundo + 4, 4, Le32(0xFFFFFFF0u));
    // The movi list claims more than the file holds, as in a file cut short.
    QByteArray listaLarga = bueno;
    listaLarga.replace(bueno.indexOf(QByteArray("movi")) - 4, 4, Le32(0x7FFFFFFFu));
    // Lists nested far deeper than any real file, with a frame at the bottom.
    QByteArray anidada = Trozo("00dc", Jpeg(Qt::red));
    for (int i = 0; i < 2000; ++i) anidada = Lista(i == 1999 ? "movi" : "rec ", anidada);
    anidada = Trozo("RIFF", QByteArray("AVI ") + anidada);
    // The last frame's chunk claims 8 bytes more than its list holds: at the
    // end of the file, and with the file going on after the list (an index).
    QByteArray pasaLaLista = bueno;
    const qsizetype ultimo = bueno.lastIndexOf(QByteArray("00dc"));
    pasaLaLista.replace(ultimo + 4, 4, Le32(static_cast<uint32_t>(bueno.size() - (ultimo + 8) + 8)));
    QByteArray pasaLaListaConIndice = pasaLaLista.mid(12) + Trozo("idx1", QByteArray(64, '\0'));
    pasaLaListaConIndice = Trozo("RIFF", QByteArray("AVI ") + pasaLaListaConIndice);
    // Many tiny frames: the index stops at its cap.
    std::vector<QByteArray> muchos(AviMjpeg::kMaxFrames + 500, QByteArray("x"));

    struct Caso {
        const char* nombre;
        QByteArray datos;
        int cuadros;
        int decodificables;
    };
    const std::vector<Caso> casos{
        {"empty", {}, 0, 0},
        {"random bytes", aleatorio, 0, 0},
        {"a RIFF header on random bytes", conRiff, 0, 0},
        {"only the RIFF header", QByteArray("RIFF\x04\0\0\0AVI ", 12), 0, 0},
        {"not an AVI", Trozo("RIFF", QByteArray("WAVE") + Trozo("00dc", Jpeg(Qt::red))), 0, 0},
        {"the good file", bueno, 4, 4},
        {"cut inside the third frame", bueno.left(finDelTercero - 10), 2, 2},
        {"cut after the third frame", bueno.left(finDelTercero), 3, 3},
        {"a chunk size past the end", trozoEnorme, 1, 1},
        {"a list size past the end", listaLarga, 4, 4},
        {"a frame 8 bytes past its list at the end of the file", pasaLaLista, 3, 3},
        {"a frame 8 bytes past its list, an index after it", pasaLaListaConIndice, 3, 3},
        {"a huge frame count in the header", Avi({Jpeg(Qt::red)}, 50'000, 0xFFFFFFFFu), 1, 1},
        {"absurd timing in the header", Avi({Jpeg(Qt::red)}, 0), 1, 1},
        {"frames that are not JPEG", Avi({Png(), QByteArray(300, '\xff'), Jpeg(Qt::red)}), 3, 1},
        {"a JPEG claiming 60000 x 60000 pixels", Avi({Jpeg_Enorme(60000, 60000), Jpeg(Qt::red)}), 2, 1},
        {"a JPEG claiming 0 x 0 pixels", Avi({Jpeg_Enorme(0, 0)}), 1, 0},
        {"empty frame chunks", Avi({{}, Jpeg(Qt::red), {}}), 1, 1},
        {"lists nested 2000 deep", anidada, 0, 0},
        {"more frames than the cap", Avi(muchos), AviMjpeg::kMaxFrames, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const AviMjpeg avi = AviMjpeg::Desde(caso.datos);
        EXPECT_EQ(avi.Cuadros(), caso.cuadros);
        EXPECT_GE(avi.Intervalo(), 10);
        EXPECT_LE(avi.Intervalo(), 1000);
        if (caso.cuadros < 100) {
            EXPECT_EQ(Decodificables(avi), caso.decodificables);
        }
    }
}

TEST(AviMjpegTest, OnlyARegularFileOfASaneSizeIsRead) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString nombre = carpeta.filePath(QStringLiteral("Dorvane.avi"));
    EXPECT_TRUE(AviMjpeg::Leer(nombre).Vacia());  // missing

    ASSERT_TRUE(QDir().mkpath(nombre));  // a folder by that name
    EXPECT_TRUE(AviMjpeg::Leer(nombre).Vacia());
    ASSERT_TRUE(QDir().rmdir(nombre));

    QFile f(nombre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bueno = Avi({Jpeg(Qt::red)});
    f.write(bueno);
    f.flush();
    EXPECT_EQ(AviMjpeg::Leer(nombre).Cuadros(), 1);
    // A valid start, then more than the reader takes: not read at all.
    ASSERT_TRUE(f.resize(AviMjpeg::kMaxBytes + 1));
    f.close();
    EXPECT_TRUE(AviMjpeg::Leer(nombre).Vacia());
}

// Mutated copies of the game's own file: flipped bytes, chunk sizes set to
// extreme values, cut short. Under the sanitizers any read outside the file
// fails the test; here each must give at most the cap of frames, each inside
// the file, and a file that was only cut short must give exactly the frames
// that lie whole before the cut.
TEST(AviMjpegTest, MutatedCopiesOfTheGameAnimation) {
    QFile f(Animacion_Del_Juego());
    if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no Dorvane.avi beside the test program";
    const QByteArray original = f.readAll();
    const AviMjpeg entero = AviMjpeg::Desde(original);
    ASSERT_GT(entero.Cuadros(), 1);
    // Where each frame ends in the file.
    std::vector<qsizetype> finales;
    qsizetype desde = 0;
    for (int i = 0; i < entero.Cuadros(); ++i) {
        const qsizetype en = original.indexOf(entero.Bytes(i), desde);
        ASSERT_GE(en, 0);
        desde = en + entero.Bytes(i).size();
        finales.push_back(desde);
    }
    // The places of the chunk sizes, the fields a mutation hurts most.
    std::vector<qsizetype> tamanos;
    for (const char* id : {"RIFF", "LIST", "avih", "strh", "strf", "JUNK", "00dc", "idx1"})
        for (qsizetype en = original.indexOf(id); en >= 0; en = original.indexOf(id, en + 1)) tamanos.push_back(en + 4);
    const std::array<uint32_t, 6> extremos{0, 1, 3, 0x7FFFFFFF, 0xFFFFFFF8, 0xFFFFFFFF};

    std::mt19937 azar(20261218);
    auto hasta = [&azar](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(azar); };
    for (int vuelta = 0; vuelta < 150; ++vuelta) {
        SCOPED_TRACE(vuelta);
        QByteArray copia = original;
        const std::size_t tipo = hasta(3);
        qsizetype corte = copia.size();
        if (tipo == 0) {
            for (std::size_t n = 1 + hasta(16); n > 0; --n)
                copia[static_cast<qsizetype>(hasta(static_cast<std::size_t>(copia.size())))] = static_cast<char>(azar());
        } else if (tipo == 1) {
            for (std::size_t n = 1 + hasta(3); n > 0; --n) {
                const uint32_t valor = hasta(2) ? extremos[hasta(extremos.size())] : static_cast<uint32_t>(azar());
                copia.replace(tamanos[hasta(tamanos.size())], 4, Le32(valor));
            }
        } else {
            corte = static_cast<qsizetype>(hasta(static_cast<std::size_t>(copia.size())));
            copia.truncate(corte);
        }
        const AviMjpeg avi = AviMjpeg::Desde(copia);
        ASSERT_LE(avi.Cuadros(), AviMjpeg::kMaxFrames);
        qsizetype total = 0;
        for (int i = 0; i < avi.Cuadros(); ++i) total += avi.Bytes(i).size();
        EXPECT_LE(total, copia.size());
        if (tipo == 2) {
            const auto whole = std::count_if(finales.begin(), finales.end(), [corte](qsizetype fin) { return fin <= corte; });
            EXPECT_EQ(avi.Cuadros(), whole) << "cut at " << corte;
            for (int i = 0; i < avi.Cuadros(); ++i) ASSERT_EQ(avi.Bytes(i), entero.Bytes(i));
        }
        for (int i = 0; i < avi.Cuadros(); ++i) {
            const QImage cuadro = avi.Cuadro(i);
            if (!cuadro.isNull()) {
                EXPECT_LE(cuadro.width(), AviMjpeg::kMaxLado);
                EXPECT_LE(cuadro.height(), AviMjpeg::kMaxLado);
            }
        }
    }
}

// Needs the game's animation beside the test program; skipped without it.
TEST(FrmAboutTest, PlaysAndLoopsTheAnimationFromAFolderWithBlanks) {
    const QString original = Animacion_Del_Juego();
    if (!QFile::exists(original)) GTEST_SKIP() << "no Dorvane.avi beside the test program";
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString carpeta = raiz.path() + QStringLiteral("/game folder");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QFile::copy(original, carpeta + QStringLiteral("/Dorvane.avi")));
    const AviMjpeg avi = AviMjpeg::Leer(original);
    ASSERT_GT(avi.Cuadros(), 1);
    const int ultimo = avi.Cuadros() - 1;

    AcercaEstado estado;
    Caja caja(estado, carpeta);
    ReproductorAvi* picture = caja.box.Picture1;
    EXPECT_EQ(picture->size(), QSize(200, 150));
    ASSERT_EQ(picture->Estado(), ReproductorAvi::Modo::Detenido);  // opened, not started
    EXPECT_EQ(picture->Pintados(), 0);
    std::vector<int> vistos;
    QObject::connect(picture, &ReproductorAvi::Cuadro, [&](int i) { vistos.push_back(i); });

    // The first tick starts it: the first frame is in the picture box at once.
    caja.box.Timer1_Timer();
    EXPECT_EQ(picture->Estado(), ReproductorAvi::Modo::Reproduciendo);
    ASSERT_EQ(vistos, std::vector<int>{0});
    EXPECT_EQ(picture->grab().toImage().convertToFormat(QImage::Format_RGB32),
              avi.Cuadro(0).convertToFormat(QImage::Format_RGB32));
    // A tick while it plays changes nothing.
    caja.box.Timer1_Timer();
    EXPECT_EQ(vistos.size(), 1u);

    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->Estado() == ReproductorAvi::Modo::Detenido; }, 20000))
        << "the animation did not end";
    std::vector<int> todos(static_cast<std::size_t>(avi.Cuadros()));
    std::iota(todos.begin(), todos.end(), 0);
    EXPECT_EQ(vistos, todos);
    // Stopped at its end, the last frame stays on screen.
    EXPECT_EQ(picture->grab().toImage().convertToFormat(QImage::Format_RGB32),
              avi.Cuadro(ultimo).convertToFormat(QImage::Format_RGB32));

    caja.box.Timer1_Timer();  // the next tick starts it again from the first frame
    EXPECT_EQ(picture->Estado(), ReproductorAvi::Modo::Reproduciendo);
    EXPECT_EQ(vistos.back(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vistos.back() == 2; }, 5000));

    // A click on the animation closes the box, and the animation with it.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(100, 75));
    EXPECT_FALSE(caja.box.isVisible());
    EXPECT_EQ(caja.cerrada, 1);
    EXPECT_EQ(picture->Estado(), ReproductorAvi::Modo::Cerrado);
    EXPECT_EQ(picture->Posicion(), -1);
}

TEST(FrmAboutTest, AnAnimationWithoutAPictureIsDroppedAndTheBoxWorksOn) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QFile f(carpeta.filePath(QStringLiteral("Dorvane.avi")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Avi({Png(), QByteArray(500, '\xd8'), Jpeg_Enorme(60000, 60000)}));
    f.close();

    AcercaEstado estado;
    Caja caja(estado, carpeta.path());
    ReproductorAvi* picture = caja.box.Picture1;
    ASSERT_EQ(picture->Estado(), ReproductorAvi::Modo::Detenido);  // the index is there
    caja.box.Timer1_Timer();
    // Each frame fails once; when none is left, the animation is closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->Estado() == ReproductorAvi::Modo::Cerrado; }, 5000));
    EXPECT_EQ(picture->Pintados(), 0);
    EXPECT_TRUE(picture->Imagen().isNull());
    for (int i = 0; i < 40 && caja.box.isVisible(); ++i) caja.box.Timer1_Timer();
    EXPECT_EQ(estado.ticks, 30);
    EXPECT_EQ(caja.cerrada, 1);
}

}  // namespace
