// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FrmVolado.h"

#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include <cmath>

#include "dialogs/Comun.h"

namespace dorvane {

using dialogs::Px;
using dialogs::Rect_Twips;

namespace {
// The button's three captions, in the player's language; the button's caption
// is also the dialog's state.
QString Blancas() { return FrmVolado::tr("&White Chips"); }
QString Cafes() { return FrmVolado::tr("&Brown Chips"); }
QString Cerrar() { return FrmVolado::tr("&Close"); }

QFont Fuente(double puntos) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(puntos);
    f.setBold(true);
    return f;
}
}  // namespace

FrmVolado::FrmVolado(const Programa& programa, std::function<double()> random, std::function<void()> help,
                     QWidget* parent)
    : QDialog(parent), programa_(programa), random_(std::move(random)), help_(std::move(help)) {
    setWindowTitle(tr("Player to Start"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(3135), Px(2220));

    Image1 = new QLabel(this);
    Image1->setGeometry(Rect_Twips(540, 120, 480, 480));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(tr("Die: not rolled"));

    Image2 = new QLabel(this);
    Image2->setGeometry(Rect_Twips(2100, 120, 480, 480));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setAccessibleName(tr("Die: not rolled"));

    Label2 = new QLabel(tr("Player 1"), this);
    Label2->setGeometry(Rect_Twips(60, 720, 1455, 255));
    Label2->setFont(Fuente(8.25));
    Label2->setAlignment(Qt::AlignCenter);
    QPalette blanco = Label2->palette();
    blanco.setColor(QPalette::WindowText, Qt::white);
    Label2->setPalette(blanco);
    // White on a light dialog colour needs a hard shadow to be read.
    auto* sombra = new QGraphicsDropShadowEffect(Label2);
    sombra->setBlurRadius(0);
    sombra->setOffset(1, 1);
    sombra->setColor(QColor(64, 64, 64));
    Label2->setGraphicsEffect(sombra);

    Label3 = new QLabel(tr("Player 2"), this);
    Label3->setGeometry(Rect_Twips(1740, 720, 1335, 255));
    Label3->setFont(Fuente(8.25));
    Label3->setAlignment(Qt::AlignCenter);
    QPalette granate = Label3->palette();
    granate.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label3->setPalette(granate);

    Label1 = new QLabel(this);
    Label1->setGeometry(Rect_Twips(360, 1020, 2415, 735));
    Label1->setFont(Fuente(9.75));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Btn = new QPushButton(Blancas(), this);
    Btn->setGeometry(Rect_Twips(840, 1800, 1455, 315));
    Btn->setDefault(true);
    Btn->setFocus();
    connect(Btn, &QPushButton::clicked, this, &FrmVolado::Btn_Click);
    // Room, under a larger system font, for every caption and result to come.
    dialogs::Crecer_Para_Textos(this, {{Btn, {Cafes(), Cerrar()}},
                                       {Label1, {tr("The player with Brown Chips starts"),
                                                 tr("The player with White Chips starts")}}});

    // The program seeds its one generator at start-up; nothing is reseeded here.
    if (!random_) random_ = [] { return QRandomGenerator::global()->generateDouble(); };
}

uint8_t FrmVolado::Tirar_Dado(double r) {
    // Six equal slices of [0, 1): every face is as likely as the others.
    const double v = std::floor(6.0 * r);
    if (!(v > 0.0)) return 0;  // also a NaN from a broken generator
    if (v >= 5.0) return 5;
    return static_cast<uint8_t>(v);
}

QPixmap FrmVolado::Cara(int valor) const {
    return dialogs::Cargar_Imagen(QStringLiteral("dado%1").arg(valor + 1), this);
}

void FrmVolado::Btn_Click() {
    const QString caption = Btn->text();
    if (caption == Blancas()) {
        blanca_ = Tirar_Dado(random_());
        Image1->setPixmap(Cara(blanca_));
        Image1->setAccessibleName(tr("Die: %1").arg(blanca_ + 1));
        Btn->setText(Cafes());
        if (programa_.Nivel != 0) {
            // The computer throws for brown once white's die has been seen; the
            // button is brown's, not the person's, meanwhile.
            esperaCafe_ = true;
            QTimer::singleShot(kEsperaCafe, this, [this] {
                esperaCafe_ = false;
                Btn_Click();
            });
        }
    } else if (caption == Cafes()) {
        if (esperaCafe_) return;
        cafe_ = Tirar_Dado(random_());
        Image2->setPixmap(Cara(cafe_));
        Image2->setAccessibleName(tr("Die: %1").arg(cafe_ + 1));
        Btn->setText(Cerrar());
        QString ganador;
        if (cafe_ > blanca_) {
            turno_ = 1;
            ganador = tr("The player with Brown Chips starts");
        } else if (blanca_ > cafe_) {
            turno_ = -1;
            ganador = tr("The player with White Chips starts");
        } else {
            Btn->setText(Blancas());  // a tie: throw again, white first
            return;
        }
        Label1->setText(ganador);
    } else {
        accept();
    }
}

void FrmVolado::reject() {
    // Nobody leaves before a starting side has been found.
    if (Btn->text() == Cerrar()) QDialog::reject();
}

void FrmVolado::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_F1:
            if (help_) help_();
            e->accept();
            return;
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The button is the default and the cancel button at once.
            e->accept();
            Btn->click();
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}

}  // namespace dorvane
