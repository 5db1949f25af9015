// SPDX-License-Identifier: GPL-3.0-or-later
// Whole turns: the generator against the board itself. The board is driven as a
// person drives it (press a chip, drop it on a point or a tray, ask to pass), and
// every position it lets a turn end in must be one the generator lists, and every
// listed step sequence must be accepted by the board step by step.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/Colocar.h"
#include "bench/SelfPlay.h"
#include "game/Turnos.h"
#include "tests/FakeHost.h"

namespace dorvane::test {
namespace {

std::string Texto(const Posicion& p) {
    std::string s;
    for (int i = 0; i < 24; ++i) s += std::to_string(p.puntos[i]) + (i == 23 ? "" : ",");
    s += " bar " + std::to_string(p.barra[0]) + "/" + std::to_string(p.barra[1]);
    s += " off " + std::to_string(p.fuera[0]) + "/" + std::to_string(p.fuera[1]);
    return s;
}

using Clave = std::pair<std::array<int8_t, 28>, std::array<int16_t, 5>>;

std::array<int8_t, 28> Bytes(const Posicion& p) {
    std::array<int8_t, 28> b{};
    std::copy(p.puntos.begin(), p.puntos.end(), b.begin());
    b[24] = p.barra[0];
    b[25] = p.barra[1];
    b[26] = p.fuera[0];
    b[27] = p.fuera[1];
    return b;
}

// A board holding `pos` with `side` to play the dice `d`, in a game of two players.
void Poner(Game& g, const Posicion& pos, int16_t side, const Dados& d) {
    Colocar(g.board, pos, side, d);
    g.programa.Nivel = 0;
}

// Every position the board lets the turn end in, found by trying every press
// and drop a person could make, from each position the turn can pass through.
struct Motor {
    Game g;  // one board, set back to the node's state before every try
    std::set<std::array<int8_t, 28>> finales;
    std::set<Clave> vistos;
    int16_t side = kBlanca;
    std::string fallo;

    void Explorar(const Posicion& pos, const Dados& d) {
        Clave c{Bytes(pos), {d.v1, d.v2, d.vis1, d.vis2, d.dobles}};
        if (!vistos.insert(c).second) return;
        bool alguno = false;
        const bool blanca = side == kBlanca;
        const int barra = blanca ? kBarraBlanca : kBarraCafe;
        std::vector<int> origenes;
        if (pos.barra[Lado(side)] > 0)
            origenes.push_back(barra);
        else
            for (int i = 0; i < 24; ++i)
                if (pos.puntos[i] * side > 0) origenes.push_back(i);
        Poner(g, pos, side, d);
        const Estado nodo = g.board.estado();
        Board& b = g.board;
        for (int o : origenes) {
            for (int destino = 0; destino <= 24; ++destino) {  // 24: the side's tray
                b.SetEstado(nodo);
                const int16_t chip = b.estado().LST[o].Top();
                auto ref = blanca ? b.Blanca_MouseDown(chip, 1) : b.Cafe_MouseDown(chip, 1);
                if (!ref) {
                    fallo = "press refused at " + std::to_string(o) + " in " + Texto(pos);
                    return;
                }
                if (destino == 24)
                    b.Adios_DragDrop(blanca ? 1 : 0, *ref);
                else
                    b.Triangle_DragDrop(static_cast<int16_t>(destino), *ref);
                const Posicion despues = Posicion::De(b.estado());
                if (despues == pos) continue;
                alguno = true;
                const std::string err = CheckInvariants(b);
                if (!err.empty()) fallo = err;
                if (b.estado().Turno != side || !b.estado().Jugando)
                    finales.insert(Bytes(despues));  // the last die, or the game, is over
                else
                    Explorar(despues, Dados::De(b.estado()));
            }
        }
        if (!alguno) {
            // Nothing moves: the Pass command must hand the turn over.
            b.SetEstado(nodo);
            b.mnuPasar_Click();
            if (b.estado().Turno == side) fallo = "pass refused in " + Texto(pos);
            finales.insert(Bytes(pos));
        }
    }
};

// Plays a listed turn through the board as the computer plays its steps, checking
// that each step uses a die and that the turn ends where the list says.
std::string Reproducir(const Posicion& pos, int16_t side, const Dados& d, const TurnoCompleto& t) {
    Game g;
    Poner(g, pos, side, d);
    Board& b = g.board;
    for (int k = 0; k < t.n; ++k) {
        const PasoTurno p = t.pasos[static_cast<size_t>(k)];
        if (g.board.estado().Turno != side || !b.estado().Jugando) return "turn over before step " + std::to_string(k);
        const Dados antes = Dados::De(b.estado());
        const int origen = p.desde == kOrigenBarraBlanca ? kBarraBlanca : p.desde;
        b.Levantar(p.desde);
        const int16_t chip = b.estado().LST[origen].Top();
        if (p.hasta == kFueraBlanca || p.hasta == kFueraCafe)
            b.Adios_DragDrop(side == kBlanca ? 1 : 0, Ficha_Ref{side == kBlanca ? Arreglo::Blanca : Arreglo::Cafe, chip});
        else
            b.Mover(side, chip, p.hasta);
        if (g.board.estado().Turno == side && b.estado().Jugando && Dados::De(b.estado()) == antes)
            return "step " + std::to_string(k) + " refused";
    }
    if (!(Posicion::De(b.estado()) == t.final)) return "ends in " + Texto(Posicion::De(b.estado())) + " not " + Texto(t.final);
    if (g.board.estado().Turno == side && b.estado().Jugando) {
        b.mnuPasar_Click();
        if (g.board.estado().Turno == side) return "pass refused at the end";
    }
    return {};
}

// Compares the generator with the board on one position; returns the number of
// distinct end positions, or -1 after reporting the difference.
int Comparar(const Posicion& pos, int16_t side, const Dados& d) {
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    gen.Generar(pos, d, side, turnos);
    std::set<std::array<int8_t, 28>> listados;
    for (const auto& t : turnos) {
        EXPECT_TRUE(listados.insert(Bytes(t.final)).second) << "listed twice: " << Texto(t.final);
        const std::string err = Reproducir(pos, side, d, t);
        EXPECT_EQ(err, "") << "from " << Texto(pos) << " side " << side << " dice " << d.v1 << "," << d.v2;
        if (!err.empty()) return -1;
    }
    Motor m;
    m.side = side;
    m.Explorar(pos, d);
    EXPECT_EQ(m.fallo, "");
    EXPECT_EQ(listados, m.finales) << "from " << Texto(pos) << " side " << side << " dice " << d.v1 << "," << d.v2
                                   << " (dobles " << int(d.dobles) << ")";
    return listados == m.finales ? static_cast<int>(turnos.size()) : -1;
}

// Known counts of distinct end positions: the board's own enumeration must find
// the same number as the generator, and both must stay what they were.
TEST(Turnos, PerftTable) {
    const Posicion inicial = Posicion::Inicial();
    {
        Game g;
        EXPECT_EQ(Texto(Posicion::De(g.board.estado())), Texto(inicial)) << "the board's own starting position";
    }
    const Posicion cerrado = Desde({{18, 2}, {19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {5, -5}, {12, -5}, {7, -4}}, 3, 1);
    const Posicion casa = Desde({{18, 3}, {20, 2}, {22, 1}, {23, 4}, {3, -2}, {1, -3}});
    const Posicion golpe = Desde({{0, 2}, {11, 4}, {16, 3}, {18, 5}, {23, -1}, {21, -1}, {12, -5}, {7, -3}, {5, -5}}, 1, 0);
    const Posicion ultima = Desde({{23, 1}, {0, -15}});
    struct Caso {
        const char* nombre;
        Posicion pos;
        int16_t side;
        int a, b;
        int esperado;
    };
    const Caso casos[] = {
        {"opening 3-1 white", inicial, kBlanca, 3, 1, 16},
        {"opening 6-5 white", inicial, kBlanca, 6, 5, 7},
        {"opening 2-1 brown", inicial, kCafe, 2, 1, 15},
        {"opening 4-4 white", inicial, kBlanca, 4, 4, 52},
        {"opening 6-6 brown", inicial, kCafe, 6, 6, 11},
        {"closed board, brown on the bar", cerrado, kCafe, 6, 3, 1},
        {"three white on the bar", cerrado, kBlanca, 5, 5, 2},
        {"bear-off with a higher die", casa, kBlanca, 6, 2, 3},
        {"bear-off doubles", casa, kCafe, 5, 5, 1},
        {"entering with a hit", golpe, kBlanca, 2, 4, 8},
        {"the last chip", ultima, kBlanca, 6, 5, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Comparar(c.pos, c.side, Dados::Tirada(c.a, c.b)), c.esperado);
    }
}

// Positions from games the generator plays against itself, at random: at each
// turn's start and after its first step, with both sides and every kind of roll.
TEST(Turnos, AgreesWithTheBoardOverSelfPlayPositions) {
    selfplay::Azar azar(20261218);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    int comparadas = 0;
    for (int partida = 0; partida < 30; ++partida) {
        Posicion pos = Posicion::Inicial();
        int16_t side = partida % 2 == 0 ? kBlanca : kCafe;
        for (int turno = 0; turno < 400 && pos.fuera[0] < 15 && pos.fuera[1] < 15; ++turno) {
            Dados d = Dados::Tirada(1 + azar.Entero(6), 1 + azar.Entero(6));
            if (turno % 3 == 0) {
                ASSERT_GE(Comparar(pos, side, d), 1);
                ++comparadas;
            }
            gen.Generar(pos, d, side, turnos);
            const TurnoCompleto& t = turnos[static_cast<size_t>(azar.Entero(static_cast<int>(turnos.size())))];
            if (turno % 3 == 1 && t.n >= 2) {
                // Half a turn: the dice as the board leaves them after one step.
                Posicion mitad = pos;
                AplicarPaso(mitad, d, side, t.pasos[0]);
                ASSERT_GE(Comparar(mitad, side, d), 1);
                ++comparadas;
            }
            pos = t.final;
            side = static_cast<int16_t>(-side);
        }
        EXPECT_TRUE(pos.fuera[0] == 15 || pos.fuera[1] == 15) << "game " << partida << " did not end";
    }
    EXPECT_GT(comparadas, 1000);
}


// The standard rule, judged the slow way: every sequence of steps the board
// accepts, without merging any, then the longest ones, and of single steps the
// larger die's when it has one.
struct Sucesion {
    Posicion final;
    std::vector<PasoTurno> pasos;
    std::vector<int> valores;  // the die value each step used
};

void TodasLasSucesiones(const Posicion& pos, const Dados& d, int16_t side, Sucesion& s, std::vector<Sucesion>& out) {
    std::array<PasoTurno, 30> pasos;
    const int n = pos.fuera[Lado(side)] == 15 ? 0 : PasosPosibles(pos, d, side, pasos);
    if (n == 0) {
        s.final = pos;
        out.push_back(s);
        return;
    }
    for (int k = 0; k < n; ++k) {
        Posicion p = pos;
        Dados q = d;
        const int dado = DadoDelPaso(pos, d, side, pasos[k]);
        AplicarPaso(p, q, side, pasos[k]);
        s.pasos.push_back(pasos[k]);
        s.valores.push_back(dado == 1 ? d.v1 : d.v2);
        TodasLasSucesiones(p, q, side, s, out);
        s.pasos.pop_back();
        s.valores.pop_back();
    }
}

std::vector<Sucesion> Estandar(const Posicion& pos, const Dados& d, int16_t side) {
    std::vector<Sucesion> todas;
    Sucesion s;
    TodasLasSucesiones(pos, d, side, s, todas);
    size_t maximo = 0;
    for (const auto& x : todas) maximo = std::max(maximo, x.pasos.size());
    std::erase_if(todas, [&](const Sucesion& x) { return x.pasos.size() < maximo; });
    if (maximo == 1 && d.vis1 && d.vis2 && d.v1 != d.v2) {
        const int mayor = std::max(d.v1, d.v2);
        if (std::any_of(todas.begin(), todas.end(), [&](const Sucesion& x) { return x.valores[0] == mayor; }))
            std::erase_if(todas, [&](const Sucesion& x) { return x.valores[0] != mayor; });
    }
    return todas;
}

// The generator's standard turns and its step judgement against the slow way;
// returns how many positions differ between the two rules.
int CompararEstandar(GeneradorTurnos& gen, const Posicion& pos, int16_t side, const Dados& d) {
    const std::vector<Sucesion> lentas = Estandar(pos, d, side);
    std::set<std::array<int8_t, 28>> esperados;
    for (const auto& x : lentas) esperados.insert(Bytes(x.final));
    // A play is the position it ends in: any way to an allowed end may be taken.
    std::vector<Sucesion> todas;
    Sucesion s;
    TodasLasSucesiones(pos, d, side, s, todas);
    std::set<std::pair<int, int>> primeros;
    for (const auto& x : todas)
        if (!x.pasos.empty() && esperados.count(Bytes(x.final)) > 0) primeros.insert({x.pasos[0].desde, x.pasos[0].hasta});
    std::vector<TurnoCompleto> turnos;
    gen.Generar(pos, d, side, turnos, Regla::Estandar);
    std::set<std::array<int8_t, 28>> listados;
    for (const auto& t : turnos) {
        listados.insert(Bytes(t.final));
        // The steps given reach the end by the rule too.
        EXPECT_EQ(static_cast<size_t>(t.n), lentas.front().pasos.size()) << Texto(pos);
        Posicion p = pos;
        Dados q = d;
        for (int k = 0; k < t.n; ++k) AplicarPaso(p, q, side, t.pasos[static_cast<size_t>(k)]);
        EXPECT_EQ(Texto(p), Texto(t.final));
    }
    EXPECT_EQ(listados, esperados) << "from " << Texto(pos) << " side " << side << " dice " << d.v1 << "," << d.v2;
    std::array<PasoTurno, 30> pasos;
    const int n = PasosPosibles(pos, d, side, pasos);
    for (int k = 0; k < n; ++k) {
        const bool esperado = primeros.count({pasos[k].desde, pasos[k].hasta}) > 0;
        EXPECT_EQ(gen.Permitido(pos, d, side, pasos[k], Regla::Estandar), esperado)
            << "step " << int(pasos[k].desde) << "/" << int(pasos[k].hasta) << " from " << Texto(pos) << " dice "
            << d.v1 << "," << d.v2;
        EXPECT_TRUE(gen.Permitido(pos, d, side, pasos[k], Regla::Libre));
    }
    std::vector<TurnoCompleto> libres;
    gen.Generar(pos, d, side, libres);
    return libres.size() != turnos.size() ? 1 : 0;
}

TEST(Turnos, StandardRuleTable) {
    // White 6-5: the chip on 17 can play the 5 to 22 but then nothing plays the
    // 6; the 6 first (17 to 23) lets the 5 follow from 12 only: both dice.
    const Posicion ambos = Desde({{12, 1}, {17, 1}, {23, 13}, {18, -2}, {16, -2}, {10, -2}, {6, -2}});
    // Only one die can be played, either one: the larger is the one.
    const Posicion mayor = Desde({{10, 1}, {23, 14}, {13, -2}, {1, -13}});
    // Doubles: three of the four steps are all that can be played.
    const Posicion dobles = Desde({{0, 1}, {21, 14}, {12, -2}, {1, -13}});
    // A bear-off by the larger die ends where two steps end too.
    const Posicion sacar = Desde({{19, 1}, {0, -15}});
    struct Caso {
        const char* nombre;
        Posicion pos;
        int16_t side;
        int a, b;
        int turnos;  // under the standard rule
    };
    const Caso casos[] = {
        {"both dice when both can be played", ambos, kBlanca, 6, 5, 1},
        {"the larger die when only one can be", mayor, kBlanca, 1, 2, 1},
        {"doubles: as many as can be", dobles, kBlanca, 3, 3, 1},
        {"the last chip: off by the 6, or by 2 and then 6", sacar, kBlanca, 6, 2, 1},
        {"opening 3-1", Posicion::Inicial(), kBlanca, 3, 1, 16},
    };
    GeneradorTurnos gen;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CompararEstandar(gen, c.pos, c.side, Dados::Tirada(c.a, c.b));
        std::vector<TurnoCompleto> turnos;
        if (c.pos == sacar) {
            // Both ways are the same play: all fifteen chips off.
            EXPECT_TRUE(gen.Permitido(c.pos, Dados::Tirada(6, 2), kBlanca, {19, kFueraBlanca}, Regla::Estandar));
            EXPECT_TRUE(gen.Permitido(c.pos, Dados::Tirada(6, 2), kBlanca, {19, 21}, Regla::Estandar));
        }
        gen.Generar(c.pos, Dados::Tirada(c.a, c.b), c.side, turnos, Regla::Estandar);
        EXPECT_EQ(static_cast<int>(turnos.size()), c.turnos);
    }
}

// Over random games, at each turn's start and half-way through it.
TEST(Turnos, StandardRuleOverSelfPlayPositions) {
    selfplay::Azar azar(20261219);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    int comparadas = 0, distintas = 0;
    for (int partida = 0; partida < 60; ++partida) {
        Posicion pos = Posicion::Inicial();
        int16_t side = partida % 2 == 0 ? kBlanca : kCafe;
        for (int turno = 0; turno < 400 && pos.fuera[0] < 15 && pos.fuera[1] < 15; ++turno) {
            Dados d = Dados::Tirada(1 + azar.Entero(6), 1 + azar.Entero(6));
            distintas += CompararEstandar(gen, pos, side, d);
            gen.Generar(pos, d, side, turnos, Regla::Estandar);
            const TurnoCompleto& t = turnos[static_cast<size_t>(azar.Entero(static_cast<int>(turnos.size())))];
            if (t.n >= 2) {
                Posicion mitad = pos;
                Dados resto = d;
                AplicarPaso(mitad, resto, side, t.pasos[0]);
                distintas += CompararEstandar(gen, mitad, side, resto);
            }
            comparadas += 2;
            pos = t.final;
            side = static_cast<int16_t>(-side);
        }
    }
    EXPECT_GT(comparadas, 3000);
    // The two rules differ somewhere, or this test would not tell them apart.
    EXPECT_GT(distintas, 0);
}

}  // namespace
}  // namespace dorvane::test
