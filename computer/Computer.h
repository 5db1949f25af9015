// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer opponent: it plays the brown chips, one chip per step, through the
// same Mover, Adios_DragDrop and Pass command a person uses.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "computer/Experto.h"
#include "game/Board.h"

namespace dorvane {

// The candidate moves of one pass of the search, as four-character keys (the
// score, then the source point in two digits: "2107"), kept in ascending text
// order so the last key is the best move. Fixed capacity: a search never
// allocates.
class ListaOrdenada {
public:
    static constexpr int kCapacidad = 24;  // one key per point at most

    void AddItem(int16_t puntaje, int16_t punto);
    void Clear() { n_ = 0; }
    int ListCount() const { return n_; }
    bool Empty() const { return n_ == 0; }
    std::string_view List(int i) const { return {keys_[i].data(), 4}; }
    // The source point of the greatest key, read back from its last two digits.
    int16_t PuntoMayor() const;

private:
    std::array<std::array<char, 4>, kCapacidad> keys_{};
    int n_ = 0;
};

// What a step of the computer did, for whoever watches the game.
struct Jugada {
    enum class Tipo : uint8_t {
        Ninguna,  // the step was cut short: the game is gone
        Entrar,   // from the bar onto point `hasta`
        Mover,    // from point `desde` to point `hasta`
        Sacar,    // bears the chip on point `desde` off
        Pasar,    // the Pass command
        Forzar,   // nothing could be played or passed: the turn was handed over
    };
    Tipo tipo = Tipo::Ninguna;
    int16_t desde = -1;
    int16_t hasta = -1;
};

// Sees every step the computer takes; the self-play harness traces with it.
class ComputerWatcher {
public:
    virtual ~ComputerWatcher() = default;
    // After the pause, before the chip moves; the dice as the step ordered them.
    virtual void AntesDelPaso(int16_t LDado1, int16_t Ldado2) = 0;
    // After the step, with everything it set off (a roll for white included).
    virtual void DespuesDelPaso(const Jugada& jugada) = 0;
};

class Computer : public ComputerTurn {
public:
    explicit Computer(Board& board);
    Computer(const Computer&) = delete;
    Computer& operator=(const Computer&) = delete;

    void SetWatcher(ComputerWatcher* watcher) { watcher_ = watcher; }
    // The Expert's evaluator, once it is loaded; level 3 plays as Advanced
    // without one. The network must outlive the computer.
    void SetRed(const Red* red);
    bool ExpertoDisponible() const { return experto_ != nullptr; }

    // Its procedures keep their frames with the board's.
    Reserva& Memoria() { return board_.Memoria(); }

    // Brown's whole turn: one step after another while it is brown's turn.
    Tarea Tirar_Computer() override;
    // One step: order the dice, pause, then enter, bear off or move one chip, or
    // pass.
    Tarea Paso();

    // The pause before every brown move: 3 x Velocidad yields.
    Tarea Pausa();

    // ---- The step procedures: the larger die first, the smaller second (0 when
    // used). The search may exchange the two in the caller's variables.
    void Meter_Ficha(int16_t& LDado1, int16_t& Ldado2);
    void Sacar(int16_t& LDado1, int16_t& Ldado2);
    void Buscar_Tiro(int16_t& LDado1, int16_t& Ldado2);

    // The first point from Ini to Fin (both included, walking either way) that
    // holds brown chips, or 30 when there is none.
    uint8_t Buscar_Cafes(int16_t Ini, int16_t Fin) const;
    // One pass of the Advanced search with die d: every playable move of that die
    // is scored and its key added to Lista.
    void Pasada(int16_t d);

    // The candidates of the current Advanced pass; empty outside a search.
    ListaOrdenada Lista;
    // What the last step did.
    const Jugada& Ultima() const { return ultima_; }

private:
    bool SigueElTurno() const;
    bool Abierto(int16_t punto) const;  // not blocked for brown
    // Whether the move rule in force lets brown play the step now (always, unless
    // Programa::Estandar is on).
    bool Permite(int16_t desde, int16_t hasta);
    // Under the standard rule: the first step the rule allows, when the level's
    // own choice left none; false when no step is allowed at all.
    bool PasoPermitido();
    void Entrar(int16_t punto);
    void SacarDe(int16_t punto);
    void MoverDe(int16_t punto, int16_t d);
    void Pasar();
    void Buscar_Principiante(int16_t LDado1, int16_t Ldado2);
    void Buscar_Avanzado(int16_t& LDado1, int16_t& Ldado2);
    // Expert: the whole turn is chosen at its first step, then played one step
    // at a time; the plan is chosen again if the board is not where it expects.
    Tarea Paso_Experto();

    GeneradorTurnos gen_;  // the standard rule's judgement
    const Red* red_ = nullptr;
    std::shared_ptr<Experto> experto_;  // shared with the thought that uses it
    TurnoCompleto plan_;
    int planPaso_ = 0;
    bool planValido_ = false;
    Posicion esperado_;

    Board& board_;
    const Estado& estado_;  // the board's state, read between the board's procedures
    Programa& p_;
    ComputerWatcher* watcher_ = nullptr;
    Jugada ultima_;
};

}  // namespace dorvane
