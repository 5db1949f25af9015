// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-match: the strength benchmark. Plays N games between two of the
// computer's players, alternating who begins, and closes with one line:
//
//   games=N a=A b=B a_wins=W b_wins=L a_rate=0.xxx ci95=0.xxx a_ms_per_decision=X b_ms_per_decision=Y
//
//   dorvane-match --games N --seed S --players A,B [--threads T] [--weights FILE] [--min-rate R]
//                 [--look CANDIDATES:MARGIN[:DEEPER:MARGIN[:CHANGE[:CAP[:WHERE]]]]] [--filter K] [--standard] [--no-bearoff-table] [--times] [--record DIR]
//
// --standard has both players play by the standard move rule. --look sets how
// far the Expert looks (Experto::Busqueda): the candidates judged one roll
// further and the margin they lie within, then those of them judged a roll
// further still and theirs, that margin widened by CHANGE times how far the
// first look moved a candidate but to no more than CAP, and WHERE that second
// look is taken: "races" too (as when it is left out) or in "contact" only;
// 1:0 is the network alone, 6:0.10:6:0.008:0.5:0.02:contact the Expert
// level's look. --filter K has those looks judge fully only the K best of
// the other side's answers to a roll by a cheaper first sight (0: all of
// them), after --look and whatever it sets. --times adds, before the
// closing line, how A's decision times are spread:
//
//   a_ms decisions=N mean=X p25=X p50=X p75=X p90=X p99=X max=X
//
// --no-bearoff-table has the Expert judge bear-offs by its network, as it did
// before it had the bear-off table (computer/TablaSacar.h). --record writes
// each game as DIR/game-NNNNN.mat (NNNNN the game's number), A in the left
// column; every turn recorded is checked against the move rule.
//
// A and B are any of beginner, advanced, expert, pubeval, and, when GNU
// Backgammon is installed (/usr/games/gnubg), gnubg (its network alone) and
// gnubg1 (one ply further), one gnubg process for each thread. A match with
// gnubg is played by the standard move rule on both sides; gnubg plays only
// players that choose whole turns (expert, pubeval, gnubg). ci95 is the half-width
// of the 95 % interval of a_rate; the times are the median of one turn's
// decision. The exit status is 1 when a game ended with no winner, when A won
// less than the share --min-rate asks for, or when a recorded turn broke the
// move rule or a game could not be written.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/Gnubg.h"
#include "bench/Match.h"
#include "computer/Experto.h"
#include "computer/Red.h"

namespace {

double Mediana(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    const size_t m = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
    return v[m];
}

bool Numero(const char* s, uint64_t& v) {
    if (s == nullptr || *s == '\0' || *s == '-') return false;
    char* fin = nullptr;
    v = std::strtoull(s, &fin, 10);
    return *fin == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dorvane;
    uint64_t games = 0, seed = 1, threads = 1;
    bool hayGames = false, hayJugadores = false;
    match::Jugador a = match::Jugador::Experto, b = match::Jugador::Pubeval;
    std::string pesos = DORVANE_EXPERT_WEIGHTS_DEFAULT;
    double minimo = -1;
    Experto::Busqueda busqueda = Experto::kNivel;
    int filtro = -1;  // --filter, when given
    match::Ajustes ajustes;
    bool conTabla = true;
    bool tiempos = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string k = argv[i];
        if (k == "--standard") {  // a flag without a value
            ajustes.estandar = true;
            --i;
            continue;
        }
        if (k == "--no-bearoff-table") {
            conTabla = false;
            --i;
            continue;
        }
        if (k == "--times") {
            tiempos = true;
            --i;
            continue;
        }
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = v != nullptr;
        if (ok && k == "--record") {
            ajustes.grabar = v;
            std::error_code error;
            std::filesystem::create_directories(ajustes.grabar, error);
            ok = !error && std::filesystem::is_directory(ajustes.grabar);
        } else if (ok && k == "--games") {
            ok = Numero(v, games) && games > 0;
            hayGames = true;
        } else if (ok && k == "--seed") {
            ok = Numero(v, seed);
        } else if (ok && k == "--threads") {
            ok = Numero(v, threads) && threads >= 1 && threads <= 256;
        } else if (ok && k == "--weights") {
            pesos = v;
        } else if (ok && k == "--look") {
            // CANDIDATES:MARGIN[:DEEPER:MARGIN[:CHANGE[:CAP[:WHERE]]]], how far the
            // Expert looks; 1:0 is the evaluator alone
            char* fin = nullptr;
            busqueda = {};
            busqueda.candidatos = static_cast<int>(std::strtol(v, &fin, 10));
            ok = *fin == ':' && busqueda.candidatos >= 1;
            if (ok) busqueda.margen = std::strtof(fin + 1, &fin);
            if (ok && *fin == ':') {
                busqueda.hondos = static_cast<int>(std::strtol(fin + 1, &fin, 10));
                ok = *fin == ':' && busqueda.hondos >= 1;
                if (ok) busqueda.margenHondo = std::strtof(fin + 1, &fin);
                if (ok && *fin == ':') busqueda.pesoCambio = std::strtof(fin + 1, &fin);
                if (ok && *fin == ':') busqueda.margenMaximo = std::strtof(fin + 1, &fin);
                if (ok && *fin == ':') {
                    const std::string donde = fin + 1;
                    ok = donde == "contact" || donde == "races";
                    busqueda.hondoEnCarreras = donde == "races";
                    fin += 1 + donde.size();
                }
            }
            ok = ok && *fin == '\0';
        } else if (ok && k == "--filter") {
            char* fin = nullptr;
            filtro = static_cast<int>(std::strtol(v, &fin, 10));
            ok = *fin == '\0' && filtro >= 0;
        } else if (ok && k == "--min-rate") {
            char* fin = nullptr;
            minimo = std::strtod(v, &fin);
            ok = *fin == '\0';
        } else if (ok && k == "--players") {
            const std::string s = v;
            const auto coma = s.find(',');
            ok = coma != std::string::npos && match::Nombre(s.substr(0, coma), a) && match::Nombre(s.substr(coma + 1), b);
            hayJugadores = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "usage: %s --games N --seed S --players A,B [--threads T] [--weights FILE] [--min-rate R]\n"
                         "          [--look CANDIDATES:MARGIN[:DEEPER:MARGIN[:CHANGE[:CAP[:WHERE]]]]] [--filter K] [--standard] [--no-bearoff-table] [--times] [--record DIR]\n"
                         "  players: beginner, advanced, expert, pubeval, gnubg, gnubg1\n",
                         argv[0]);
            return 2;
        }
    }
    if (filtro >= 0) busqueda.filtro = filtro;
    if (!hayGames || !hayJugadores) {
        std::fprintf(stderr, "--games and --players are required\n");
        return 2;
    }
    if (match::EsGnubg(a) || match::EsGnubg(b)) {
        if (!match::Gnubg::Instalado()) {
            std::fprintf(stderr, "gnubg is not installed (%s)\n", match::Gnubg::kPrograma);
            return 2;
        }
        for (match::Jugador j : {a, b})
            if (j == match::Jugador::Principiante || j == match::Jugador::Avanzado) {
                std::fprintf(stderr, "gnubg plays by the standard move rule: %s cannot be its opponent\n",
                             match::Nombre(j));
                return 2;
            }
    }
    Red red;
    std::optional<TablaSacar> tabla;
    if (a == match::Jugador::Experto || b == match::Jugador::Experto) {
        std::string error;
        if (!red.Cargar(pesos, error)) {
            std::fprintf(stderr, "the Expert's weights %s: %s\n", pesos.c_str(), error.c_str());
            return 2;
        }
        if (conTabla) {
            tabla.emplace();
            red.SetTabla(&*tabla);
        }
    }

    std::vector<match::Resultado> partes(threads);
    std::vector<std::thread> ts;
    const uint64_t porHilo = (games + threads - 1) / threads;
    for (uint64_t t = 0; t < threads; ++t) {
        const uint64_t desde = t * porHilo;
        const uint64_t n = desde >= games ? 0 : std::min(porHilo, games - desde);
        ts.emplace_back([&, t, desde, n] { partes[t] = match::Jugar(a, b, &red, seed, desde, n, busqueda, ajustes); });
    }
    for (auto& th : ts) th.join();
    match::Resultado r;
    for (auto& p : partes) {
        r.games += p.games;
        r.a_wins += p.a_wins;
        r.b_wins += p.b_wins;
        r.unfinished += p.unfinished;
        r.bad_turns += p.bad_turns;
        r.unwritten += p.unwritten;
        r.a_ms.insert(r.a_ms.end(), p.a_ms.begin(), p.a_ms.end());
        r.b_ms.insert(r.b_ms.end(), p.b_ms.begin(), p.b_ms.end());
    }
    const double rate = static_cast<double>(r.a_wins) / static_cast<double>(r.games);
    const double ci = 1.96 * std::sqrt(rate * (1 - rate) / static_cast<double>(r.games));
    if (r.unfinished > 0) std::fprintf(stderr, "%" PRIu64 " games ended with no winner\n", r.unfinished);
    if (tiempos) {
        // How A's decisions are spread, on the line before the closing one.
        std::vector<double>& v = r.a_ms;
        std::sort(v.begin(), v.end());
        double suma = 0;
        for (double x : v) suma += x;
        const auto q = [&](double f) { return v.empty() ? 0.0 : v[static_cast<size_t>(f * static_cast<double>(v.size() - 1))]; };
        std::printf("a_ms decisions=%zu mean=%.4f p25=%.4f p50=%.4f p75=%.4f p90=%.4f p99=%.4f max=%.4f\n", v.size(),
                    v.empty() ? 0.0 : suma / static_cast<double>(v.size()), q(0.25), q(0.5), q(0.75), q(0.9), q(0.99),
                    q(1.0));
    }
    std::printf("games=%" PRIu64 " a=%s b=%s a_wins=%" PRIu64 " b_wins=%" PRIu64
                " a_rate=%.3f ci95=%.3f a_ms_per_decision=%.4f b_ms_per_decision=%.4f\n",
                r.games, match::Nombre(a), match::Nombre(b), r.a_wins, r.b_wins, rate, ci, Mediana(r.a_ms),
                Mediana(r.b_ms));
    if (r.bad_turns > 0)
        std::fprintf(stderr, "%" PRIu64 " recorded turns did not end where the move rule allows\n", r.bad_turns);
    if (r.unwritten > 0)
        std::fprintf(stderr, "%" PRIu64 " games could not be written to %s\n", r.unwritten, ajustes.grabar.c_str());
    if (r.unfinished > 0 || r.bad_turns > 0 || r.unwritten > 0) return 1;
    if (minimo >= 0 && rate < minimo) {
        std::fprintf(stderr, "a_rate %.3f is below the %.3f asked for\n", rate, minimo);
        return 1;
    }
    return 0;
}
