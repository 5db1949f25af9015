// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Review Game...": a window beside the board where the Expert's judge
// (computer/Revision.h) goes through a whole game, the one on the board or one
// read from a match file, both sides' moves. At the top a summary per side;
// below, one row per turn with the move, the winning chance it lost, its mark
// in words and colour, and the best move. The row chosen shows the position
// before that move on a small board of the window's own, read-only, with the
// move played and the best move as arrows. The game on the main board is never
// touched: the window keeps its own copy of the record it reviews. The turns
// are judged a few at a time from the event loop, so that a long game never
// holds the window (a 100-turn game takes some 80 ms in all).
//
// The window does not block the board. The list has the keys: Up, Down, Home,
// End, Page Up and Page Down step through the moves; Escape closes; F1 asks
// for the help.

#include <QDialog>
#include <QString>
#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "computer/Revision.h"
#include "game/Board.h"
#include "game/Programa.h"
#include "game/Registro.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace dorvane {

class BoardView;
struct ErrorMat;

// The review of one side's moves in a game: the forced ones are not counted.
struct ResumenDeLado {
    size_t juzgadas = 0;  // moves judged
    size_t dudosas = 0, errores = 0, pifias = 0;
    double perdida = 0;  // winning chance lost, all its judged moves together
    // The mean loss per move judged (0 when none was).
    double Media() const { return juzgadas == 0 ? 0 : perdida / static_cast<double>(juzgadas); }
};

// Each side's summary (Lado: 0 white, 1 brown) of a game's judgements, one per
// turn of `registro` in order (Revisor::RevisarJuego).
std::array<ResumenDeLado, 2> Resumir(const Registro& registro, const std::vector<Revision>& juicios);

class HostMudo;

// How long a game is judged at one go before the event loop runs again
// (milliseconds): the review window's and the won game's for the statistics.
inline constexpr int kRebanadaRevisionMs = 12;

class VentanaRevision : public QDialog {
    Q_OBJECT

public:
    // red: the Expert's network, which must outlive the window; actual: the
    // record of the game on the board now; ayuda: what F1 does (none: nothing);
    // textoError: a match file's fault in words.
    VentanaRevision(const Red& red, std::function<Registro()> actual, std::function<void()> ayuda,
                    std::function<QString(const ErrorMat&)> textoError, QWidget* parent = nullptr);
    ~VentanaRevision() override;

    // Reviews `registro` and shows it, its first move chosen: its turns are
    // judged a few at a time from the event loop (Revisando() until done).
    void Revisar(const Registro& registro);
    bool Revisando() const { return pasos_.isActive(); }
    // Reviews the game on the board ("Current Game").
    void RevisarActual();
    // Reads a match file and reviews one of its games: `juego` (0 the first),
    // or, for a file of several, the one the person picks. False, after saying
    // why in a box, when the file cannot be read; the review shown stays.
    bool AbrirArchivo(const QString& ruta, std::optional<size_t> juego = std::nullopt);

    // How much nearer the case's edges the arrows of the move played lie than
    // the best move's (twips): the same steps make two arrows side by side.
    static constexpr qreal kCorrimiento = 170;

    // The mark of a move in words ("Doubtful", "Error", "Blunder", "Forced";
    // empty for a good move).
    static QString TextoMarca(Marca marca);

    const Registro& registro() const { return registro_; }
    const std::vector<Revision>& Juicios() const { return juicios_; }
    // The turn whose position the board shows (none before a review).
    std::optional<size_t> TurnoMostrado() const { return mostrado_; }
    // The small board's view and its own board.
    BoardView& Vista() const { return *vista_; }
    const Board& Tablero() const { return tablero_; }

    QLabel* Resumen = nullptr;   // the summary per side
    QTableWidget* Lista = nullptr;  // one row per turn
    QLabel* Detalle = nullptr;   // the chosen move and the best, in words
    QLabel* Leyenda = nullptr;   // which arrows are which
    QPushButton* BtnActual = nullptr;
    QPushButton* BtnAbrir = nullptr;
    QPushButton* BtnCerrar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Shows the position before turn `turno` with its arrows.
    void Mostrar(size_t turno);
    // The rows with their moves, not yet judged; then each turn's judgement,
    // and the summary (while the review goes on, how far it is).
    void Llenar();
    void LlenarJuicio(size_t turno);
    void LlenarResumen();
    // Judges the next turns for at most kRebanadaRevisionMs.
    void JuzgarUnPoco();

    // The small board's rules need a host; nothing they ask of it is shown.
    std::unique_ptr<HostMudo> host_;
    Programa programa_;
    Board tablero_;
    BoardView* vista_ = nullptr;
    Revisor revisor_;
    std::function<Registro()> actual_;
    std::function<QString(const ErrorMat&)> textoError_;
    Registro registro_;
    std::vector<Revision> juicios_;
    std::optional<size_t> mostrado_;
    QTimer pasos_;                 // the review's next slice
    Posicion antesDelSiguiente_;   // where the next turn to judge begins
};

}  // namespace dorvane
