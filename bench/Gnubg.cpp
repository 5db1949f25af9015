// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Gnubg.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace dorvane::match {

namespace {

// Reads one position a line ("B0 ... B24 M0 ... M24 D1 D2": the other side's
// counts, the mover's, the dice) and answers "MOVE f t f t ...". PLIES is
// replaced by how far it looks. Each call takes about 10 ms of wall time but
// little CPU: gnubg waits for its own worker.
constexpr const char* kGuion = R"(import sys
import gnubg
gnubg.command("set threads 1")
plies = PLIES
ci = gnubg.cubeinfo(1, -1, 0, 1, (0, 0), 0, 0)
ec = {'cubeful': 0, 'plies': plies, 'deterministic': 1, 'prune': 0, 'noise': 0.0}
sys.stdout.write("READY\n")
sys.stdout.flush()
for line in sys.stdin:
    v = [int(x) for x in line.split()]
    if len(v) != 52:
        break
    board = (v[0:25], v[25:50])
    m = gnubg.findbestmove(board, ci, ec, (v[50], v[51]))
    sys.stdout.write("MOVE " + " ".join(str(x) for x in (m or ())) + "\n")
    sys.stdout.flush()
)";

// The mover's own point number (0-23, 0 nearest home) of the board's point `p`.
int Propio(int16_t color, int p) { return color == kBlanca ? 23 - p : p; }

}  // namespace

void Gnubg::Fallo(const std::string& que) {
    std::fprintf(stderr, "gnubg: %s\n", que.c_str());
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);  // std::exit runs no destructor
    std::exit(3);
}

bool Gnubg::Instalado() { return access(kPrograma, X_OK) == 0; }

bool Gnubg::Iniciar(int capas, std::string& error) {
    char plantilla[] = "/tmp/dorvane-gnubg-XXXXXX";
    if (mkdtemp(plantilla) == nullptr) {
        error = std::string("no scratch folder: ") + std::strerror(errno);
        return false;
    }
    dir_ = plantilla;
    const std::string guion = (dir_ / "turno.py").string();
    {
        std::ofstream f(guion);
        std::string texto = kGuion;
        texto.replace(texto.find("PLIES"), 5, std::to_string(capas));
        f << texto;
        if (!f) {
            error = "cannot write " + guion;
            return false;
        }
    }
    int entrada[2], salida[2];
    if (pipe2(entrada, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pipe2(salida, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(entrada[0]);
        close(entrada[1]);
        return false;
    }
    // The child's environment: ours with the scratch home.
    std::vector<std::string> entorno;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) entorno.emplace_back(*e);
    entorno.push_back("HOME=" + dir_.string());
    std::vector<char*> envp;
    for (auto& e : entorno) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {kPrograma, "-t", "-q", "-r", "-p", guion};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, entrada[0], 0);
    posix_spawn_file_actions_adddup2(&acciones, salida[1], 1);
    posix_spawn_file_actions_addchdir_np(&acciones, dir_.c_str());
    pid_t pid = -1;
    const int r = posix_spawn(&pid, kPrograma, &acciones, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    close(entrada[0]);
    close(salida[1]);
    if (r != 0) {
        close(entrada[1]);
        close(salida[0]);
        error = std::string("cannot start ") + kPrograma + ": " + std::strerror(r);
        return false;
    }
    pid_ = pid;
    aGnubg_ = fdopen(entrada[1], "w");
    deGnubg_ = fdopen(salida[0], "r");
    // gnubg writes its own lines first; the script says when it is ready.
    char linea[512];
    while (std::fgets(linea, sizeof linea, deGnubg_) != nullptr) {
        if (std::strncmp(linea, "READY", 5) == 0) {
            // gnubg has read its script and set up its home: nothing there is
            // needed any more, so the folder goes now, and a match killed
            // later leaves nothing behind.
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            dir_.clear();
            return true;
        }
    }
    error = "gnubg ended before its script was ready";
    return false;
}

Gnubg::~Gnubg() {
    if (aGnubg_ != nullptr) std::fclose(aGnubg_);
    if (deGnubg_ != nullptr) std::fclose(deGnubg_);
    if (pid_ > 0) {
        int estado = 0;
        waitpid(pid_, &estado, 0);
    }
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::string Gnubg::Tablero(const Posicion& pos, int16_t color) {
    int lados[2][25] = {};
    for (int s = 0; s < 2; ++s) {
        const auto c = static_cast<int16_t>(s == 0 ? -color : color);
        for (int p = 0; p < 24; ++p) {
            const int k = pos.puntos[static_cast<size_t>(p)] * c;
            if (k > 0) lados[s][Propio(c, p)] = k;
        }
        lados[s][24] = pos.barra[static_cast<size_t>(Lado(c))];
    }
    std::string t;
    for (auto& lado : lados)
        for (int k : lado) {
            t += std::to_string(k);
            t += ' ';
        }
    return t;
}

Posicion Gnubg::Aplicar(const Posicion& pos, int16_t color, const std::vector<int>& pasos) {
    Posicion r = pos;
    const auto yo = static_cast<size_t>(Lado(color));
    const auto otro = static_cast<size_t>(1 - Lado(color));
    // Propio is its own inverse: the board's point of the mover's point i.
    for (size_t k = 0; k + 1 < pasos.size(); k += 2) {
        const int desde = pasos[k], hasta = pasos[k + 1];
        if (desde == 25)
            --r.barra[yo];
        else
            r.puntos[static_cast<size_t>(Propio(color, desde - 1))] = static_cast<int8_t>(r.puntos[static_cast<size_t>(Propio(color, desde - 1))] - color);
        if (hasta <= 0) {
            ++r.fuera[yo];
            continue;
        }
        int8_t& punto = r.puntos[static_cast<size_t>(Propio(color, hasta - 1))];
        if (punto == -color) {
            punto = 0;
            ++r.barra[otro];
        }
        punto = static_cast<int8_t>(punto + color);
    }
    return r;
}

const TurnoCompleto& Gnubg::Elegir(const Posicion& pos, const Dados& dados, int16_t color) {
    gen_.Generar(pos, dados, color, turnos_, Regla::Estandar);
    if (turnos_.size() == 1) return turnos_[0];  // one choice: gnubg need not be asked
    const std::string pregunta = Tablero(pos, color) + std::to_string(dados.v1) + ' ' + std::to_string(dados.v2) + '\n';
    if (std::fputs(pregunta.c_str(), aGnubg_) < 0 || std::fflush(aGnubg_) != 0) Fallo("the process does not read");
    char linea[512];
    for (;;) {
        if (std::fgets(linea, sizeof linea, deGnubg_) == nullptr) Fallo("the process ended");
        if (std::strncmp(linea, "MOVE", 4) == 0) break;
    }
    std::vector<int> pasos;
    std::istringstream in(linea + 4);
    for (int v; in >> v;) pasos.push_back(v);
    const Posicion fin = Aplicar(pos, color, pasos);
    for (const TurnoCompleto& t : turnos_)
        if (t.final == fin) return t;
    Fallo("its move (" + std::string(linea + 5, std::strcspn(linea + 5, "\n")) + ") for " + pregunta.substr(0, pregunta.size() - 1) +
          " is no turn of the standard rule");
}

}  // namespace dorvane::match
