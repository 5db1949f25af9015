// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-bench: how fast the computer thinks and the rules move.
//
// Every benchmark also reports the heap allocations it made per iteration, counted
// by the replaced global operator new: the computer's search must make none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/Asignaciones.h"
#include "bench/Colocar.h"
#include "bench/SelfPlay.h"
#include "computer/Computer.h"
#include "computer/Experto.h"
#include "computer/Revision.h"
#include "game/Board.h"
#include "game/HostMudo.h"
#include "game/Mat.h"


namespace dorvane {
namespace {

// A window that does nothing, with the sound on: the sound's path is timed too.
class NullHost : public HostMudo {
public:
    bool SoundItemEnabled() const override { return true; }
};

// The starting position with brown to move a 6 and a 5 against the computer.
struct Mesa {
    Programa programa;
    NullHost host;
    Board board{programa, host};
    Computer computer{board};
    explicit Mesa(uint8_t nivel) {
        board.Cargar_Controles();
        board.Ordenar();
        board.Dimensionar_Tableros();
        board.SetComputer(&computer);
        programa.Nivel = nivel;
        programa.Velocidad = 1;
        Estado e = board.estado();
        e.Turno = kCafe;
        e.Valor_Dado1 = 6;
        e.Valor_Dado2 = 5;
        e.Dado[0].Visible = e.Dado[1].Visible = true;
        e.Dobles = 0;
        e.Jugando = true;
        board.SetEstado(e);
    }
};

void ContarAsignaciones(benchmark::State& state, uint64_t antes) {
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(Asignaciones() - antes), benchmark::Counter::kAvgIterations);
}

// Putting the board back alone, to subtract from the three below.
void BM_Restaurar(benchmark::State& state) {
    Mesa m(2);
    const Estado inicio = m.board.estado();
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        m.board.SetEstado(inicio);
        benchmark::DoNotOptimize(m.board.estado());
    }
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_Restaurar);

// One Advanced search: every move of the 6 scored, the best one played.
void BM_Busqueda_Avanzada(benchmark::State& state) {
    Mesa m(2);
    const Estado inicio = m.board.estado();
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        int16_t LDado1 = 6, Ldado2 = 5;
        m.computer.Buscar_Tiro(LDado1, Ldado2);
        benchmark::DoNotOptimize(m.board.estado());
        m.board.SetEstado(inicio);
    }
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_Busqueda_Avanzada);

// The search alone, without playing the move: one pass over the 24 points.
void BM_Pasada(benchmark::State& state) {
    Mesa m(2);
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        m.computer.Pasada(6);
        benchmark::DoNotOptimize(m.computer.Lista.PuntoMayor());
        m.computer.Lista.Clear();
    }
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_Pasada);

// One step of the computer's turn: order the dice, the pause, the move.
void BM_Paso(benchmark::State& state) {
    Mesa m(static_cast<uint8_t>(state.range(0)));
    const Estado inicio = m.board.estado();
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        m.computer.Paso();
        benchmark::DoNotOptimize(m.board.estado());
        m.board.SetEstado(inicio);
    }
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_Paso)->Arg(1)->Arg(2);

// One white move on the board: 11 to 16 with the 5.
void BM_Mover(benchmark::State& state) {
    Mesa m(2);
    Estado blanco = m.board.estado();
    blanco.Turno = kBlanca;
    m.board.SetEstado(blanco);
    const Estado inicio = m.board.estado();
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        m.board.Levantar(11);
        m.board.Mover(kBlanca, m.board.estado().LST[11].Top(), 16);
        benchmark::DoNotOptimize(m.board.estado());
        m.board.SetEstado(inicio);
    }
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_Mover);

// The same white move dropped by a person, so it is kept for Undo, and then
// taken back by Undo: against BM_Mover, what keeping and undoing a move costs.
void BM_MoverYDeshacer(benchmark::State& state) {
    Mesa m(2);
    Estado blanco = m.board.estado();
    blanco.Turno = kBlanca;
    m.board.SetEstado(blanco);
    const Ficha_Ref chip{Arreglo::Blanca, m.board.estado().LST[11].Top()};
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        m.board.Levantar(11);
        m.board.Triangle_DragDrop(16, chip);
        m.board.mnuDeshacer_Click();
        benchmark::DoNotOptimize(m.board.estado());
    }
    if (!(m.board.estado().LST == blanco.LST)) state.SkipWithError("the move was not taken back");
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_MoverYDeshacer);

// A whole self-play game: the computer at the given level against the random
// white player, every action checked as in dorvane-selfplay.
void BM_Partida(benchmark::State& state) {
    selfplay::Opciones o;
    o.seed = 1;
    o.level = static_cast<int>(state.range(0));
    o.report = nullptr;
    selfplay::SelfPlay juego(o);
    uint64_t g = 0;
    const uint64_t antes = Asignaciones();
    for (auto _ : state) juego.JugarPartida(g++);
    ContarAsignaciones(state, antes);
    const auto& t = juego.totales();
    state.counters["moves_per_game"] =
        benchmark::Counter(static_cast<double>(t.moves), benchmark::Counter::kAvgIterations);
    state.counters["actions_per_game"] =
        benchmark::Counter(static_cast<double>(t.actions), benchmark::Counter::kAvgIterations);
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(t.games), benchmark::Counter::kIsRate);
    if (t.violations != 0 || t.stuck != 0) state.SkipWithError("a self-play game went wrong");
}
BENCHMARK(BM_Partida)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Every end position of a turn, from positions that need the most work: the
// start with 6-5, and a spread middle game with doubles.
void BM_GenerarTurnos(benchmark::State& state) {
    Posicion pos = Posicion::Inicial();
    if (state.range(0) == 1) {
        pos = {};
        pos.puntos = {1, 1, 2, -2, 1, -3, 1, 0, 2, -1, 1, 2, -2, 1, 0, -3, 1, 1, -2, 0, 0, -1, 0, -1};
        pos.fuera = {1, 0};
    }
    const Dados d = state.range(0) == 1 ? Dados::Tirada(2, 2) : Dados::Tirada(6, 5);
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    gen.Generar(pos, d, kBlanca, turnos);
    const uint64_t antes = Asignaciones();
    for (auto _ : state) {
        gen.Generar(pos, d, kBlanca, turnos);
        benchmark::DoNotOptimize(turnos.data());
    }
    state.counters["turns"] = static_cast<double>(turnos.size());
    ContarAsignaciones(state, antes);
}
BENCHMARK(BM_GenerarTurnos)->Arg(0)->Arg(1);

// One Expert decision at the start, with the shipped weights: the evaluator
// alone (0) and as the level plays (1).
void BM_DecisionExperto(benchmark::State& state) {
    Red red;
    std::string error;
    if (!red.Cargar(DORVANE_EXPERT_WEIGHTS, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Experto experto = state.range(0) == 0 ? Experto(red) : Experto(red, Experto::kNivel);
    const Posicion pos = Posicion::Inicial();
    const Dados d = Dados::Tirada(4, 2);
    for (auto _ : state) benchmark::DoNotOptimize(experto.Elegir(pos, d, kCafe).n);
}
BENCHMARK(BM_DecisionExperto)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The network's inputs of one position: the points and the contact measures,
// for a position of every kind (the opening, a blot-hitting middle game with a
// chip on the bar, a prime, a race).
void BM_Codificar(benchmark::State& state) {
    const Posicion posiciones[] = {
        Posicion::Inicial(),
        Desde({{0, 1}, {5, 1}, {11, 4}, {16, 3}, {18, 4}, {20, 1}, {23, -1}, {21, -2}, {12, -4}, {7, -3}, {5, -4}}, 0, 1),
        Desde({{0, 2}, {16, 2}, {17, 2}, {18, 3}, {19, 2}, {20, 2}, {22, 2}, {3, -2}, {4, -2}, {5, -3}, {6, -2}, {7, -2}, {8, -2}}),
        Desde({{18, 3}, {20, 2}, {22, 4}, {4, -2}, {3, -3}, {1, -4}, {0, -2}}),
    };
    Red::Entradas e;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Red::Codificar(posiciones[i], kBlanca, e));
        benchmark::DoNotOptimize(e);
        i = (i + 1) % std::size(posiciones);
    }
}
BENCHMARK(BM_Codificar);

// Building the bear-off table, as the game does on a thread of its own when
// the Expert's weights are first read.
void BM_TablaSacar(benchmark::State& state) {
    for (auto _ : state) {
        TablaSacar t;
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TablaSacar)->Unit(benchmark::kMillisecond);

// One whole game under the standard rule as a match file: written (0), and
// read back with every move checked (1).
void BM_Mat(benchmark::State& state) {
    selfplay::Azar azar(7);
    Registro r;
    r.regla = Regla::Estandar;
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    for (int16_t lado = kBlanca; r.ganador == 0; lado = static_cast<int16_t>(-lado)) {
        const int a = 1 + azar.Entero(6), b = 1 + azar.Entero(6);
        const Posicion pos = r.Final();
        r.AgregarTurno(lado, a, b);
        gen.Generar(pos, Dados::Tirada(a, b), lado, turnos, Regla::Estandar);
        const TurnoCompleto& t = turnos[static_cast<size_t>(azar.Entero(static_cast<int>(turnos.size())))];
        for (int k = 0; k < t.n; ++k) r.AgregarPaso(t.pasos[static_cast<size_t>(k)]);
    }
    const std::string texto = std::get<std::string>(EscribirMat({r}));
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(EscribirMat({r}).index());
        else
            benchmark::DoNotOptimize(LeerMat(texto).index());
    }
    state.counters["turns"] = static_cast<double>(r.turnos.size());
    state.counters["bytes"] = static_cast<double>(texto.size());
}
BENCHMARK(BM_Mat)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The review of one move, as the tutor asks for it after each of the person's
// turns, over every move of ten games pubeval plays against itself under the
// standard rule (forced moves included, as the tutor meets them): each move in
// turn (0), and the slowest of them again and again (1), found as the move
// whose fastest of five reviews is the slowest, so that a busy machine does not
// pick it (with the median and the 99th percentile of those fastest times).
struct JugadaRevisada {
    Posicion antes, despues;
    Dados dados;
    int16_t color;
};

std::vector<JugadaRevisada> JugadasDePubeval() {
    std::vector<JugadaRevisada> casos;
    selfplay::Azar azar(3);
    Pubeval pubeval;
    pubeval.SetRegla(Regla::Estandar);
    for (int juego = 0; juego < 10; ++juego) {
        Posicion pos = Posicion::Inicial();
        for (int16_t c = kBlanca; pos.fuera[0] < 15 && pos.fuera[1] < 15; c = static_cast<int16_t>(-c)) {
            const Dados d = Dados::Tirada(1 + azar.Entero(6), 1 + azar.Entero(6));
            const Posicion despues = pubeval.Elegir(pos, d, c).final;
            casos.push_back({pos, despues, d, c});
            pos = despues;
        }
    }
    return casos;
}

void BM_RevisarJugada(benchmark::State& state) {
    Red red;
    std::string error;
    if (!red.Cargar(DORVANE_EXPERT_WEIGHTS, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const TablaSacar tabla;
    red.SetTabla(&tabla);  // as the game's review has it
    std::vector<JugadaRevisada> casos = JugadasDePubeval();
    Revisor revisor(red);
    const auto revisar = [&](const JugadaRevisada& c) {
        return revisor.Revisar(c.antes, c.dados, c.color, Regla::Estandar, c.despues).perdida;
    };
    const size_t n = casos.size();
    if (state.range(0) == 1) {
        std::vector<std::pair<double, size_t>> tiempos;  // each move's fastest of five, in ms
        for (size_t i = 0; i < n; ++i) {
            double menor = 1e9;
            for (int k = 0; k < 5; ++k) {
                const auto t0 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(revisar(casos[i]));
                menor = std::min(menor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            tiempos.emplace_back(menor, i);
        }
        std::sort(tiempos.begin(), tiempos.end());
        state.counters["median_ms"] = tiempos[n / 2].first;
        state.counters["p99_ms"] = tiempos[n * 99 / 100].first;
        casos = {casos[tiempos.back().second]};
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(revisar(casos[i++ % casos.size()]));
    state.counters["moves"] = static_cast<double>(n);
    if (state.range(0) == 1)
        state.counters["plays"] = static_cast<double>(
            revisor.Revisar(casos[0].antes, casos[0].dados, casos[0].color, Regla::Estandar, casos[0].despues).opciones);
}
BENCHMARK(BM_RevisarJugada)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The review of a whole game at once, as the review window and the end of a
// game do it: the first 100 turns of a game whose moves are drawn at random
// among each roll's plays (such games are long), every turn judged.
void BM_RevisarJuego(benchmark::State& state) {
    Red red;
    std::string error;
    if (!red.Cargar(DORVANE_EXPERT_WEIGHTS, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GeneradorTurnos gen;
    std::vector<TurnoCompleto> turnos;
    Registro r;
    for (uint64_t semilla = 1; r.turnos.size() < 100; ++semilla) {
        selfplay::Azar azar(semilla);
        r = Registro{};
        r.regla = Regla::Estandar;
        for (int16_t c = kBlanca; r.ganador == 0 && r.turnos.size() < 100; c = static_cast<int16_t>(-c)) {
            const int d1 = 1 + azar.Entero(6), d2 = 1 + azar.Entero(6);
            gen.Generar(r.Final(), Dados::Tirada(d1, d2), c, turnos, Regla::Estandar);
            r.AgregarTurno(c, d1, d2);
            const TurnoCompleto& t = turnos[static_cast<size_t>(azar.Entero(static_cast<int>(turnos.size())))];
            for (int k = 0; k < t.n; ++k) r.AgregarPaso(t.pasos[static_cast<size_t>(k)]);
            if (t.n == 0) r.MarcarPase();
        }
        if (r.ganador != 0) r.turnos.clear();
    }
    Revisor revisor(red);
    for (auto _ : state) benchmark::DoNotOptimize(revisor.RevisarJuego(r).size());
    state.counters["turns"] = static_cast<double>(r.turnos.size());
}
BENCHMARK(BM_RevisarJuego)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorvane

BENCHMARK_MAIN();
