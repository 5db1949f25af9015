// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player who cannot see the board is told as the game goes on, and what
// the board shows for a moment about what just happened: the side to move and
// its dice, the computer's turn step by step, a chip that was hit, the winner.
//
// The narrator looks at the board after every call into the rules (the window
// asks it each time it draws) and works out what changed since its last look:
// it never needs the rules to tell it. The computer's turn is known from where
// the chips stood when its dice were rolled and where they stand when the next
// turn begins: the steps are found again by the rules' own step generator.

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <vector>

#include "game/Board.h"
#include "game/Turnos.h"

namespace dorvane {

// A step's places as a player names them: from the mover's side, the points 1
// to 24 (its home points 1 to 6), "bar" and "off", with "*" after a step that
// hits: "13/7 8/7*". The one place the game writes a move in this notation.
QString JugadaEnNotacion(int16_t color, const Posicion& antes, const std::vector<PasoTurno>& pasos);
// "Brown played 13/7 8/7*".
QString AnunciarJugada(int16_t color, const Posicion& antes, const std::vector<PasoTurno>& pasos);
// A point as the player at the bottom of the board (white) counts it: point 1
// is white's last before its tray (the stack numbered 23), point 24 is the
// stack numbered 0.
inline int NumeroDePunto(int punto) { return 24 - punto; }

// A chip hit: on which point (the board's number), whose chip, in which turn.
struct Golpe {
    int punto = 0;
    int16_t victima = 0;
    uint32_t vuelta = 0;
    friend bool operator==(const Golpe&, const Golpe&) = default;
};

class Narrador {
    Q_DECLARE_TR_FUNCTIONS(Narrador)

public:
    explicit Narrador(const Board& board) : board_(board) {}

    struct Novedades {
        std::vector<QString> anuncios;  // in the order they happened
        // The computer's turn, just ended: its steps from where it began.
        std::optional<std::vector<PasoTurno>> jugada;
        Posicion antes;  // where the chips stood when that turn began
    };
    // What changed since the last look.
    Novedades Observar();
    // The hits to show now: each stays until the side that hit is to move again
    // in a later turn, or a new game begins.
    const std::vector<Golpe>& Golpes() const { return golpes_; }

private:
    struct Vuelta {
        uint32_t numero = 0;
        uint32_t generacion = 0;
        int16_t lado = 0;
        bool computadora = false;
        bool anunciada = false;  // the side to move and its dice were told
        bool cerrada = false;    // the computer's steps were told
        int16_t v1 = 0, v2 = 0;
        Posicion inicio;
    };
    void CerrarVuelta(const Posicion& ahora, Novedades& n);

    const Board& board_;
    bool visto_ = false;
    Posicion previa_;
    Vuelta vuelta_;
    uint32_t ganadorDe_ = 0;  // the game whose winner was told, plus one
    std::vector<Golpe> golpes_;
};

}  // namespace dorvane
