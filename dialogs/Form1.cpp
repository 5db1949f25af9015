// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Form1.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "dialogs/Comun.h"

namespace dorvane {

using dialogs::Px;
using dialogs::Rect_Twips;

namespace {
constexpr int kMinimo = 1;
constexpr int kMaximo = 200;

QString Texto_Velocidad(int valor) { return QStringLiteral(" ") + QString::number(valor); }

QFont Fuente(const QString& familia, bool italica) {
    QFont f(familia);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(true);
    f.setItalic(italica);
    return f;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, const QRect& lugar, Qt::Alignment alineacion,
                 const QString& familia) {
    auto* label = new QLabel(texto, padre);
    label->setGeometry(lugar);
    label->setAlignment(alineacion | Qt::AlignVCenter);
    label->setFont(Fuente(familia, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(p);
    return label;
}
}  // namespace

Form1::Form1(Programa& programa, QWidget* parent) : QDialog(parent), programa_(programa) {
    setWindowTitle(tr("Game Speed..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(4770), Px(1815));
    QPalette gris = palette();
    gris.setColor(QPalette::Window, QColor(192, 192, 192));
    gris.setColor(QPalette::Button, QColor(192, 192, 192));
    setPalette(gris);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(Rect_Twips(360, 960, 750, 450));
    Image1->setPixmap(dialogs::Cargar_Imagen(QStringLiteral("ficha_movil"), this));
    Image1->hide();

    Image2 = new QLabel(this);
    Image2->setGeometry(Rect_Twips(0, 960, 480, 480));
    Image2->setPixmap(dialogs::Cargar_Imagen(QStringLiteral("ficha_quieta"), this));
    Image2->hide();

    Image3 = new QLabel(this);
    Image3->setGeometry(Rect_Twips(3840, 0, 480, 480));
    Poner_Imagen3(Image2->pixmap());

    Label1 = Etiqueta(this, tr("Machine speed :"), Rect_Twips(840, 480, 1935, 495),
                      Qt::AlignHCenter, QStringLiteral("Arial"));

    TxtVel = new QLineEdit(this);
    TxtVel->setGeometry(Rect_Twips(1200, 960, 1215, 495));
    TxtVel->setFont(Fuente(QStringLiteral("Arial"), false));
    TxtVel->setReadOnly(true);  // a display of the scroll bar, never read back
    TxtVel->installEventFilter(this);

    BtnAceptar = new QPushButton(tr("&Ok"), this);
    BtnAceptar->setGeometry(Rect_Twips(3480, 840, 1215, 395));
    BtnAceptar->setDefault(true);
    BtnAceptar->setEnabled(false);
    connect(BtnAceptar, &QPushButton::clicked, this, &Form1::BtnAceptar_Click);

    BtnCancelar = new QPushButton(tr("&Cancel"), this);
    BtnCancelar->setGeometry(Rect_Twips(3480, 1320, 1215, 395));
    BtnCancelar->setEnabled(false);
    connect(BtnCancelar, &QPushButton::clicked, this, &Form1::BtnCancelar_Click);

    Label2 = Etiqueta(this, tr("1=Fast"), Rect_Twips(120, 1440, 1095, 255), Qt::AlignRight,
                      QStringLiteral("Arial"));
    Label2->setContentsMargins(0, 0, 4, 0);  // clear of the scroll bar's arrow

    Scroll = new QScrollBar(Qt::Horizontal, this);
    Scroll->setGeometry(Rect_Twips(1200, 1440, 1215, 255));
    Scroll->setRange(kMinimo, kMaximo);
    Scroll->setSingleStep(1);
    Scroll->setPageStep(5);
    Scroll->setValue(kMinimo);
    Scroll->setFocusPolicy(Qt::StrongFocus);
    connect(Scroll, &QScrollBar::valueChanged, this, &Form1::Scroll_Change);
    Scroll->installEventFilter(this);

    Label3 = Etiqueta(this, tr("200=Slow"), Rect_Twips(2520, 1440, 1095, 255), Qt::AlignLeft,
                      QStringLiteral("Arial"));
    Label3->setContentsMargins(4, 0, 0, 0);

    // Under a larger system font the layout grows to keep every text whole;
    // the sliding chip then keeps to the grown layout.
    factor_ = dialogs::Crecer_Para_Textos(this);

    setTabOrder(TxtVel, BtnAceptar);
    setTabOrder(BtnAceptar, BtnCancelar);
    setTabOrder(BtnCancelar, Scroll);
    TxtVel->setFocus();
    Scroll_Change();

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1->start();
}

void Form1::Poner_Imagen3(const QPixmap& imagen) {
    // The image takes the size of its picture, as the moving chip is wider.
    Image3->setPixmap(imagen);
    if (!imagen.isNull()) Image3->resize(imagen.deviceIndependentSize().toSize());
}

void Form1::Mover_Imagen3(int left) {
    image3Left_ = left;
    Image3->move(static_cast<int>(std::lround(Px(left) * factor_)), Image3->y());
}

void Form1::Scroll_Change() { TxtVel->setText(Texto_Velocidad(Scroll->value())); }

void Form1::Timer1_Timer() {
    Timer1->stop();
    Poner_Imagen3(Image1->pixmap());
    // The chip slides left in steps of 50 twips, from 3840 to 140, a step a
    // millisecond; the buttons wait for it.
    auto* paso = new QTimer(this);
    paso->setTimerType(Qt::PreciseTimer);
    paso->setInterval(1);
    int x = image3Left_;
    connect(paso, &QTimer::timeout, this, [this, paso, x]() mutable {
        if (x >= 100) {
            Mover_Imagen3(x);
            x -= 50;
            return;
        }
        paso->deleteLater();
        Poner_Imagen3(Image2->pixmap());
        BtnAceptar->setEnabled(true);
        BtnCancelar->setEnabled(true);
    });
    paso->start();
}

void Form1::BtnAceptar_Click() {
    programa_.Velocidad = static_cast<int16_t>(Scroll->value());
    accept();
}

void Form1::BtnCancelar_Click() { reject(); }

bool Form1::eventFilter(QObject* objeto, QEvent* evento) {
    // The value box only shows the number: it takes the focus without
    // selecting its text.
    if (objeto == TxtVel && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtVel, &QLineEdit::deselect);
    // A scroll bar turns Left and Right round by default (its keys follow the
    // content it scrolls); the speed bar's keys go the way they point, as its
    // arrow buttons do.
    if (objeto == Scroll && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Left || tecla == Qt::Key_Right) {
            Scroll->triggerAction(tecla == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Form1::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Esc is the Cancel button, so it waits for the slide like the button.
        e->accept();
        if (BtnCancelar->isEnabled()) BtnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(e);  // Enter: the default button, once it is enabled
}

void mnuVel_Click(Programa& programa, QWidget* parent) {
    Form1 dialogo(programa, parent);
    const int valor = std::clamp<int>(programa.Velocidad, kMinimo, kMaximo);
    dialogo.Scroll->setValue(valor);
    dialogo.TxtVel->setText(Texto_Velocidad(valor));
    dialogo.exec();
}

}  // namespace dorvane
