// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Players that choose a whole turn at once: the Expert, by its learned
// evaluator, and pubeval, the public benchmark opponent.

#include <array>
#include <vector>

#include "computer/Red.h"
#include "game/Turnos.h"

namespace dorvane {

// The Expert: of every end position of the turn, the one that leaves the other
// side the smallest chance to win. One object per player; it allocates only
// while its lists grow over the first turns.
class Experto {
public:
    // How far it looks: with `candidatos` above 1, the best few end positions
    // that lie within `margen` of the best are judged again one roll further
    // (each of the 21 rolls, the other side's best answer to it).
    struct Busqueda {
        int candidatos = 1;
        float margen = 0.0f;
        // Then, with `hondos` above 1, the best few of those that lie within
        // `margenHondo` of the best by that look are judged a roll further
        // still: each of the other side's 21 rolls and its best answer, then
        // each of the 21 rolls after it and the best move.
        int hondos = 1;
        float margenHondo = 0.0f;
        // A candidate's margin there widens by `pesoCambio` times how far the look
        // one roll further moved its distance to the best from the evaluator's:
        // where one roll changed the picture much, a second may change it again.
        float pesoCambio = 0.0f;
        // The widest that margin grows.
        float margenMaximo = 1.0f;
        // Whether races are looked at two rolls further too. In a race the
        // best plays lie close together and the second roll seldom tells them
        // apart by much: the time is better spent where the chips still meet.
        bool hondoEnCarreras = true;
        // With `filtro` above 0, of the other side's answers to a roll in
        // those looks only the `filtro` best by a cheaper first sight
        // (Red::EvaluarAprox) are judged fully.
        int filtro = 0;
    };
    // The look one roll further alone: the six best, when they are within a
    // tenth of the best. Measured with dorvane-match on the same games with the
    // weights before the contact measures, against gnubg's network this won
    // 0.468 and 0.469 (two seeds of 10,000) where the three best within 0.05
    // won 0.460 and 0.461, and four within 0.08 won 0.464; against pubeval
    // 0.704 where the three won 0.695 (20,000 games). The Expert level played
    // so until it looked further at close calls, and the trainer's self-play
    // by the Expert (dorvane-train --by expert) still plays so.
    static constexpr Busqueda kUnaTirada{6, 0.10f, 1, 0.0f, 0.0f, 1.0f, true, 0};
    // As the Expert level and the hint play: that look, and then, while the
    // chips still meet, its six best judged a roll further still when they
    // lie within 0.008 of the best, that margin widened by half of how far the
    // look one roll further moved them, up to 0.02. Such close calls are about
    // a third of the decisions, and each takes mostly 5-40 ms; the median
    // decision stays under 1 ms. Under 0.02, the review (which looks one roll
    // further) never marks the level's own play below good (kDudosa). In
    // both looks, of the other side's answers to a roll only the five best by
    // the first sight are judged fully: with the shipped weights, whose first
    // sight has a network of its own, the best answer is among them in 98.9 %
    // of rolls, and a roll's value is 0.0001 too high on average (a bias
    // nearly alike for every candidate, so seldom a change of choice).
    static constexpr Busqueda kNivel{6, 0.10f, 6, 0.008f, 0.5f, 0.02f, false, 5};

    // The evaluator alone (the trainer plays so).
    explicit Experto(const Red& red) : red_(red) {}
    Experto(const Red& red, Busqueda b) : red_(red), busqueda_(b) {}
    const TurnoCompleto& Elegir(const Posicion& pos, const Dados& dados, int16_t color);
    // The move rule it chooses by, for its own turns and the answers it expects.
    void SetRegla(Regla regla) { regla_ = regla; }
    // The chance that `color`, having just moved to `pos`, wins once the other
    // side has rolled and answered (the look one roll further).
    float UnaTiradaMas(const Posicion& pos, int16_t color);
    // The same, with `color` then rolling and moving once more.
    float DosTiradasMas(const Posicion& pos, int16_t color);
    // Sorts the best `cuantos` (at least one) of (value, turn) pairs, lowest
    // value first, and says how many of them lie within `margen` of the first:
    // the close candidates a look takes, at least one. `v` must not be empty.
    static size_t Cercanos(std::vector<std::pair<float, size_t>>& v, int cuantos, float margen);

private:
    // UnaTiradaMas, keeping the other side's answer to each roll in `tras`.
    float UnaTiradaMas(const Posicion& pos, int16_t color, std::array<Posicion, 21>* tras);
    // The second half of DosTiradasMas: `color`'s chance after the other side's
    // answers `tras`, each judged by the look one roll further from its side.
    float TrasLasRespuestas(const std::array<Posicion, 21>& tras, int16_t color);

    const Red& red_;
    Busqueda busqueda_;
    Regla regla_ = Regla::Libre;
    GeneradorTurnos gen_;
    GeneradorTurnos genRespuesta_;
    std::vector<TurnoCompleto> turnos_;
    std::vector<TurnoCompleto> respuestas_;
    std::vector<std::pair<float, size_t>> orden_;
    std::vector<std::pair<float, size_t>> mirados_;
    Red::Base base_;
    Red::Base raiz_;  // the position to move from, as the other side sees it
    std::vector<std::pair<float, size_t>> vistazo_;  // the answers by the first sight
    std::array<Posicion, 21> tras_;  // the answers the look two rolls further expects
    std::vector<std::array<Posicion, 21>> trasMirados_;  // those of each candidate looked at
    std::vector<size_t> hondos_;  // the candidates looked at two rolls further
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
    void SetRegla(Regla regla) { regla_ = regla; }
    // `carrera`: the position before the move is a race (Carrera).
    static float Puntuar(const Posicion& pos, int16_t color, bool carrera);

private:
    Regla regla_ = Regla::Libre;
    GeneradorTurnos gen_;
    std::vector<TurnoCompleto> turnos_;
};

}  // namespace dorvane
