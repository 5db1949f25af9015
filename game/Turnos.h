// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole turns: every distinct position a side can reach with the dice it shows,
// each with the chip steps that reach it, by the rules exactly as the board
// applies them (Mover for a move or an entry, the tray for a bear-off, the Pass
// command only when no step is left).
//
// It works on a compact copy of the board's state, so the computer can look at
// hundreds of positions without touching the board the window shows.

#include <array>
#include <cstdint>
#include <vector>

#include "game/Board.h"

namespace dorvane {

// Where the chips stand. Points hold a signed count: positive for white chips,
// negative for brown. Bars and trays are indexed by side: 0 white, 1 brown.
struct Posicion {
    std::array<int8_t, 24> puntos{};
    std::array<int8_t, 2> barra{};
    std::array<int8_t, 2> fuera{};

    friend bool operator==(const Posicion&, const Posicion&) = default;
    uint64_t Hash() const;
    // The position at the start of a game.
    static Posicion Inicial();
    // The chips as the board's state holds them.
    static Posicion De(const Estado& e);
};

inline int Lado(int16_t color) { return color == kBlanca ? 0 : 1; }
// A race: no chip of either side can meet one of the other any more.
bool Carrera(const Posicion& pos);

// The dice as the board keeps them: each die's value and whether it is still
// shown, and for doubles how many more times the first die may be used before
// it is hidden (a double is four steps: die 1 three times, then die 2).
struct Dados {
    int16_t v1 = 0, v2 = 0;
    bool vis1 = false, vis2 = false;
    uint8_t dobles = 0;

    friend bool operator==(const Dados&, const Dados&) = default;
    static Dados Tirada(int a, int b);
    static Dados De(const Estado& e);
    bool Agotados() const { return !vis1 && !vis2; }
    // Uses die 1 or 2 as the board does.
    void Usar(int dado);
};

// One chip step, in the board's own terms: `desde` is the point left, or the
// bar origin (kOrigenBarraBlanca, kOrigenBarraCafe); `hasta` the point reached,
// or the side's tray (kFueraBlanca, kFueraCafe).
struct PasoTurno {
    int8_t desde = 0;
    int8_t hasta = 0;
    friend bool operator==(const PasoTurno&, const PasoTurno&) = default;
};

struct TurnoCompleto {
    Posicion final;
    std::array<PasoTurno, 4> pasos{};
    int n = 0;  // steps; 0 when nothing can be played (the turn is passed)
};

// The rule a side chooses its steps by.
enum class Regla : uint8_t {
    // As the board has always judged: each step on its own, by any shown die
    // that fits; a side may stop where no step is left, used dice or not.
    Libre,
    // The standard rule of the game: both dice when both can be played, else
    // the larger one when either can; with doubles, as many steps as can be.
    Estandar,
};

// Which die (1 or 2) a step would use, or 0 when the board refuses it.
int DadoDelPaso(const Posicion& pos, const Dados& dados, int16_t color, PasoTurno paso);
// Applies an accepted step: the chip moves, a lone opposing chip is hit, the die is used.
void AplicarPaso(Posicion& pos, Dados& dados, int16_t color, PasoTurno paso);
// Every step the board would accept now; returns how many were written (at most 30).
int PasosPosibles(const Posicion& pos, const Dados& dados, int16_t color, std::array<PasoTurno, 30>& out);

// Lists every distinct end position of the turn. Reuse one object: after the
// first turns it allocates nothing.
class GeneradorTurnos {
public:
    GeneradorTurnos();
    // Fills `turnos` (cleared first). Always at least one entry: with no step
    // possible, the unchanged position with no steps. Under the standard rule
    // only the turns it allows are listed, each with a longest way to it.
    void Generar(const Posicion& pos, const Dados& dados, int16_t color, std::vector<TurnoCompleto>& turnos,
                 Regla regla = Regla::Libre);
    // Whether `paso` may be played now under `regla`: the board accepts it and,
    // under the standard rule, it begins a turn that rule allows.
    bool Permitido(const Posicion& pos, const Dados& dados, int16_t color, PasoTurno paso, Regla regla);

private:
    // Every end position, each with the first way found to it, or with the
    // longest when `masLargo`.
    void Recorrer(const Posicion& pos, const Dados& dados, int16_t color, std::vector<TurnoCompleto>& turnos,
                  bool masLargo);
    void Explorar(const Posicion& pos, const Dados& dados, TurnoCompleto& camino, std::vector<TurnoCompleto>& turnos);
    bool Visitar(uint64_t clave);   // false when already explored
    bool Insertar(uint64_t clave);
    // Lists `camino` as a turn unless its end position is listed already; under
    // the standard rule a longer way to a listed end replaces the shorter.
    void Final(const Posicion& pos, const TurnoCompleto& camino, std::vector<TurnoCompleto>& turnos);
    // Keeps the turns the standard rule allows.
    void Filtrar(const Posicion& pos, const Dados& dados, std::vector<TurnoCompleto>& turnos) const;

    int16_t color_ = kBlanca;
    bool masLargo_ = false;  // a longer way to a listed end replaces it
    std::vector<TurnoCompleto> propios_;  // Permitido's own list
    std::vector<uint64_t> vistos_;  // (position, dice) already explored, by a 64-bit key
    size_t nVistos_ = 0;
    std::vector<int32_t> finales_;  // end positions listed: index into the turns, -1 free
    std::vector<uint32_t> usadosV_, usadosF_;  // the slots filled since the last clearing
};

}  // namespace dorvane
