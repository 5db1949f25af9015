// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Player to Start": each side throws one die; the higher throw begins.
// The dialog's only result is the turn it leaves, the side that does NOT begin,
// because the first roll of the game flips it before rolling.

#include <QDialog>

#include <cstdint>
#include <functional>

#include "game/Programa.h"

class QLabel;
class QPushButton;
class QKeyEvent;

namespace dorvane {

class FrmVolado : public QDialog {
    Q_OBJECT

public:
    // random: the program's generator, 0 <= r < 1. help: what F1 does.
    FrmVolado(const Programa& programa, std::function<double()> random, std::function<void()> help,
              QWidget* parent = nullptr);

    // A throw: the die value 0..5 (the face shown is one more) for a uniform r.
    static uint8_t Tirar_Dado(double r);

    // The turn the dialog leaves: -1 when white begins, 1 when brown begins, 0
    // while no side has been found.
    int16_t Turno() const { return turno_; }
    // How long white's die is seen before the computer throws for brown, in ms.
    static constexpr int kEsperaCafe = 400;

    // The thrown values 0..5, or -1 while that side has not thrown yet.
    int Dado_Blanca() const { return blanca_; }
    int Dado_Cafe() const { return cafe_; }

    QLabel* Image1 = nullptr;  // white's die
    QLabel* Image2 = nullptr;  // brown's die
    QLabel* Label2 = nullptr;  // "Player 1"
    QLabel* Label3 = nullptr;  // "Player 2"
    QLabel* Label1 = nullptr;  // who starts
    QPushButton* Btn = nullptr;

public slots:
    // The one button: white's throw, brown's throw and the decision, or close.
    void Btn_Click();
    // The close box: refused until a starting side has been found.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPixmap Cara(int valor) const;

    const Programa& programa_;
    std::function<double()> random_;
    std::function<void()> help_;
    int blanca_ = -1;
    int cafe_ = -1;
    int16_t turno_ = 0;
    bool esperaCafe_ = false;  // the computer's throw for brown is due
};

}  // namespace dorvane
