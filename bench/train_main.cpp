// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-train: teaches the Expert's evaluator, by temporal-difference
// learning, TD(lambda), from games it plays against itself, or from positions
// labelled by playing them out.
//
//   dorvane-train --out FILE [--games N] [--seed S] [--threads T] [--hidden H]
//                 [--alpha A] [--lambda L] [--round R] [--check G] [--init FILE]
//                 [--target td|look] [--by net|expert] [--rule free|standard]
//   dorvane-train --label LABELS --init FILE --positions N [--trials K]
//                 [--by net|expert] [--turns U] [--seed S] [--threads T]
//   dorvane-train --out FILE --init FILE --learn LABELS[,LABELS...] [--epochs E]
//                 [--alpha A] [--seed S]
//   dorvane-train --out FILE --init FILE --glance SMALL
//
// Deterministic from its seed and thread count: training goes in rounds; in each
// round every thread starts from the same weights, plays R games of its own
// (their dice drawn from the seed, the round and the thread) learning after
// every turn, and the round ends with the average of the threads' weights.
// After every round the weights and the round reached are kept (FILE and
// FILE.state, the state naming the weights it goes with), so a run stopped
// anywhere resumes where it was with the same result. Every few rounds a line
// reports the speed and the win rate of the greedy player against pubeval over
// G games (the same games each time).
// --init starts from the weights of an earlier run instead of random ones (a
// second phase with a smaller step, for instance). With --hidden above the
// earlier network's, its hidden layer is widened (Red::Ampliar): the new units
// start with output weights of zero, so training begins from what it knew.
// --target look learns, instead of TD(lambda), the value the Expert's look one
// roll further gives each position of its self-play (every roll, the best
// answer by the network): the network is taught what its own search sees.
// --by expert has the Expert's look one roll further (Experto::kUnaTirada)
// play the self-play games (the network alone plays them otherwise): TD(lambda)
// then learns the value of that stronger play, at a tenth of the speed.
// --rule standard plays the self-play games (and the check against pubeval)
// by the standard move rule instead of the board's free one, where a side may
// also choose a way that leaves a die it could have played unplayable: the
// network then learns the values of the game its matches are played by.
//
// --label takes N positions from the self-play of the --init network, one from
// each game, and plays each out K times by that network (bench/Etiquetas.h),
// alone or, with --by expert, with the Expert's look one roll further; with
// --turns, each game for U turns at most, the network judging where it stops;
// the labels go to LABELS as they are made, and a run stopped goes on from the
// last one written. The labels depend on the seed, not on the threads. With
// --trials 0 no position is played out: its label is the value the look two
// rolls further gives it (Experto::DosTiradasMas, by the standard rule, the
// bear-off table answering where it covers), what the network's own search
// sees two rolls ahead. With --trials 0 --by expert it looks a roll further
// still: the label is the mean, over the 21 rolls of the side to roll, of the
// look two rolls further's value of the move the Expert's look one roll
// further (Experto::kUnaTirada) chooses for that roll; a position the bear-off
// table covers is labelled by the table.
// --learn then moves the --init network towards those labels (of one file or
// several, joined by commas), E passes over them in an order drawn from the
// seed, one in twenty kept aside to check it, the positions the bear-off table
// answers left out; the weights are written to FILE after every pass.
// --glance gives the --init network SMALL's as the network of its first sight
// (Red::SetRedVistazo), the one that ranks the other side's answers before the
// best few are judged fully, and writes it to FILE (with --learn, the network
// learns with it). A network keeps its first sight's network through training.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/Etiquetas.h"
#include "bench/SelfPlay.h"
#include "computer/Experto.h"
#include "computer/TablaSacar.h"

namespace {

using namespace dorvane;

struct Ajustes {
    std::string out;
    uint64_t games = 100000;
    uint64_t seed = 1;
    int threads = 1;
    int hidden = 80;
    double alpha = 0.1;
    double lambda = 0.7;
    uint64_t round = 100;  // games per thread per round
    uint64_t check = 1000;
    std::string init;
    bool mirar = false;  // --target look
    bool hiddenDado = false;
    std::string label;  // --label
    uint64_t positions = 0;
    uint64_t trials = 72;
    bool porExperto = false;  // --by expert
    Regla regla = Regla::Libre;  // --rule
    uint64_t turnos = 0;      // --turns
    std::string learn;  // --learn
    uint64_t epochs = 4;
    std::string vistazo;  // --glance
};

using selfplay::Semilla;

using selfplay::Tirar;

// One game of self-play with learning after every turn. The value learned is
// white's chance to win, whoever is to move: the network's own output for white
// to move, one minus it for brown.
void Aprender(Red& red, Experto::Busqueda busqueda, Regla regla, selfplay::Azar& azar, float alpha, float lambda,
              std::vector<float>& e, std::vector<float>& g) {
    Experto experto(red, busqueda);
    experto.SetRegla(regla);
    std::fill(e.begin(), e.end(), 0.0f);
    Posicion pos = Posicion::Inicial();
    int16_t color = azar.Entero(2) == 0 ? kBlanca : kCafe;
    auto valor = [&](const Posicion& p, int16_t c, std::vector<float>& grad) {
        std::fill(grad.begin(), grad.end(), 0.0f);
        const float f = red.Gradiente(p, c, c == kBlanca ? 1.0f : -1.0f, grad);
        return c == kBlanca ? f : 1.0f - f;
    };
    float anterior = valor(pos, color, g);
    for (size_t i = 0; i < e.size(); ++i) e[i] = g[i];
    std::vector<float>& w = red.Pesos();
    for (int turno = 0; turno < 5000; ++turno) {
        pos = experto.Elegir(pos, Tirar(azar), color).final;
        color = static_cast<int16_t>(-color);
        const bool fin = pos.fuera[0] == 15 || pos.fuera[1] == 15;
        const float nuevo = fin ? (pos.fuera[0] == 15 ? 1.0f : 0.0f) : valor(pos, color, g);
        const float paso = alpha * (nuevo - anterior);
        for (size_t i = 0; i < w.size(); ++i) w[i] += paso * e[i];
        if (fin) return;
        for (size_t i = 0; i < e.size(); ++i) e[i] = lambda * e[i] + g[i];
        anterior = nuevo;
    }
}

// One game of self-play (the evaluator alone chooses) in which, after every
// turn, the network's value of the position for the side to move is moved
// towards what the look one roll further says of it.
void AprenderMirando(Red& red, Experto::Busqueda busqueda, Regla regla, selfplay::Azar& azar, float alpha,
                     std::vector<float>& g) {
    Experto experto(red, busqueda);
    experto.SetRegla(regla);
    Posicion pos = Posicion::Inicial();
    int16_t color = azar.Entero(2) == 0 ? kBlanca : kCafe;
    std::vector<float>& w = red.Pesos();
    for (int turno = 0; turno < 5000; ++turno) {
        pos = experto.Elegir(pos, Tirar(azar), color).final;
        if (pos.fuera[0] == 15 || pos.fuera[1] == 15) return;
        const auto otro = static_cast<int16_t>(-color);
        const float objetivo = 1.0f - experto.UnaTiradaMas(pos, color);
        std::fill(g.begin(), g.end(), 0.0f);
        const float v = red.Gradiente(pos, otro, 1.0f, g);
        const float paso = alpha * (objetivo - v);
        for (size_t i = 0; i < w.size(); ++i) w[i] += paso * g[i];
        color = otro;
    }
}

// Games of the greedy player against pubeval, half begun by each.
double ContraPubeval(const Red& red, uint64_t juegos, int hilos, Regla regla) {
    std::vector<uint64_t> ganadas(static_cast<size_t>(hilos), 0);
    std::vector<std::thread> ts;
    for (int t = 0; t < hilos; ++t) {
        ts.emplace_back([&, t] {
            Experto experto(red);
            Pubeval pubeval;
            experto.SetRegla(regla);
            pubeval.SetRegla(regla);
            for (uint64_t k = static_cast<uint64_t>(t); k < juegos; k += static_cast<uint64_t>(hilos)) {
                selfplay::Azar azar(Semilla(777, k, 0));
                Posicion pos = Posicion::Inicial();
                int16_t color = k % 2 == 0 ? kBlanca : kCafe;  // white is the Expert
                for (int turno = 0; turno < 5000 && pos.fuera[0] < 15 && pos.fuera[1] < 15; ++turno) {
                    const Dados d = Tirar(azar);
                    pos = (color == kBlanca ? experto.Elegir(pos, d, color) : pubeval.Elegir(pos, d, color)).final;
                    color = static_cast<int16_t>(-color);
                }
                if (pos.fuera[0] == 15) ++ganadas[static_cast<size_t>(t)];
            }
        });
    }
    for (auto& th : ts) th.join();
    uint64_t total = 0;
    for (auto g : ganadas) total += g;
    return juegos == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(juegos);
}

// What a checkpoint learns, as its state names it: "td" or "look", then
// "/expert" when the Expert's look plays the self-play games and "/standard"
// when they are played by the standard rule.
std::string Objetivo(const Ajustes& a) {
    return std::string(a.mirar ? "look" : "td") + (a.porExperto ? "/expert" : "") +
           (a.regla == Regla::Estandar ? "/standard" : "");
}

std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

// --label: the labels, in blocks that every thread helps with, each block
// appended whole.
int Etiquetar(const Ajustes& a, const Red& red) {
    const Experto::Busqueda busqueda = a.porExperto ? Experto::kUnaTirada : Experto::Busqueda{};
    const etiquetas::Cabecera cab{a.seed,           static_cast<uint32_t>(a.trials),
                                  static_cast<uint32_t>(busqueda.candidatos), busqueda.margen,
                                  static_cast<uint32_t>(a.turnos), etiquetas::HuellaPesos(red)};
    uint64_t hechas = 0;
    std::string error;
    if (!etiquetas::Abrir(a.label, cab, hechas, error)) {
        std::fprintf(stderr, "cannot label into %s: %s\n", a.label.c_str(), error.c_str());
        return 2;
    }
    if (hechas > 0) std::printf("resuming at position %" PRIu64 "\n", hechas);
    // The look two rolls further judges, with --trials 0, as the Expert does:
    // the bear-off table answers where it covers.
    std::optional<TablaSacar> tabla;
    Red juzga = red;
    if (a.trials == 0) {
        tabla.emplace();
        juzga.SetTabla(&*tabla);
    }
    const uint64_t bloque = 32 * static_cast<uint64_t>(a.threads);
    const auto inicio = std::chrono::steady_clock::now();
    const uint64_t inicial = hechas;
    auto informe = inicio;
    while (hechas < a.positions) {
        const uint64_t n = std::min(bloque, a.positions - hechas);
        std::vector<etiquetas::Etiqueta> nuevas(n);
        std::atomic<uint64_t> siguiente{0};
        std::vector<std::thread> ts;
        for (int t = 0; t < a.threads; ++t) {
            ts.emplace_back([&] {
                Experto juez(juzga);
                juez.SetRegla(Regla::Estandar);
                Experto elige(juzga, Experto::kUnaTirada);
                elige.SetRegla(Regla::Estandar);
                // The look three rolls further, from the side to roll.
                auto tresTiradas = [&](const Posicion& pos, int16_t color) {
                    if (TablaSacar::Cubre(pos)) return tabla->Ganar(pos, color);
                    float suma = 0;
                    for (int d1 = 1; d1 <= 6; ++d1)
                        for (int d2 = d1; d2 <= 6; ++d2)
                            suma += (d1 == d2 ? 1.0f : 2.0f) *
                                    juez.DosTiradasMas(elige.Elegir(pos, Dados::Tirada(d2, d1), color).final, color);
                    return suma / 36.0f;
                };
                for (uint64_t k; (k = siguiente.fetch_add(1)) < n;) {
                    const uint64_t i = hechas + k;
                    etiquetas::Etiqueta e = etiquetas::Muestra(red, a.seed, i);
                    if (a.trials > 0)
                        e.valor = etiquetas::Simular(red, e.pos, e.color, static_cast<int>(a.trials),
                                                     Semilla(a.seed, i, 1), busqueda, static_cast<int>(a.turnos));
                    else if (a.porExperto)
                        e.valor = tresTiradas(e.pos, e.color);
                    else  // the side that moved to the position is the other one
                        e.valor = 1.0f - juez.DosTiradasMas(e.pos, static_cast<int16_t>(-e.color));
                    nuevas[k] = e;
                }
            });
        }
        for (auto& th : ts) th.join();
        if (!etiquetas::Anadir(a.label, nuevas)) {
            std::fprintf(stderr, "cannot write %s\n", a.label.c_str());
            return 1;
        }
        hechas += n;
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - informe > std::chrono::seconds(60) || hechas == a.positions) {
            informe = ahora;
            const double s = std::chrono::duration<double>(ahora - inicio).count();
            std::printf("positions=%" PRIu64 " seconds=%.0f positions_per_s=%.1f\n", hechas, s,
                        static_cast<double>(hechas - inicial) / s);
            std::fflush(stdout);
        }
    }
    return 0;
}

// --learn: passes of plain gradient descent on the squared distance to the
// labels of one file or several (their names joined by commas). Positions the
// bear-off table covers are left out: in play the table answers them, never
// the network, and their labels are the table's own values. One label in
// twenty (by its place in the files) is never learnt from: the distance to
// those tells whether the network learns or only remembers.
int AprenderEtiquetas(const Ajustes& a, Red& red) {
    std::vector<etiquetas::Etiqueta> todas;
    for (size_t desde = 0; desde <= a.learn.size();) {
        const size_t coma = std::min(a.learn.find(',', desde), a.learn.size());
        const std::string ruta = a.learn.substr(desde, coma - desde);
        etiquetas::Cabecera cab;
        std::vector<etiquetas::Etiqueta> estas;
        std::string error;
        if (!etiquetas::Leer(ruta, cab, estas, error)) {
            std::fprintf(stderr, "cannot learn from %s: %s\n", ruta.c_str(), error.c_str());
            return 2;
        }
        todas.insert(todas.end(), estas.begin(), estas.end());
        desde = coma + 1;
    }
    std::vector<uint32_t> aprender, aparte;
    for (uint32_t i = 0; i < todas.size(); ++i)
        if (!TablaSacar::Cubre(todas[i].pos)) (i % 20 == 19 ? aparte : aprender).push_back(i);
    auto distancia = [&](const std::vector<uint32_t>& cuales) {
        double s = 0;
        for (uint32_t i : cuales) {
            const auto& e = todas[i];
            const double d = red.Evaluar(e.pos, e.color) - e.valor;
            s += d * d;
        }
        return cuales.empty() ? 0.0 : s / static_cast<double>(cuales.size());
    };
    auto informar = [&](uint64_t pasada) {
        std::printf("labels=%zu learnt=%zu epoch=%" PRIu64 " mse=%.6f mse_aside=%.6f\n", todas.size(),
                    aprender.size(), pasada, distancia(aprender), distancia(aparte));
        std::fflush(stdout);
    };
    informar(0);
    std::vector<float> g(red.Pesos().size());
    std::vector<float>& w = red.Pesos();
    for (uint64_t pasada = 0; pasada < a.epochs; ++pasada) {
        selfplay::Azar azar(Semilla(a.seed, pasada, 2));
        for (size_t i = aprender.size(); i > 1; --i)
            std::swap(aprender[i - 1], aprender[static_cast<size_t>(azar.Next() % i)]);
        for (uint32_t i : aprender) {
            const auto& e = todas[i];
            std::fill(g.begin(), g.end(), 0.0f);
            const float v = red.Gradiente(e.pos, e.color, 1.0f, g);
            const float paso = static_cast<float>(a.alpha) * (e.valor - v);
            for (size_t j = 0; j < w.size(); ++j) w[j] += paso * g[j];
        }
        if (!red.Guardar(a.out)) {
            std::fprintf(stderr, "cannot write %s\n", a.out.c_str());
            return 1;
        }
        informar(pasada + 1);
    }
    return 0;
}

bool Numero(const char* s, double& v) {
    if (s == nullptr || *s == '\0') return false;
    char* fin = nullptr;
    v = std::strtod(s, &fin);
    return *fin == '\0' && v >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Ajustes a;
    for (int i = 1; i < argc; i += 2) {
        const std::string k = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        double x = 0;
        if (k == "--out" && v != nullptr) a.out = v;
        else if (k == "--games" && Numero(v, x)) a.games = static_cast<uint64_t>(x);
        else if (k == "--seed" && Numero(v, x)) a.seed = static_cast<uint64_t>(x);
        else if (k == "--threads" && Numero(v, x) && x >= 1) a.threads = static_cast<int>(x);
        else if (k == "--hidden" && Numero(v, x) && x >= 1) {
            a.hidden = static_cast<int>(x);
            a.hiddenDado = true;
        }
        else if (k == "--alpha" && Numero(v, x)) a.alpha = x;
        else if (k == "--lambda" && Numero(v, x)) a.lambda = x;
        else if (k == "--round" && Numero(v, x) && x >= 1) a.round = static_cast<uint64_t>(x);
        else if (k == "--check" && Numero(v, x)) a.check = static_cast<uint64_t>(x);
        else if (k == "--init" && v != nullptr) a.init = v;
        else if (k == "--label" && v != nullptr) a.label = v;
        else if (k == "--positions" && Numero(v, x)) a.positions = static_cast<uint64_t>(x);
        else if (k == "--trials" && Numero(v, x)) a.trials = static_cast<uint64_t>(x);
        else if (k == "--by" && v != nullptr && (std::strcmp(v, "net") == 0 || std::strcmp(v, "expert") == 0))
            a.porExperto = std::strcmp(v, "expert") == 0;
        else if (k == "--rule" && v != nullptr && (std::strcmp(v, "free") == 0 || std::strcmp(v, "standard") == 0))
            a.regla = std::strcmp(v, "standard") == 0 ? Regla::Estandar : Regla::Libre;
        else if (k == "--turns" && Numero(v, x)) a.turnos = static_cast<uint64_t>(x);
        else if (k == "--learn" && v != nullptr) a.learn = v;
        else if (k == "--epochs" && Numero(v, x)) a.epochs = static_cast<uint64_t>(x);
        else if (k == "--glance" && v != nullptr) a.vistazo = v;
        else if (k == "--target" && v != nullptr && (std::strcmp(v, "td") == 0 || std::strcmp(v, "look") == 0))
            a.mirar = std::strcmp(v, "look") == 0;
        else {
            std::fprintf(stderr,
                         "usage: %s --out FILE [--games N] [--seed S] [--threads T] [--hidden H] [--alpha A] "
                         "[--lambda L] [--round R] [--check G] [--init FILE] [--target td|look] [--by net|expert] [--rule free|standard]\n"
                         "       %s --label LABELS --init FILE --positions N [--trials K] [--by net|expert] [--turns U] [--seed S] [--threads T]\n"
                         "       %s --out FILE --init FILE --learn LABELS[,LABELS...] [--epochs E] [--alpha A] [--seed S]\n"
                         "       %s --out FILE --init FILE --glance SMALL\n",
                         argv[0], argv[0], argv[0], argv[0]);
            return 2;
        }
    }
    const bool desdeOtra = !a.label.empty() || !a.learn.empty() || !a.vistazo.empty();
    if (desdeOtra && a.init.empty()) {
        std::fprintf(stderr, "--label, --learn and --glance need --init\n");
        return 2;
    }
    if (a.out.empty() && a.label.empty()) {
        std::fprintf(stderr, "--out is required\n");
        return 2;
    }

    Red red;
    if (!a.init.empty()) {
        std::string error;
        if (!red.Cargar(a.init, error) || (a.hiddenDado && red.Ocultas() > a.hidden)) {
            std::fprintf(stderr, "cannot start from %s: %s\n", a.init.c_str(),
                         error.empty() ? "more hidden units than --hidden" : error.c_str());
            return 2;
        }
        if (!a.hiddenDado) a.hidden = red.Ocultas();
        red.Ampliar(a.hidden, a.seed);
    } else {
        red = Red(a.hidden, a.seed);
    }
    if (!a.vistazo.empty()) {
        Red pequena;
        std::string error;
        if (!pequena.Cargar(a.vistazo, error)) {
            std::fprintf(stderr, "cannot take the first sight from %s: %s\n", a.vistazo.c_str(), error.c_str());
            return 2;
        }
        red.SetRedVistazo(pequena);
    }
    if (!a.label.empty()) return Etiquetar(a, red);
    if (!a.learn.empty()) return AprenderEtiquetas(a, red);
    if (!a.vistazo.empty()) {
        if (!red.Guardar(a.out)) {
            std::fprintf(stderr, "cannot write %s\n", a.out.c_str());
            return 1;
        }
        return 0;
    }

    // Resume from the last round written, if the same run was begun before.
    uint64_t ronda = 0;
    const std::string estado = a.out + ".state";
    const std::string siguientes = a.out + ".next";
    {
        std::ifstream f(estado);
        uint64_t r = 0, seed = 0;
        int threads = 0, hidden = 0;
        double alpha = 0, lambda = 0;
        uint64_t porRonda = 0;
        if (f >> r >> seed >> threads >> hidden >> alpha >> lambda >> porRonda) {
            std::string objetivo;
            if (!(f >> objetivo)) objetivo = "td";  // a checkpoint written before --target was TD's
            std::string huella;  // of the weights the state goes with; older checkpoints lack it
            f >> huella;
            if (seed != a.seed || threads != a.threads || hidden != a.hidden || porRonda != a.round ||
                objetivo != Objetivo(a) ||
                std::abs(alpha - a.alpha) > 1e-12 || std::abs(lambda - a.lambda) > 1e-12) {
                std::fprintf(stderr, "%s belongs to a run with other settings; remove it to start again\n",
                             estado.c_str());
                return 2;
            }
            std::string error;
            if (!red.Cargar(a.out, error)) {
                std::fprintf(stderr, "cannot resume from %s: %s\n", a.out.c_str(), error.c_str());
                return 2;
            }
            if (!huella.empty() && Hex(etiquetas::HuellaPesos(red)) != huella) {
                // Stopped after the state was written and before the weights
                // it names took their place: they are still beside them.
                Red siguiente;
                if (!siguiente.Cargar(siguientes, error) || Hex(etiquetas::HuellaPesos(siguiente)) != huella ||
                    std::rename(siguientes.c_str(), a.out.c_str()) != 0) {
                    std::fprintf(stderr, "cannot resume: %s is not the network %s names\n", a.out.c_str(),
                                 estado.c_str());
                    return 2;
                }
                red = siguiente;
            }
            ronda = r;
            std::printf("resuming at round %" PRIu64 " (%" PRIu64 " games)\n", ronda,
                        ronda * a.round * static_cast<uint64_t>(a.threads));
        }
    }

    const uint64_t porRonda = a.round * static_cast<uint64_t>(a.threads);
    const uint64_t rondas = (a.games + porRonda - 1) / porRonda;
    const auto inicio = std::chrono::steady_clock::now();
    const uint64_t rondaInicial = ronda;
    const uint64_t cadaInforme = std::max<uint64_t>(1, 20000 / porRonda);
    std::vector<Red> copias(static_cast<size_t>(a.threads));
    const Experto::Busqueda comoJuega = a.porExperto ? Experto::kUnaTirada : Experto::Busqueda{};
    for (; ronda < rondas; ++ronda) {
        std::vector<std::thread> ts;
        for (int t = 0; t < a.threads; ++t) {
            copias[static_cast<size_t>(t)] = red;
            ts.emplace_back([&, t] {
                Red& r = copias[static_cast<size_t>(t)];
                std::vector<float> e(r.Pesos().size()), g(r.Pesos().size());
                selfplay::Azar azar(Semilla(a.seed, ronda, static_cast<uint64_t>(t)));
                for (uint64_t k = 0; k < a.round; ++k) {
                    if (a.mirar)
                        AprenderMirando(r, comoJuega, a.regla, azar, static_cast<float>(a.alpha), g);
                    else
                        Aprender(r, comoJuega, a.regla, azar, static_cast<float>(a.alpha), static_cast<float>(a.lambda), e, g);
                }
            });
        }
        for (auto& th : ts) th.join();
        std::vector<float>& w = red.Pesos();
        for (size_t i = 0; i < w.size(); ++i) {
            double s = 0;
            for (const auto& c : copias) s += c.Pesos()[i];
            w[i] = static_cast<float>(s / a.threads);
        }
        // The state is what a resumed run trusts: the new weights are written
        // beside the old, the state naming them replaces the old state, and
        // only then do they replace the old weights.
        if (!red.Guardar(siguientes)) {
            std::fprintf(stderr, "cannot write %s\n", siguientes.c_str());
            return 1;
        }
        {
            std::ofstream f(estado + ".tmp", std::ios::trunc);
            f << (ronda + 1) << ' ' << a.seed << ' ' << a.threads << ' ' << a.hidden << ' ' << a.alpha << ' '
              << a.lambda << ' ' << a.round << ' ' << Objetivo(a) << ' '
              << Hex(etiquetas::HuellaPesos(red)) << '\n';
            if (!f.flush()) {
                std::fprintf(stderr, "cannot write %s\n", estado.c_str());
                return 1;
            }
        }
        if (std::rename((estado + ".tmp").c_str(), estado.c_str()) != 0 ||
            std::rename(siguientes.c_str(), a.out.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s\n", a.out.c_str());
            return 1;
        }
        if ((ronda + 1) % cadaInforme == 0 || ronda + 1 == rondas) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            const double rate = a.check > 0 ? ContraPubeval(red, a.check, a.threads, a.regla) : 0.0;
            std::printf("round=%" PRIu64 " games=%" PRIu64 " seconds=%.0f games_per_s=%.0f vs_pubeval=%.3f\n",
                        ronda + 1, (ronda + 1) * porRonda, s,
                        static_cast<double>((ronda + 1 - rondaInicial) * porRonda) / s, rate);
            std::fflush(stdout);
        }
    }
    return 0;
}
