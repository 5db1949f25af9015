// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Expert's evaluator: a small neural network with one hidden layer that
// gives the probability that the side to move wins a position. Its inputs follow
// the classic temporal-difference backgammon programs: for each point and each
// side, three units for one, two and three or more chips and one for the chips
// beyond three; the chips on the bar and borne off. The side to move comes first,
// each side's points counted along its own way round, so one network plays
// either colour. After both sides' points come, for each side, a few measures
// of contact that no sum of those units can express (`Rasgos`): how likely its
// lone chips are to be hit and how far back a hit sends them, how shut in its
// rearmost chip is, its longest row of made points, and how hard its home
// board is to enter.
//
// Plain C++ on purpose: the inputs are sparse (a position sets few of them), so
// the first layer is a sum of a few weight rows, which the compiler vectorises;
// a matrix library would spend its time multiplying zeros.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "computer/TablaSacar.h"
#include "game/Turnos.h"

namespace dorvane {

class Red {
public:
    static constexpr int kPorLado = 98;
    static constexpr int kRasgos = 5;
    static constexpr int kEntradas = 2 * kPorLado + 2 * kRasgos;
    static constexpr uint32_t kVersion = 2;
    static constexpr uint32_t kVersionVistazo = 3;

    // The inputs a position sets, by rising index: index and value, at most 134.
    struct Entrada {
        int16_t indice;
        float valor;
    };
    using Entradas = std::array<Entrada, 136>;
    static int Codificar(const Posicion& pos, int16_t color, Entradas& out);

    // The contact measures of side `color` in `pos`, each between 0 and 1:
    //   tiros     the share of the other side's 36 rolls that hit one of its
    //             lone chips;
    //   perdida   the pips those hits cost it, over all 36 rolls (the farthest
    //             chip each roll can hit), per 24;
    //   encierro  the share of its own rolls that leave its rearmost chip behind
    //             the other side's farthest made point ahead of it;
    //   barrera   its longest row of made points, per 6 (0 under two, 1 from
    //             six on);
    //   bloqueo   the share of rolls on which a chip on the bar fails to enter
    //             its home board.
    struct Rasgos {
        float tiros = 0, perdida = 0, encierro = 0, barrera = 0, bloqueo = 0;
    };
    static Rasgos Medir(const Posicion& pos, int16_t color);
    // The contact measures' inputs, in input order: the side to move's five
    // (as Rasgos lists them), then the other side's.
    static void ValoresRasgos(const Posicion& pos, int16_t color, std::array<float, 2 * kRasgos>& valores);

    Red() = default;
    Red(const Red& o)
        : ocultas_(o.ocultas_), w_(o.w_), redVistazo_(o.redVistazo_ ? std::make_unique<Red>(*o.redVistazo_) : nullptr),
          tabla_(o.Tabla()) {}
    Red& operator=(const Red& o) {
        if (this == &o) return *this;
        ocultas_ = o.ocultas_;
        w_ = o.w_;
        redVistazo_ = o.redVistazo_ ? std::make_unique<Red>(*o.redVistazo_) : nullptr;
        SetTabla(o.Tabla());
        return *this;
    }
    // Small random weights from a seed.
    Red(int ocultas, uint64_t semilla);

    int Ocultas() const { return ocultas_; }
    // Widens the hidden layer to `ocultas` units: the new ones get small random
    // input weights from the seed and output weights of zero, so the wider
    // network judges every position exactly as before and training goes on
    // from there. Never narrows.
    void Ampliar(int ocultas, uint64_t semilla);
    bool Vacia() const { return ocultas_ == 0; }

    // The probability that `color`, to move in `pos`, wins. A finished game
    // gives exactly 1 or 0; with a bear-off table, a position it covers gets
    // the table's chance.
    float Evaluar(const Posicion& pos, int16_t color) const;
    // The bear-off table Evaluar and EvaluarDesde answer from, kept by the
    // caller for as long as the network is used (nullptr: the network alone,
    // as the trainer learns). It may be set from another thread while the
    // network is in use: a table built there is seen whole, or not at all.
    void SetTabla(const TablaSacar* tabla) { tabla_.store(tabla, std::memory_order_release); }
    const TablaSacar* Tabla() const { return tabla_.load(std::memory_order_acquire); }

    // ---- Many positions near one ---------------------------------------------
    // The first layer's sums for one position: positions a turn away from it
    // differ in a few inputs, and are evaluated from these sums by adding only
    // the rows of the inputs that changed (equal to Evaluar up to rounding).
    // Used by the look one roll further, never by the trainer.
    struct Base {
        Posicion pos;
        int16_t color = 0;
        std::array<float, 2 * kRasgos> rasgos{};  // its contact measures' inputs
        std::vector<float> suma;
        std::vector<float> sumaVistazo;  // the first sight's network's, when it has one
    };
    void Preparar(const Posicion& pos, int16_t color, Base& base) const;
    float EvaluarDesde(const Base& base, const Posicion& pos, int16_t color) const;
    // A cheaper first sight of the same, to pick out the few worth judging
    // fully: the contact measures are taken as the base's, so only the points,
    // the bar and the chips borne off count. Lower is lower, mostly: its order
    // of many positions is nearly that of EvaluarDesde. By the network itself,
    // or by a smaller one of its own when it has one (SetRedVistazo); finished
    // games and the bear-off table answer as in EvaluarDesde either way. The
    // base must come from this network's Preparar.
    float EvaluarAprox(const Base& base, const Posicion& pos, int16_t color) const;
    // Gives the first sight a network of its own: a copy of `red`'s weights
    // (not of its own first sight). Fewer hidden units judge an answer for
    // less; kept in the weights file.
    void SetRedVistazo(const Red& red);
    const Red* RedVistazo() const { return redVistazo_.get(); }

    // ---- Training ---------------------------------------------------------
    // All weights as one vector: first layer (input-major), its biases, the
    // output weights, the output bias.
    std::vector<float>& Pesos() { return w_; }
    const std::vector<float>& Pesos() const { return w_; }
    // Evaluates and writes the gradient of the output with respect to every
    // weight into `grad` (same layout as Pesos()), scaled by `escala`, added.
    float Gradiente(const Posicion& pos, int16_t color, float escala, std::vector<float>& grad) const;

    // ---- The weights file ----------------------------------------------------
    // "DVNN", version, inputs, hidden units, the weights as little-endian floats,
    // then a 64-bit FNV-1a checksum of everything before it. Version 3 is
    // version 2 with the first sight's network after the weights: its hidden
    // units, then its weights (written only for a network that has one). A
    // file of version 1 (the points alone) is read as this network with the
    // contact measures' weights at zero: it judges every position as it did.
    bool Guardar(const std::string& ruta) const;
    // False, with the reason in `error`, for a missing, short, foreign, damaged
    // or inconsistent file; the network is then left empty.
    bool Cargar(const std::string& ruta, std::string& error);
    static uint64_t Checksum(const uint8_t* datos, size_t n);

private:
    size_t Capa1() const { return static_cast<size_t>(kEntradas) * static_cast<size_t>(ocultas_); }
    float Oculta(const Entradas& e, int n, std::vector<float>& h) const;
    float Salida(std::vector<float>& h) const;  // from the first layer's sums
    // From this network's first-layer sums `desde` of `base.pos`.
    float DesdeBase(const Base& base, const std::vector<float>& desde, const Posicion& pos, int16_t color,
                    bool conRasgos) const;
    // This network's first layer's sums for the encoded inputs.
    void Sumar(const Entradas& e, int n, std::vector<float>& suma) const;

    int ocultas_ = 0;
    std::vector<float> w_;
    std::unique_ptr<Red> redVistazo_;  // the first sight's own network, if any
    std::atomic<const TablaSacar*> tabla_{nullptr};
};

// The Expert's weights file, read at the first call and never again: later
// calls give the same network, or the same reason it is unavailable. The first
// call also sets the bear-off table building on a thread of its own (some
// 0.2 s of one core): the network answers bear-offs by itself until the table
// is whole, and from it as soon as it is.
class RedPerezosa {
public:
    explicit RedPerezosa(std::string ruta) : ruta_(std::move(ruta)) {}
    ~RedPerezosa();
    RedPerezosa(const RedPerezosa&) = delete;
    RedPerezosa& operator=(const RedPerezosa&) = delete;
    const Red* Obtener();  // nullptr when the file is missing or damaged
    const std::string& Error() const { return error_; }
    const std::string& Ruta() const { return ruta_; }
    bool Intentado() const { return intentado_; }
    // Waits for the bear-off table, when it is being built.
    void EsperarTabla();

private:
    std::string ruta_;
    std::string error_;
    Red red_;
    bool intentado_ = false;
    std::unique_ptr<TablaSacar> tabla_;
    std::thread construccion_;
};

}  // namespace dorvane
