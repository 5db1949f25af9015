// SPDX-License-Identifier: GPL-3.0-or-later
// The game under a Spanish locale (the test runs with LANG=es_ES.UTF-8): the
// window, the rules' messages, the dialogs and the help speak Spanish, and a
// locale the game has no translation for keeps the English texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QHelpEngine>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <string>
#include <vector>

#include "assets/Assets.h"
#include "dialogs/Form1.h"
#include "dialogs/FrmEstadisticas.h"
#include "dialogs/FrmVolado.h"
#include "settings/Estadisticas.h"
#include "settings/Salida.h"
#include "tests/FakeHost.h"
#include "translations/Idioma.h"
#include "ui/BoardView.h"
#include "ui/FrmPrincipal.h"
#include "ui/help/HelpWindow.h"

namespace dorvane::test {
namespace {

using ::testing::ElementsAre;

std::string Str(const QString& s) { return s.toStdString(); }

// Answers the next message box with the button of the given text, and keeps
// "<title>|<text>|<button texts>" of each box it saw.
class Contestador : public QObject {
public:
    std::vector<std::string> vistos;
    QString responder = QStringLiteral("&No");

    Contestador() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            std::string botones;
            QAbstractButton* elegido = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                if (!botones.empty()) botones += ',';
                botones += Str(b->text());
                if (b->text() == responder || box->buttons().size() == 1) elegido = b;
            }
            vistos.push_back(Str(box->windowTitle()) + "|" + Str(box->text()) + "|" + botones);
            if (elegido == nullptr) elegido = box->buttons().first();
            elegido->click();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

class EspanolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
        w_ = std::make_unique<FrmPrincipal>(acerca_, programa_dir_.path());
        w_->SetYieldSlice(0);
        w_->Form_Load();
    }
    void TearDown() override {
        if (w_->isVisible()) w_->CerrarForzado();
    }

    QTemporaryDir config_;
    QTemporaryDir programa_dir_;
    AcercaEstado acerca_;
    Contestador contestador_;
    std::unique_ptr<FrmPrincipal> w_;
};

TEST_F(EspanolTest, TheMenusAreSpanish) {
    ASSERT_EQ(Idioma(), QStringLiteral("es"));
    EXPECT_EQ(w_->windowTitle(), "Dorvane");
    const std::pair<const char*, const char*> menus[] = {
        {"mnuGame", "&Juego"}, {"mnuOpciones", "&Opciones"}, {"mnuLevel", "Nivel"}, {"mnuVer", "&Ver"}, {"mnuAyuda", "A&yuda"}};
    for (const auto& [nombre, titulo] : menus) {
        auto* menu = w_->findChild<QMenu*>(QString::fromLatin1(nombre));
        ASSERT_NE(menu, nullptr) << nombre;
        EXPECT_EQ(Str(menu->title()), titulo) << nombre;
    }
    const std::pair<const char*, const char*> ordenes[] = {
        {"mnuNew", "Contra otro &jugador"}, {"mnuVs", "Contra la &máquina"}, {"mnuPasar", "&Pasar"},
        {"mnuLev0", "&Principiante"},       {"mnuLev2", "&Avanzado"},         {"mnuSonido", "&Sonido"},
        {"mnuVel", "Velocidad..."},         {"mnuCont", "&Contenido        F1"}, {"mnuIndice", "Í&ndice"},
        {"mnuAcerca", "Acerca de..."},      {"mnuSalir", "&Salir"},           {"mnuDeshacer", "&Deshacer movimiento"},
        {"mnuEstadisticas", "E&stadísticas..."}, {"mnuAjustar", "&Ajustar el tablero a la ventana"},
        {"mnuHint", "Pis&ta"}, {"mnuLev3", "&Experto"}, {"mnuGuias", "Mostrar las &guías"},
        {"mnuReanudar", "&Reanudar la última partida"}, {"mnuAbrir", "&Abrir una partida..."},
        {"mnuGuardarComo", "&Guardar la partida como..."}, {"mnuEstandar", "Regla de movimiento &estándar"},
        {"mnuJugadas", "&Lista de jugadas"}};
    for (const auto& [nombre, texto] : ordenes) {
        QAction* a = w_->Accion(nombre);
        ASSERT_NE(a, nullptr) << nombre;
        EXPECT_EQ(Str(a->text()), texto) << nombre;
    }
    // The status line too.
    auto* estado = w_->findChild<QLabel*>(QStringLiteral("lblEstado"));
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(Str(estado->text()),
              "Para empezar una partida, elige Contra otro jugador (Ctrl+J) o Contra la máquina (Ctrl+C) en el menú Juego.");
    // The shortcuts stay as they are.
    EXPECT_EQ(w_->Accion("mnuNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_EQ(w_->Accion("mnuVs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
}

// The rules hand over their English texts; the window shows them in Spanish,
// with the number of a die kept after a translated beginning.
TEST_F(EspanolTest, TheRulesMessagesAreShownInSpanish) {
    // A real one: a chip pressed before any game.
    BoardView& view = *w_->view();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.Centro({ImagenId::Tipo::Blanca, w_->board().estado().LST[0].Top()}));
    ASSERT_THAT(contestador_.vistos, ElementsAre("Información:|Para mover, empieza una partida nueva.|Aceptar"));
    contestador_.vistos.clear();

    struct Caso {
        const char* texto;
        const char* titulo;
        const char* visto;
    };
    const Caso casos[] = {
        {"It is not your turn.", "\xC2\xA1 Invalid Movement !", "¡Movimiento no válido!|No es tu turno.|Aceptar"},
        {"The player with White Chips Won", "\xC2\xA1 You Win !",
         "¡Has ganado!|Ha ganado el jugador de las fichas blancas|Aceptar"},
        {"The player with the brown chips passed", "Dorvane",
         "Dorvane|El jugador de las fichas marrones pasa el turno|Aceptar"},
        // On the board (two spaces) and from the bar (one space).
        {"You have to play the  5", "Dorvane :", "Dorvane:|Tienes que jugar el 5|Aceptar"},
        {"You have to play the 3", "Dorvane :", "Dorvane:|Tienes que entrar con el 3|Aceptar"},
        // Not a die after the beginning, and a text the table does not know:
        // shown as they come.
        {"You have to play the  x", "Dorvane :", "Dorvane:|You have to play the  x|Aceptar"},
        {"Something new", "Dorvane", "Dorvane|Something new|Aceptar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        contestador_.vistos.clear();
        EXPECT_EQ(w_->MessageBox(c.texto, c.titulo, Estilo::Informacion), Boton::Ok);
        EXPECT_THAT(contestador_.vistos, ElementsAre(c.visto));
    }
}

TEST_F(EspanolTest, TheExitQuestionIsSpanishAndItsButtonsAnswer) {
    contestador_.responder = QStringLiteral("&No");
    w_->close();
    EXPECT_TRUE(w_->isVisible());
    EXPECT_THAT(contestador_.vistos, ElementsAre("¿Salir?|¿Seguro que quieres salir?|&Sí,&No"));
    contestador_.responder = QStringLiteral("&Sí");
    w_->close();
    EXPECT_FALSE(w_->isVisible());
}

TEST_F(EspanolTest, TheDialogsAreSpanish) {
    Programa programa;
    FrmVolado volado(programa, [] { return 0.9; }, [] {});
    EXPECT_EQ(Str(volado.windowTitle()), "¿Quién empieza?");
    EXPECT_EQ(Str(volado.Btn->text()), "Fichas &blancas");
    EXPECT_EQ(Str(volado.Label2->text()), "Jugador 1");
    // Both throw a 6 and then white a 6 against brown's 1: white starts.
    volado.Btn->click();
    EXPECT_EQ(Str(volado.Btn->text()), "Fichas &marrones");

    Form1 velocidad(programa);
    EXPECT_EQ(Str(velocidad.windowTitle()), "Velocidad del juego...");
    EXPECT_EQ(Str(velocidad.Label1->text()), "Velocidad de la máquina:");
    EXPECT_EQ(Str(velocidad.BtnAceptar->text()), "&Aceptar");
    EXPECT_EQ(Str(velocidad.BtnCancelar->text()), "&Cancelar");
    EXPECT_EQ(Str(velocidad.Label3->text()), "200=Lenta");

    QTemporaryDir carpeta;
    Estadisticas estadisticas(carpeta.filePath(QStringLiteral("estadisticas.ini")));
    FrmEstadisticas cuentas(estadisticas);
    EXPECT_EQ(Str(cuentas.windowTitle()), "Estadísticas");
    EXPECT_EQ(Str(cuentas.Pestanas->tabText(0)), "Esta sesión");
    EXPECT_EQ(Str(cuentas.Pestanas->tabText(1)), "Todas las sesiones");
    EXPECT_EQ(Str(cuentas.BtnReiniciar->text()), "&Reiniciar");
}

TEST(Espanol, TheHelpIsTheSpanishBook) {
    const QString english = QStringLiteral(DORVANE_BUILT_HELP_COLLECTION);
    const QString spanish = HelpWindow::Localized(english);
    EXPECT_EQ(QFileInfo(spanish).fileName(), "dorvane_es.qhc");
    HelpWindow window(spanish);
    EXPECT_EQ(Str(window.windowTitle()), "Ayuda de Dorvane");
    ASSERT_TRUE(window.ShowTopic(1));
    EXPECT_EQ(Str(window.Browser()->documentTitle()), "Jugar contra la máquina");
    ASSERT_TRUE(window.ShowTopic(2));
    EXPECT_EQ(Str(window.Browser()->documentTitle()), "Jugar contra un amigo");
    ASSERT_TRUE(window.ShowContents());
    EXPECT_EQ(Str(window.Browser()->documentTitle()), "Bienvenido a Dorvane");
}

// The language follows the locale: Spanish for any Spanish, English for
// English and for a language the game has no translation for.
TEST(Espanol, TheLanguageFollowsTheLocaleWithEnglishAsTheFallback) {
    struct Caso {
        const char* locale;
        const char* idioma;
    };
    const Caso casos[] = {{"es_ES", "es"}, {"es_MX", "es"}, {"en_US", ""}, {"en_GB", ""}, {"fr_FR", ""}, {"C", ""}};
    const QLocale antes;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(Str(Idioma()), c.idioma);
        const QString english = QStringLiteral(DORVANE_BUILT_HELP_COLLECTION);
        EXPECT_EQ(HelpWindow::Localized(english), *c.idioma ? QFileInfo(english).dir().filePath("dorvane_es.qhc") : english);
        // The pictures with lettering too.
        const QImage creditos = Dibujo(QStringLiteral("creditos"), 1.0).toImage();
        EXPECT_EQ(creditos, Dibujo_Paso(*c.idioma ? QStringLiteral("creditos_es") : QStringLiteral("creditos"), 1));
        EXPECT_FALSE(Dibujo(QStringLiteral("blanca"), 1.0).isNull());
    }
    QLocale::setDefault(antes);
}

// A match file that cannot be opened is explained in Spanish, the line named.
TEST_F(EspanolTest, AFileThatCannotBeOpenedIsExplainedInSpanish) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("malo.mat"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(" 1 point match\n\n Game 1\n a : 0   b : 0\n  1) 52: 13/8 13-11\n");
    f.close();
    contestador_.vistos.clear();
    EXPECT_FALSE(w_->AbrirPartida(ruta));
    ASSERT_EQ(contestador_.vistos.size(), 1u);
    EXPECT_THAT(contestador_.vistos[0], ::testing::HasSubstr("no se puede abrir: línea 5: hay una jugada que no se puede leer"));
    EXPECT_THAT(contestador_.vistos[0], ::testing::HasSubstr("no es una jugada en la notación"));
}

}  // namespace
}  // namespace dorvane::test

// The translations are installed as the game installs them, before any window.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int estado = 0;
    // The unfinished game a window keeps goes into a folder of the run's own.
    QTemporaryDir estadoUsuario;
    if (estadoUsuario.isValid()) qputenv("XDG_STATE_HOME", estadoUsuario.path().toLocal8Bit());
    {
        QApplication app(argc, argv);
        dorvane::InstalarTraducciones(app);
        ::testing::InitGoogleTest(&argc, argv);
        estado = RUN_ALL_TESTS();
    }
    // Not through the libraries' exit handlers (see settings/Salida.h).
    dorvane::Salir(estado);
}
