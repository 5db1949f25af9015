// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Game Speed...": sets Velocidad, the computer's pause before each move.
// Half a second after it opens a chip slides across its top; only then do
// its buttons (and with them Enter and Esc) work.

#include <QDialog>

#include "game/Programa.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace dorvane {

class Form1 : public QDialog {
    Q_OBJECT

public:
    explicit Form1(Programa& programa, QWidget* parent = nullptr);

    // Left edge of the sliding chip, in twips (3840 at first, 140 after the slide).
    int Image3_Left() const { return image3Left_; }

    QLabel* Image3 = nullptr;  // the chip on show
    QLabel* Label1 = nullptr;  // "Machine speed :"
    QLineEdit* TxtVel = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QLabel* Label2 = nullptr;  // "1=Fast"
    QScrollBar* Scroll = nullptr;
    QLabel* Label3 = nullptr;  // "200=Slow"
    QLabel* Image1 = nullptr;  // hidden: the moving chip
    QLabel* Image2 = nullptr;  // hidden: the still chip
    QTimer* Timer1 = nullptr;

public slots:
    void Scroll_Change();
    void Timer1_Timer();
    void BtnAceptar_Click();
    void BtnCancelar_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Poner_Imagen3(const QPixmap& imagen);
    void Mover_Imagen3(int left);

    Programa& programa_;
    int image3Left_ = 3840;
    double factor_ = 1.0;  // how much the layout grew for a large font
};

// The Speed command of the Options menu: opens the dialog at the current
// Velocidad (limited to the scroll bar's 1..200) and returns when it closed.
void mnuVel_Click(Programa& programa, QWidget* parent);

}  // namespace dorvane
