// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line under the board: whose turn it is and what is left to play,
// and both sides' pip counts. Worked out from the model alone, so the same
// position always reads the same.

#include <QCoreApplication>
#include <QString>

#include "game/Board.h"

namespace dorvane {

class LineaDeEstado {
    Q_DECLARE_TR_FUNCTIONS(LineaDeEstado)

public:
    // "White to play: 5 and 3", "Brown (computer) is playing…", how to start a
    // game before the first one, who won after the last one; with "No move is
    // possible: choose Pass (F9)." when the Pass command would be accepted.
    static QString Turno(const Board& board);
    // While the starting-player dialog is up.
    static QString Eligiendo();
    // "Pips: White 167, Brown 167", or nothing before the first game.
    static QString Pips(const Board& board);
};

}  // namespace dorvane
