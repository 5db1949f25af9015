// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Type Move...": a small window beside the board where the side to move types
// its move in the standard notation, counted from its own side ("24/18 13/11",
// "bar/22", "6/off", "8/5(2)", "13/7/1"), and Enter plays it. Each step goes
// through the board's own press and drop, exactly as a drag of that chip would:
// a step the rules refuse gets their beep and box, and Undo takes it back. A
// move that cannot be read, or that the rules would refuse, is told below the
// field, naming the part at fault, and nothing is played. The window does not
// block the board and stays up from turn to turn; Escape closes it.

#include <QDialog>
#include <QString>

#include <functional>

#include "game/Notacion.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvane {

class Board;
class BoardView;

class JugadaEscrita : public QDialog {
    Q_OBJECT

public:
    // aMover: a person is to move now (two players, or white against the
    // computer, with the dice shown); ayuda: what F1 does (none: nothing).
    JugadaEscrita(Board& board, BoardView& view, std::function<bool()> aMover, std::function<void()> ayuda,
                  QWidget* parent = nullptr);

    // Plays the move in the field (Enter, or "Play"); true when every step of
    // it was played. What went wrong, if anything, is shown in Mensaje.
    bool Jugar();
    // Why a typed move cannot be played, as the window words it.
    static QString TextoError(const ErrorNotacion& error);

    QLineEdit* Campo = nullptr;
    QLabel* Mensaje = nullptr;  // the answer to the last Enter (empty before)
    QPushButton* BtnJugar = nullptr;
    QPushButton* BtnCerrar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // One step through the board's press and drop; true when the chip moved.
    bool Paso(const PasoTurno& paso);
    void Decir(const QString& texto);

    Board& board_;
    BoardView& view_;
    std::function<bool()> aMover_;
};

}  // namespace dorvane
