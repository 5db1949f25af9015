// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/JugadaEscrita.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

#include "game/Board.h"
#include "game/Turnos.h"
#include "ui/BoardView.h"
#include "ui/Teclado.h"

namespace dorvane {

// Turns a typed move into the same presses and drops a drag would make. Jugar has the whole text
// read against the current position and dice before anything moves, so an error there leaves the
// board untouched; TextoError words it and Decir shows it. A move that reads well is played step
// by step through Paso, which calls the view's handlers and judges success by whether the position
// changed. A step can still fail midway, and then the earlier ones stand. The board and view are
// held by reference and must outlive the window.
JugadaEscrita::JugadaEscrita(Board& board, BoardView& view, std::function<bool()> aMover,
                             std::function<void()> ayuda, QWidget* parent)
    : QDialog(parent), board_(board), view_(view), aMover_(std::move(aMover)) {
    setObjectName(QStringLiteral("JugadaEscrita"));
    setWindowTitle(tr("Type Move"));
    auto* guia = new QLabel(tr("Your move, counted from your side (for example 24/18 13/11, bar/22, 6/off, 8/5(2)):"));
    guia->setWordWrap(true);
    Campo = new QLineEdit;
    Campo->setObjectName(QStringLiteral("txtJugada"));
    Campo->setPlaceholderText(QStringLiteral("24/18 13/11"));
    guia->setBuddy(Campo);
    Mensaje = new QLabel;
    Mensaje->setObjectName(QStringLiteral("lblMensaje"));
    Mensaje->setWordWrap(true);
    // The answers quote what was typed, which must not be taken for markup.
    Mensaje->setTextFormat(Qt::PlainText);
    // Room for two lines is kept from the start, so a longer answer does not push the buttons
    // about.
    Mensaje->setMinimumHeight(Mensaje->fontMetrics().lineSpacing() * 2);
    Mensaje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* botones = new QDialogButtonBox;
    BtnJugar = botones->addButton(tr("&Play"), QDialogButtonBox::AcceptRole);
    BtnJugar->setObjectName(QStringLiteral("btnJugar"));
    BtnCerrar = botones->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    BtnCerrar->setObjectName(QStringLiteral("btnCerrar"));
    // Enter in the field presses "Play"; it plays and the window stays.
    BtnJugar->setDefault(true);
    BtnJugar->setAutoDefault(true);
    // An auto-default button takes over Enter when it gets the focus; this leaves Enter with
    // "Play".
    BtnCerrar->setAutoDefault(false);
    // Connected to the button itself; the box's accepted signal is left unconnected, so playing
    // does not close the dialog.
    connect(BtnJugar, &QPushButton::clicked, this, [this] { Jugar(); });
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // A screen reader hears the answer as the field's description.
    Campo->setAccessibleName(tr("Move"));

    auto* capas = new QVBoxLayout(this);
    capas->addWidget(guia);
    capas->addWidget(Campo);
    capas->addWidget(Mensaje);
    capas->addWidget(botones);
    setMinimumWidth(guia->fontMetrics().averageCharWidth() * 48);

    // F1 opens the help from here too, whatever has the focus.
    if (ayuda) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        f1->setContext(Qt::WindowShortcut);
        connect(f1, &QShortcut::activated, this, std::move(ayuda));
    }
    Campo->installEventFilter(this);
    Campo->setFocus();
}

// Qt sends ShortcutOverride ahead of the key press, and a widget that accepts it keeps the key
// from the shortcuts. A line edit does so for Undo, so the event has to be stopped before it gets
// there.
bool JugadaEscrita::eventFilter(QObject* objeto, QEvent* evento) {
    // Ctrl+Z takes back typing while the line holds some; on an empty line,
    // as in the board's window, the last chip moved.
    if (objeto == Campo && evento->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Undo) && Campo->text().isEmpty())
        return true;  // not taken by the field: the menu's shortcut runs
    return QDialog::eventFilter(objeto, evento);
}

void JugadaEscrita::Decir(const QString& texto) {
    Mensaje->setText(texto);
    Campo->setAccessibleDescription(texto);
}

QString JugadaEscrita::TextoError(const ErrorNotacion& error) {
    const QString f = QString::fromStdString(error.ficha);
    switch (error.motivo) {
        case MotivoNotacion::Vacia: return tr("Type a move first, for example 24/18 13/11.");
        case MotivoNotacion::Malformada:
            return tr("\"%1\" is not a move: write where the chip leaves and where it lands, as 13/11, bar/22 or 6/off.")
                .arg(f);
        case MotivoNotacion::PuntoInvalido:
            return tr("\"%1\": the points are 1 to 24, \"bar\" is where a chip leaves from and \"off\" where it goes.")
                .arg(f);
        case MotivoNotacion::SinFicha: return tr("\"%1\": none of your chips stands there.").arg(f);
        case MotivoNotacion::BarraPrimero: return tr("\"%1\": your chip on the bar has to enter first.").arg(f);
        case MotivoNotacion::Atras: return tr("\"%1\": chips cannot move backwards.").arg(f);
        case MotivoNotacion::Bloqueado: return tr("\"%1\": that point is held by the other player.").arg(f);
        case MotivoNotacion::NoEnCasa:
            return tr("\"%1\": chips are borne off only once all of yours are in your home quarter.").arg(f);
        case MotivoNotacion::SinDado: return tr("\"%1\": none of the dice left fits that move.").arg(f);
        case MotivoNotacion::NoPermitido:
            return tr("\"%1\": the standard move rule asks for another move (both dice, or the larger).").arg(f);
    }
    // Reached just for a value outside the listed reasons. With no default case, a compiler can
    // warn when a new reason is left unworded.
    return {};
}

bool JugadaEscrita::Jugar() {
    // aMover_ is called untested, so the constructor must be given a real function: an empty one
    // would throw.
    if (!aMover_() || board_.EnCurso()) {
        Decir(board_.estado().Jugando ? tr("It is not your turn to move.")
                                      : tr("No game is being played: start one from the Game menu."));
        return false;
    }
    const Estado& e = board_.estado();
    const QString texto = Campo->text();
    const auto leida = LeerJugada(texto.toStdString(), Posicion::De(e), Dados::De(e), e.Turno,
                                  board_.programa().Estandar ? Regla::Estandar : Regla::Libre);
    if (const auto* error = std::get_if<ErrorNotacion>(&leida)) {
        Decir(TextoError(*error));
        // An empty line has no part to select, and gets its message without a beep.
        if (error->motivo != MotivoNotacion::Vacia) {
            board_.Beeper();
            // The part at fault is selected, to be typed over.
            auto partes = QRegularExpression(QStringLiteral("\\S+")).globalMatch(texto);
            // Parts are counted from 0 between blanks, the count that error->indice must follow.
            // In "24/18 13/x" with index 1, the second match starts at 6 and is 4 long, so "13/x"
            // is selected.
            for (size_t k = 0; partes.hasNext(); ++k) {
                const QRegularExpressionMatch parte = partes.next();
                if (k != error->indice) continue;
                Campo->setSelection(static_cast<int>(parte.capturedStart()), static_cast<int>(parte.capturedLength()));
                break;
            }
        }
        return false;
    }
    // A chip taken up by a click or a key is put back first.
    view_.CancelarArrastre();
    // A step may end the turn. Comparing this before every later step keeps the rest of the line
    // from being played in somebody else's turn.
    const uint32_t vuelta = board_.Vuelta();
    for (const PasoTurno& paso : std::get<std::vector<PasoTurno>>(leida)) {
        if (!board_.estado().Jugando || board_.Vuelta() != vuelta || !Paso(paso)) {
            // The board has given its answer, as to a drag; what was played stays.
            Decir(tr("Not all of \"%1\" could be played.").arg(texto.simplified()));
            return false;
        }
    }
    Decir(tr("Played %1.").arg(texto.simplified()));
    // Cleared on full success alone; after a failure the text stays, to be corrected.
    Campo->clear();
    return true;
}

bool JugadaEscrita::Paso(const PasoTurno& paso) {
    const Estado& e = board_.estado();
    // The reader's number for white's bar is not the board's location number, so it is translated;
    // other origins pass unchanged.
    const auto chip = FichaDeLugar(e, paso.desde == kOrigenBarraBlanca ? kBarraBlanca : paso.desde);
    const auto destino = DestinoDeLugar(paso.hasta);
    if (!chip || !destino || !view_.onPress || !view_.onDrop) return false;
    // A copy is needed, because e refers to the live state and will show the new position after
    // the drop.
    const Posicion antes = Posicion::De(e);
    const auto tomada = view_.onPress(*chip, 1);
    if (!tomada) return false;
    view_.onDrop(*tomada, destino);
    // The drop's own outcome is not reported here, so an unchanged position is what tells a
    // refused step.
    return !(Posicion::De(board_.estado()) == antes);
}

}  // namespace dorvane
