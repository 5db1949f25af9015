// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs under a large system font, in English and in Spanish: every
// label's and every button's text fits inside its widget, the widgets stay
// inside the dialog and do not cover one another, and the statistics chart
// keeps its counts and its key apart. Run twice by ctest: with a 14-point
// application font (what a desktop's font setting gives), and with
// QT_FONT_DPI=168 and QT_ENABLE_HIGHDPI_SCALING=0, which enlarge every font,
// also those the dialogs set themselves, and leave the pixels as they are. With DORVANE_SHOTS=<folder> each dialog is also saved there as a
// picture, to look at.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "dialogs/Form1.h"
#include "dialogs/FrmAbout.h"
#include "dialogs/FrmEstadisticas.h"
#include "dialogs/FrmVolado.h"
#include "game/Programa.h"
#include "settings/Estadisticas.h"

namespace dorvane {
namespace {

QString Sin_Mnemonico(QString texto) {
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return texto;
}

// Widgets that show a text: their text, where it is drawn, and what is cut.
struct Con_Texto {
    QWidget* widget;
    QString texto;
};

std::vector<Con_Texto> Textos(QWidget* dialogo) {
    std::vector<Con_Texto> todos;
    for (QLabel* l : dialogo->findChildren<QLabel*>())
        if (l->isVisibleTo(dialogo) && !l->text().isEmpty()) todos.push_back({l, l->text()});
    for (QPushButton* b : dialogo->findChildren<QPushButton*>())
        if (b->isVisibleTo(dialogo) && !b->text().isEmpty()) todos.push_back({b, b->text()});
    return todos;
}

// Where a text is drawn, in the dialog's coordinates: a label's text (its box
// may reach under a neighbour or past the edge, as laid out; its text may
// not), a button whole.
QRect Tinta(QWidget* dialogo, const Con_Texto& c) {
    QRect r(QPoint(0, 0), c.widget->size());
    if (auto* l = qobject_cast<QLabel*>(c.widget)) {
        const int m = l->margin();
        const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        r = QFontMetrics(l->font()).boundingRect(l->contentsRect().adjusted(m, m, -m, -m), flags, c.texto);
    }
    return r.translated(c.widget->mapTo(dialogo, QPoint(0, 0)));
}

// Every text whole inside its widget, every widget inside the dialog; with
// `solapan` false, no two of them overlap.
void Comprobar(QWidget* dialogo, const QString& cual, bool solapan = false) {
    SCOPED_TRACE(cual.toStdString());
    const auto todos = Textos(dialogo);
    ASSERT_FALSE(todos.empty());
    for (const auto& [w, texto] : todos) {
        const QString donde = QStringLiteral("%1 \"%2\"").arg(w->objectName(), texto);
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const int m = l->margin();
            const QRect dentro = l->contentsRect().adjusted(m, m, -m, -m);
            const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
            const QRect ocupa = fm.boundingRect(dentro, flags, texto);
            EXPECT_TRUE(dentro.contains(ocupa))
                << donde.toStdString() << ": the text takes " << ocupa.width() << "x" << ocupa.height() << " at "
                << ocupa.x() << "," << ocupa.y() << ", the label has " << dentro.width() << "x" << dentro.height();
            if (!l->wordWrap()) {
                for (const QString& linea : texto.split(u'\n'))
                    EXPECT_LE(fm.horizontalAdvance(linea), dentro.width()) << donde.toStdString();
            }
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton opcion;
            opcion.initFrom(b);
            opcion.text = b->text();
            const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
            const QString visto = Sin_Mnemonico(texto);
            EXPECT_LE(fm.horizontalAdvance(visto), dentro.width()) << donde.toStdString();
            EXPECT_LE(fm.height(), dentro.height()) << donde.toStdString();
        }
        EXPECT_TRUE(dialogo->rect().contains(Tinta(dialogo, {w, texto})))
            << donde.toStdString() << " reaches beyond the dialog (" << dialogo->width() << "x" << dialogo->height()
            << ")";
    }
    if (solapan) return;
    for (size_t i = 0; i < todos.size(); ++i)
        for (size_t j = i + 1; j < todos.size(); ++j) {
            if (todos[i].widget->parentWidget() != todos[j].widget->parentWidget()) continue;
            EXPECT_FALSE(Tinta(dialogo, todos[i]).intersects(Tinta(dialogo, todos[j])))
                << "\"" << todos[i].texto.toStdString() << "\" covers \"" << todos[j].texto.toStdString() << "\"";
        }
}

class LetraGrandeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        antes_ = QApplication::font();
        // Under QT_FONT_DPI every point is larger already; else the desktop's
        // font setting is what makes the texts larger.
        if (qEnvironmentVariableIsEmpty("QT_FONT_DPI")) {
            QFont grande = antes_;
            grande.setPointSizeF(14);
            QApplication::setFont(grande);
        }
        if (Espanol()) {
            traductor_ = std::make_unique<QTranslator>();
            ASSERT_TRUE(traductor_->load(QStringLiteral(":/i18n/dorvane_es.qm")));
            QCoreApplication::installTranslator(traductor_.get());
        }
    }
    void TearDown() override {
        if (traductor_) QCoreApplication::removeTranslator(traductor_.get());
        QApplication::setFont(antes_);
    }
    bool Espanol() const { return QString::fromLatin1(GetParam()) == QLatin1String("es"); }

    // The dialog as the player sees it, checked, and saved when asked for.
    void Mirar(QWidget* dialogo, const QString& nombre, bool solapan = false) {
        dialogo->show();
        QApplication::processEvents();
        Comprobar(dialogo, nombre, solapan);
        const QString carpeta = qEnvironmentVariable("DORVANE_SHOTS");
        if (!carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            const QString cual = qEnvironmentVariableIsEmpty("QT_FONT_DPI") ? QStringLiteral("14pt")
                                                                            : QStringLiteral("dpi168");
            dialogo->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(carpeta, nombre, GetParam(), cual));
        }
    }

    QFont antes_;
    std::unique_ptr<QTranslator> traductor_;
};

TEST_P(LetraGrandeTest, SpeedDialog) {
    Programa programa;
    Form1 dialogo(programa);
    dialogo.Scroll->setValue(200);
    dialogo.Timer1_Timer();  // the slide, which enables the buttons
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.BtnAceptar->isEnabled(); }, 5000));
    Mirar(&dialogo, QStringLiteral("speed"));
    // The chip ends where the grown layout puts the left end of its slide.
    EXPECT_LT(dialogo.Image3->x(), dialogo.TxtVel->x());
    EXPECT_GE(dialogo.width(), 318);  // the laid-out size is the least
    EXPECT_GE(dialogo.height(), 121);
}

TEST_P(LetraGrandeTest, StartingPlayerDialogInEachState) {
    for (const bool cafeGana : {false, true}) {
        Programa programa;
        programa.Nivel = 0;
        // White throws 4 and brown 2, or the other way round.
        std::vector<double> azar = cafeGana ? std::vector<double>{0.3, 0.7} : std::vector<double>{0.7, 0.3};
        size_t siguiente = 0;
        FrmVolado dialogo(programa, [&] { return azar[siguiente++ % azar.size()]; }, {});
        const QString estado = cafeGana ? QStringLiteral("brown") : QStringLiteral("white");
        Mirar(&dialogo, QStringLiteral("start-first-") + estado);
        dialogo.Btn->click();  // white's throw
        Mirar(&dialogo, QStringLiteral("start-second-") + estado);
        dialogo.Btn->click();  // brown's throw and the result
        ASSERT_FALSE(dialogo.Label1->text().isEmpty());
        Mirar(&dialogo, QStringLiteral("start-result-") + estado);
        EXPECT_GE(dialogo.width(), 209);
        EXPECT_GE(dialogo.height(), 148);
    }
}

TEST_P(LetraGrandeTest, AboutBox) {
    AcercaEstado estado;
    FrmAbout box(estado, QStringLiteral("/nonexistent"), {});
    box.MostrarDirecciones();
    // The copies drawn 30 twips aside for the shadow overlap by design.
    Mirar(&box, QStringLiteral("about"), true);
    // The web address stays below the credits.
    EXPECT_GE(box.lblDisp2->y(), box.Label1->geometry().bottom());
    box.close();
}

TEST_P(LetraGrandeTest, StatisticsDialogAndItsQuestion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Estadisticas estadisticas(dir.filePath(QStringLiteral("Dorvane.ini")));
    // Four-digit counts on every bar.
    for (int i = 0; i < 6000; ++i) {
        estadisticas.Tirada(1, static_cast<int16_t>(i % 6 + 1), static_cast<int16_t>((i / 6) % 6 + 1));
        estadisticas.Tirada(-1, static_cast<int16_t>((i + 2) % 6 + 1), static_cast<int16_t>((i / 6 + 1) % 6 + 1));
    }
    for (int i = 0; i < 1234; ++i) estadisticas.Partida(static_cast<uint8_t>(i % 4), i % 3 ? 1 : -1);
    FrmEstadisticas dialogo(estadisticas);
    dialogo.Pestanas->setCurrentIndex(0);
    Mirar(&dialogo, QStringLiteral("statistics"));

    // The chart: each count centred over its bar, clear of its neighbours'.
    GraficaCaras* grafica = dialogo.Graficas[0];
    const QFontMetrics fm(grafica->font());
    const Totales& t = estadisticas.EstaVez();
    double derecha = -1e9;  // where the count before ends
    for (int cara = 1; cara <= 6; ++cara)
        for (int lado = 0; lado < 2; ++lado) {
            const QRectF barra = grafica->Barra(lado, cara);
            const double ancho = fm.horizontalAdvance(QString::number(t.dados[lado].caras[cara - 1]));
            const double izquierda = barra.center().x() - ancho / 2;
            EXPECT_GE(izquierda, derecha) << "the count of face " << cara << " of side " << lado
                                          << " covers the one before it";
            EXPECT_GE(izquierda, 0.0);
            derecha = barra.center().x() + ancho / 2;
            EXPECT_LE(derecha, grafica->width());
        }
    // The key's texts end inside the chart: the margin to its right stays clear.
    const QImage imagen = grafica->grab().toImage();
    const double dpr = imagen.devicePixelRatio();
    const QRgb fondo = imagen.pixel(imagen.width() - 1, imagen.height() - 1);
    for (int y = 0; y < int((fm.height() + 4) * dpr); ++y)
        for (int x = int((grafica->width() - 6) * dpr); x < imagen.width(); ++x)
            ASSERT_EQ(imagen.pixel(x, y), fondo) << "the key runs into the chart's right margin at " << x << "," << y;

    // The question before the counts go.
    QMessageBox pregunta(QMessageBox::Question, FrmEstadisticas::tr("Reset Statistics"),
                         FrmEstadisticas::tr("Set every count back to zero, for this run and for all runs?"),
                         QMessageBox::Yes | QMessageBox::No, &dialogo);
    Mirar(&pregunta, QStringLiteral("statistics-reset"));
}

INSTANTIATE_TEST_SUITE_P(Idiomas, LetraGrandeTest, ::testing::Values("en", "es"));

}  // namespace
}  // namespace dorvane
