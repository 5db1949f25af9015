// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-review: every move of every game of match files, judged as the Expert
// judges it (its network and its look one roll further, under the rule each
// game was played by): the winning chance the move lost against the best move
// of the roll, the best move and its mark.
//
//   dorvane-review [--by-player] [--weights FILE] FILE.mat...
//
// For each file, a line "# FILE" (with --by-player, "# FILE a=NAME b=NAME", the
// players of the first game's left and right columns), then one line per turn:
//
//   game=G move=M side=white|brown player="NAME" dice=DD played="STEPS" best="STEPS" loss=0.0000 mark=MARK
//
// G counts the file's games from 1, M the game's turns from 1 (both sides');
// NAME is the mover's name as the file gives it;
// DD the dice, the larger first; the steps in the notation ("13/8 13/11",
// "bar/22*", "6/off", "" for a turn with none). MARK is forced (one legal play
// or none: its loss is 0 and it is not counted), good (lost under 0.02),
// doubtful (0.02 or more), error (0.04 or more) or blunder (0.08 or more).
// Then the file's closing line:
//
//   moves=N errors=E blunders=B white_loss=X brown_loss=Y
//
// N the moves judged (forced moves left out), E those marked error (0.04 up to
// 0.08), B those marked blunder (0.08 or more): an error is not also a blunder,
// and doubtful moves are in neither. X and Y are the mean loss per judged move
// of white and of brown. With --by-player the closing line is instead
//
//   a_loss=X b_loss=Y
//
// the mean loss per judged move of the player of each game's left column (a)
// and right column (b). After the last file, "# all F files" (F the files
// read) and the same closing line over all of them.
//
// A file that cannot be read or is not a sound match file is named on the
// standard error with the line at fault, and the others are still reviewed;
// the exit status is then 1. It is 2 for bad arguments or unreadable weights.

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "computer/Red.h"
#include "computer/Revision.h"
#include "game/Mat.h"
#include "game/Notacion.h"

namespace {

using namespace dorvane;

const char* Nombre(Marca m) {
    switch (m) {
        case Marca::Forzada: return "forced";
        case Marca::Buena: return "good";
        case Marca::Dudosa: return "doubtful";
        case Marca::Error: return "error";
        case Marca::Pifia: return "blunder";
    }
    return "?";
}

// The sums a closing line is made of.
struct Cuenta {
    long movidas = 0, errores = 0, pifias = 0;
    double perdida[2] = {0, 0};  // by side (Lado) or, with --by-player, by column (0 left)
    long porLado[2] = {0, 0};

    void Sumar(const Cuenta& o) {
        movidas += o.movidas;
        errores += o.errores;
        pifias += o.pifias;
        for (int i = 0; i < 2; ++i) {
            perdida[i] += o.perdida[i];
            porLado[i] += o.porLado[i];
        }
    }
    double Media(int i) const { return porLado[i] == 0 ? 0.0 : perdida[i] / static_cast<double>(porLado[i]); }
    void Cerrar(bool porJugador) const {
        if (porJugador)
            std::printf("a_loss=%.4f b_loss=%.4f\n", Media(0), Media(1));
        else
            std::printf("moves=%ld errors=%ld blunders=%ld white_loss=%.4f brown_loss=%.4f\n", movidas, errores, pifias,
                        Media(0), Media(1));
    }
};

std::vector<PasoJugado> Pasos(const TurnoCompleto& t, const Posicion& antes, int16_t color) {
    return ConGolpes(antes, color, std::vector<PasoTurno>(t.pasos.begin(), t.pasos.begin() + t.n));
}

}  // namespace

int main(int argc, char** argv) {
    std::string pesos = DORVANE_EXPERT_WEIGHTS_DEFAULT;
    bool porJugador = false;
    std::vector<std::string> archivos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--by-player") {
            porJugador = true;
        } else if (a == "--weights" && i + 1 < argc) {
            pesos = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            archivos.clear();
            break;
        } else {
            archivos.push_back(a);
        }
    }
    if (archivos.empty()) {
        std::fprintf(stderr, "usage: %s [--by-player] [--weights FILE] FILE.mat...\n", argv[0]);
        return 2;
    }
    Red red;
    std::string error;
    if (!red.Cargar(pesos, error)) {
        std::fprintf(stderr, "the Expert's weights %s: %s\n", pesos.c_str(), error.c_str());
        return 2;
    }
    const TablaSacar tabla;
    red.SetTabla(&tabla);
    Revisor revisor(red);
    Cuenta total;
    int estado = 0;
    size_t leidos = 0;
    for (const std::string& archivo : archivos) {
        const auto leido = AbrirMat(archivo);
        if (const auto* e = std::get_if<ErrorMat>(&leido)) {
            std::fprintf(stderr, "%s: %s\n", archivo.c_str(), Describir(*e).c_str());
            estado = 1;
            continue;
        }
        const auto& juegos = std::get<std::vector<Registro>>(leido);
        ++leidos;
        if (porJugador) {
            const Registro& r = juegos.front();
            const int izq = Lado(r.izquierda);
            std::printf("# %s a=%s b=%s\n", archivo.c_str(), r.nombres[static_cast<size_t>(izq)].c_str(),
                        r.nombres[static_cast<size_t>(1 - izq)].c_str());
        } else {
            std::printf("# %s\n", archivo.c_str());
        }
        Cuenta cuenta;
        for (size_t g = 0; g < juegos.size(); ++g) {
            const Registro& r = juegos[g];
            const std::vector<Revision> revisiones = revisor.RevisarJuego(r);
            Posicion antes = r.inicio;
            for (size_t m = 0; m < r.turnos.size(); ++m) {
                const TurnoJugado& t = r.turnos[m];
                const Revision& v = revisiones[m];
                const int hi = std::max(t.dado1, t.dado2), lo = std::min(t.dado1, t.dado2);
                std::printf("game=%zu move=%zu side=%s player=\"%s\" dice=%d%d played=\"%s\" best=\"%s\" loss=%.4f mark=%s\n",
                            g + 1, m + 1, t.color == kBlanca ? "white" : "brown",
                            r.nombres[static_cast<size_t>(Lado(t.color))].c_str(), hi, lo,
                            FormatearPasos(t.color, t.pasos).c_str(),
                            FormatearPasos(t.color, Pasos(v.mejorTurno, antes, t.color)).c_str(), v.perdida,
                            Nombre(v.marca));
                Dados dados = Dados::Tirada(t.dado1, t.dado2);
                for (const PasoJugado& p : t.pasos) AplicarPaso(antes, dados, t.color, p.paso);
                if (v.marca == Marca::Forzada) continue;
                ++cuenta.movidas;
                if (v.marca == Marca::Error) ++cuenta.errores;
                if (v.marca == Marca::Pifia) ++cuenta.pifias;
                const int i = porJugador ? (t.color == r.izquierda ? 0 : 1) : Lado(t.color);
                cuenta.perdida[i] += v.perdida;
                ++cuenta.porLado[i];
            }
        }
        cuenta.Cerrar(porJugador);
        total.Sumar(cuenta);
    }
    std::printf("# all %zu files\n", leidos);
    total.Cerrar(porJugador);
    return estado;
}
