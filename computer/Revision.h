// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review of a move: how much winning chance the move played lost against
// the best move of the same roll, as the Expert judges it — its network with
// the look one roll further that the Expert level plays with.
//
// The judge lists every play of the roll under the rule, values each by the
// network, and takes the close candidates (kMirada) together with the move
// played; those are valued again one roll further, and the best of them is the
// best move. The loss is the best move's chance less the move played's, both
// valued the same way, so it is never below zero. (When no other play lies
// within the margin of the network's best, the Expert plays that best without
// looking further; it is valued one roll further all the same, so that every
// play of a roll is valued alike.) The judge looks no further than one roll:
// at a close call, where the Expert level looks two rolls further, the
// Expert's own choice may lose a little here, under the cap of that call's
// margin (Experto::kNivel), never enough to be marked below good.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "computer/Experto.h"
#include "computer/Red.h"
#include "game/Registro.h"
#include "game/Turnos.h"

namespace dorvane {

// The candidates the judge looks one roll further at: the three best within
// 0.05 of the network's best. Fewer than the Expert level looks at
// (Experto::kNivel), so that a move's review stays within a few milliseconds:
// the Tutor judges each of the person's turns before the computer replies.
// They are among the Expert's own candidates, so the best of the Expert's
// look one roll further is the best of this one too.
inline constexpr Experto::Busqueda kMirada{3, 0.05f, 1, 0.0f};

// How a move is judged by its loss.
enum class Marca : uint8_t {
    Forzada,  // one legal play only (or none): not judged, not counted
    Buena,    // lost under kDudosa
    Dudosa,   // doubtful: lost kDudosa or more
    Error,    // lost kError or more
    Pifia,    // blunder: lost kPifia or more
};
inline constexpr float kDudosa = 0.02f;
inline constexpr float kError = 0.04f;
inline constexpr float kPifia = 0.08f;
// The Expert level's own play is never marked below good: at a close call it
// may take a play the judge values lower, but by less than the level's cap.
static_assert(Experto::kNivel.margenMaximo <= kDudosa);

// The mark of a judged move by its loss (never Forzada).
Marca MarcaDe(float perdida);

// The judgement of one move.
struct Revision {
    Marca marca = Marca::Forzada;
    float perdida = 0;   // winning chance lost, 0..1
    float valorJugada = 0;  // the mover's winning chance after the move played
    float valorMejor = 0;   // the same after the best move (valued alike)
    TurnoCompleto mejorTurno;  // the best move (its steps and end)
    size_t opciones = 0; // distinct legal plays of the roll
};

// One object per thread; after the first moves it allocates nothing.
class Revisor {
public:
    explicit Revisor(const Red& red) : red_(red), experto_(red, kMirada) {}

    // `color` rolled `dados` in `antes` and moved to `despues` under `regla`.
    // A position the roll cannot reach is judged all the same, as an end valued
    // by the network (a game read from a file is checked before).
    Revision Revisar(const Posicion& antes, const Dados& dados, int16_t color, Regla regla, const Posicion& despues);

    // Every turn of a recorded game, in order, under the record's rule.
    std::vector<Revision> RevisarJuego(const Registro& registro);
    // One turn of a record, played from `pos` under `regla`; `pos` becomes the
    // position the turn leaves, where the next one begins. A long game is
    // judged this way a few turns at a time.
    Revision RevisarTurno(const TurnoJugado& turno, Regla regla, Posicion& pos);

private:
    const Red& red_;
    Experto experto_;
    GeneradorTurnos gen_;
    std::vector<TurnoCompleto> turnos_;
    std::vector<std::pair<float, size_t>> orden_;  // (the other side's chance, play), best for the mover first
    std::vector<std::pair<float, size_t>> cerca_;  // (chance one roll further, play), SIZE_MAX the move played
};

}  // namespace dorvane
