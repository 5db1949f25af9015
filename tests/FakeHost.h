// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording stand-in for the window, and a few helpers to build positions.

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/Board.h"
#include "game/Colocar.h"
#include "game/Invariants.h"

namespace dorvane::test {

class FakeHost : public Host {
public:
    // Room for the records made up front: recording a roll allocates nothing
    // while a test counts the allocations of a turn.
    FakeHost() {
        rolls.reserve(4096);
        wins.reserve(64);
    }


    // What happened, in order: "sound bounce.Wav", "beep", "box <title>|<text>|<style>".
    std::vector<std::string> log;
    std::deque<double> randoms;  // scripted draws; a seeded generator after them
    std::deque<int> answers;     // scripted buttons; Ok (or Yes for Yes/No) after them
    // What the window does during a yield: set, the rules wait at every yield
    // until the test runs the loop (Correr), and this runs between two of their
    // steps, as the window's events do. Unset, nothing runs during a yield and
    // the rules go on at once: a whole turn runs inside the call that began it.
    std::function<void()> onYield;
    std::deque<std::function<void()>> pendientes;  // the yields waiting for the loop
    std::function<void()> onBox;  // what happens while a box is up
    std::function<int16_t()> onStartingPlayer;  // the turn the dialog leaves; default: white begins
    std::vector<std::array<int16_t, 3>> rolls;  // side, die 1, die 2 of each complete roll
    std::vector<int16_t> wins;                  // the winner of each game won
    int yields = 0;
    int draws = 0;  // Random() calls: two for every roll
    int startingPlayerShown = 0;
    int helpContext = 0;
    bool soundItemEnabled = true;
    bool beginnerChecked = true;
    bool busy = false;

    void PlaySound(std::string_view file) override { log.push_back("sound " + std::string(file)); }
    void SystemBeep() override { log.push_back("beep"); }
    int MessageBox(std::string_view text, std::string_view title, int style) override {
        log.push_back("box " + std::string(title) + "|" + std::string(text) + "|" + std::to_string(style));
        if (onBox) onBox();
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (style & 7) == Estilo::SiNo ? Boton::Si : Boton::Ok;
    }
    void Ceder(std::function<void()> seguir) override {
        ++yields;
        if (onYield)
            pendientes.push_back(std::move(seguir));
        else
            seguir();
    }
    // The event loop: each waiting yield in turn, onYield first, until none waits.
    void Correr() {
        while (!pendientes.empty()) {
            std::function<void()> seguir = std::move(pendientes.front());
            pendientes.pop_front();
            if (onYield) onYield();
            seguir();
        }
    }
    // Set, the computer's thoughts wait here until the test runs them, as a
    // thread of the window would; unset, each runs at once.
    bool pensarDespues = false;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> pensamientos;
    void Pensar(std::function<void()> trabajo, std::function<void()> hecho) override {
        if (pensarDespues)
            pensamientos.emplace_back(std::move(trabajo), std::move(hecho));
        else
            Host::Pensar(std::move(trabajo), std::move(hecho));
    }
    void ShowStartingPlayer(std::function<void(int16_t)> elegido) override {
        ++startingPlayerShown;
        elegido(onStartingPlayer ? onStartingPlayer() : kCafe);  // kCafe: the roll flips it, white begins
    }
    double Random() override {
        ++draws;
        if (!randoms.empty()) {
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        }
        return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    }
    void DiceRolled(int16_t side, int16_t d1, int16_t d2) override { rolls.push_back({side, d1, d2}); }
    void GameWon(int16_t winner) override { wins.push_back(winner); }
    void SetBusy(bool b) override { busy = b; }
    void SetHelpContext(int context) override { helpContext = context; }
    bool SoundItemEnabled() const override { return soundItemEnabled; }
    bool BeginnerChecked() const override { return beginnerChecked; }

    // The draw that shows face f (1..6) on a fair die.
    static double Face(int f) { return (f - 0.5) / 6.0; }
    void QueueDice(int d1, int d2) {
        randoms.push_back(Face(d1));
        randoms.push_back(Face(d2));
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind("box ", 0) == 0) out.push_back(l.substr(4));
        return out;
    }
    void Seed(unsigned s) { rng_.seed(s); }

private:
    std::mt19937_64 rng_{20261218};
};

// A board as the window sets it up at start-up.
struct Game {
    Programa programa;
    FakeHost host;
    Board board{programa, host};
    Game() {
        board.Cargar_Controles();
        board.Ordenar();
        board.Dimensionar_Tableros();
    }
};

// Changes the position by hand, the way a test sets up its case: `f` edits a
// copy of the board's state, and the board takes the copy as a whole.
template <class F>
void Edit(Board& b, F&& f) {
    Estado e = b.estado();
    f(e);
    b.SetEstado(e);
}

// Puts a position on the board: `points` lists (point, signed count), positive
// for white chips and negative for brown; the chips of a side not placed on a
// point or its bar are taken as borne off. The all-home flags and trays follow
// the position.
inline void Place(Board& b, std::initializer_list<std::pair<int, int>> points, int whiteBar = 0,
                  int brownBar = 0) {
    Disposicion d;
    for (auto [p, n] : points) d.puntos[static_cast<size_t>(p)] = static_cast<int8_t>(n);
    d.barraBlanca = static_cast<int8_t>(whiteBar);
    d.barraCafe = static_cast<int8_t>(brownBar);
    Colocar(b, d);
}

// Gives `side` the turn with dice d1 and d2 shown (0: that die is used up).
inline void Dice(Board& b, int16_t side, int16_t d1, int16_t d2) {
    Edit(b, [&](Estado& e) {
        e.Turno = side;
        e.Valor_Dado1 = d1;
        e.Valor_Dado2 = d2;
        e.Dado[0].Visible = d1 != 0;
        e.Dado[1].Visible = d2 != 0;
        e.Dado[0].Cara = d1;
        e.Dado[1].Cara = d2;
        e.Dobles = d1 != 0 && d1 == d2 ? 2 : 0;
        e.Jugando = true;
    });
}

// The chip on top of a location.
inline Ficha_Ref TopOf(const Board& b, int loc) {
    const bool white = loc < 24 ? b.estado().Puntos[loc].Color == kBlanca : (loc == kBarraBlanca || loc == kFueraBlanca);
    return {white ? Arreglo::Blanca : Arreglo::Cafe, b.estado().LST[loc].Top()};
}

// A person's whole move: press the top chip of `from`, drop it on point `to`.
inline void Drag(Board& b, int from, int to) {
    const Ficha_Ref top = TopOf(b, from);
    auto drag = top.arreglo == Arreglo::Blanca ? b.Blanca_MouseDown(top.Index, 1) : b.Cafe_MouseDown(top.Index, 1);
    ASSERT_TRUE(drag.has_value()) << "press on " << from << " refused";
    b.Triangle_DragDrop(static_cast<int16_t>(to), *drag);
}

// The fields in which two states differ, by name; empty when they are equal.
inline std::string Diferencias(const Estado& a, const Estado& b) {
    std::string d;
    auto campo = [&](const char* nombre, bool igual) {
        if (!igual) d += std::string(d.empty() ? "" : ", ") + nombre;
    };
    campo("LST", a.LST == b.LST);
    campo("Puntos", a.Puntos == b.Puntos);
    campo("Turno", a.Turno == b.Turno);
    campo("Origen", a.Origen == b.Origen);
    campo("Jugando", a.Jugando == b.Jugando);
    campo("Valor_Dado1", a.Valor_Dado1 == b.Valor_Dado1);
    campo("Valor_Dado2", a.Valor_Dado2 == b.Valor_Dado2);
    campo("Dobles", a.Dobles == b.Dobles);
    campo("Cafes_En_Casa", a.Cafes_En_Casa == b.Cafes_En_Casa);
    campo("Blancas_En_Casa", a.Blancas_En_Casa == b.Blancas_En_Casa);
    campo("Bandeja_Cafe", a.Bandeja_Cafe == b.Bandeja_Cafe);
    campo("Bandeja_Blanca", a.Bandeja_Blanca == b.Bandeja_Blanca);
    campo("Tablero", a.Tablero == b.Tablero);
    campo("Triangle", a.Triangle == b.Triangle);
    campo("Blanca", a.Blanca == b.Blanca);
    campo("Cafe", a.Cafe == b.Cafe);
    campo("Adios", a.Adios == b.Adios);
    campo("Dado", a.Dado == b.Dado);
    campo("Frente", a.Frente == b.Frente);
    // A field this list does not name still makes the states unequal.
    if (d.empty() && !(a == b)) d = "a field not listed here";
    return d;
}

// The signed chip count of a location: positive for white.
inline int Count(const Board& b, int loc) {
    const int n = b.estado().LST[loc].Count();
    if (loc == kBarraBlanca || loc == kFueraBlanca) return n;
    if (loc == kBarraCafe || loc == kFueraCafe) return -n;
    return b.estado().Puntos[loc].Color * n;
}

}  // namespace dorvane::test
