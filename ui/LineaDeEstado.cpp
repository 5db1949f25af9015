// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LineaDeEstado.h"

#include <QStringList>

namespace dorvane {

namespace {

// Words the status line from the board's state, without changing it. Turno tries the situations in
// order, from no game through a win, the computer's turn and rolling to the dice left, and the
// first that fits returns, so each test relies on the earlier ones having failed.
bool Empezado(const Board& b) { return b.estado().Turno != 0; }

}  // namespace

QString LineaDeEstado::Turno(const Board& b) {
    const Programa& p = b.programa();
    const Estado& e = b.estado();
    if (!Empezado(b))
        return tr("To start a game, choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) in the Game menu.");
    if (e.LST[kFueraBlanca].Count() == 15)
        return tr("White has won. Choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) to play again.");
    if (e.LST[kFueraCafe].Count() == 15)
        return tr("Brown has won. Choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) to play again.");

    const bool blanca = e.Turno == kBlanca;
    if (!blanca && p.Nivel != 0) return tr("Brown (computer) is playing…");
    const QString lado = blanca ? tr("White") : tr("Brown");
    if (!e.Jugando) return tr("%1 is rolling…").arg(lado);

    // The moves still to play: a double gives four, each die counted as it shows.
    QStringList dados;
    if (e.Dado[0].Visible)
        for (int k = 0; k <= e.Dobles; ++k) dados << QString::number(e.Valor_Dado1);
    if (e.Dado[1].Visible) dados << QString::number(e.Valor_Dado2);
    // value(0) gives an empty text when no die is visible, where dados[0] would be out of range.
    QString lista = dados.value(0);
    for (qsizetype k = 1; k < dados.size(); ++k)
        lista = k + 1 < dados.size() ? tr("%1, %2").arg(lista, dados[k]) : tr("%1 and %2").arg(lista, dados[k]);
    QString texto = tr("%1 to play: %2").arg(lado, lista);
    if (b.Obligado().dado == 0) texto += QStringLiteral("   ") + tr("No move is possible: choose Pass (F9).");
    return texto;
}

QString LineaDeEstado::Eligiendo() { return tr("Each player throws a die: the higher one starts."); }

QString LineaDeEstado::Pips(const Board& b) {
    if (!Empezado(b)) return {};
    return tr("Pips: White %1, Brown %2").arg(b.Pips(kBlanca)).arg(b.Pips(kCafe));
}

}  // namespace dorvane
