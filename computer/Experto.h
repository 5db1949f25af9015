#pragma once
// Players that choose a whole turn at once: the Expert, by its learned
// evaluator, and pubeval, the public benchmark opponent.

#include <vector>

#include "computer/Red.h"
#include "computer/Turnos.h"

namespace dorvane {

// The Expert: of every end position of the turn, the one that leaves the other
// side the smallest chance to win. One object per player; it allocates only
// while its lists grow over the first turns.
class Experto {
public:
    explicit Experto(const Red& red) : red_(red) {}
    const TurnoCompleto& Elegir(const Posicion& pos, const Dados& dados, int16_t color);

private:
    const Red& red_;
    GeneradorTurnos gen_;
    std::vector<TurnoCompleto> turnos_;
};

// Pubeval: Gerald Tesauro's linear evaluator, published in 1993 as a benchmark
// opponent for backgammon programs. The score of an end position is a weighted
// sum of 122 inputs (per point: an opposing blot, an own blot, two or more own
// chips, exactly three, and half the chips beyond three; the opponent's chips on
// the bar; the own chips borne off), with one weight table for races and one for
// positions with contact, chosen by the position before the move.
class Pubeval {
public:
    const TurnoCompleto& Elegir(const Posicion& pos, const Dados& dados, int16_t color);
    static float Puntuar(const Posicion& pos, int16_t color, bool carrera);
    // No chip of either side can meet one of the other any more.
    static bool Carrera(const Posicion& pos);

private:
    GeneradorTurnos gen_;
    std::vector<TurnoCompleto> turnos_;
};

}  // namespace dorvane
