// SPDX-License-Identifier: GPL-3.0-or-later
// mat_check FILE...: opens match files with Dorvane's own reader and tells, for
// each, how many turns each game has and where the chips of its last game stand
// at the end — for the test that has GNU Backgammon read our files and write its
// own for us.
//
//   FILE turns=T1,T2,... final=LEFT|RIGHT
//
// LEFT and RIGHT are the left and the right column's chips, in their own
// numbering: 25 counts, points 1..24 then the bar. A file the reader refuses is
// reported with its message, and the exit status is 1.

#include <cstdio>
#include <string>
#include <variant>

#include "game/Mat.h"

namespace {

std::string Fichas(const dorvane::Posicion& pos, int16_t color) {
    using namespace dorvane;
    std::string s;
    for (int k = 1; k <= 24; ++k) {
        const int i = color == kBlanca ? 24 - k : k - 1;
        const int n = pos.puntos[static_cast<size_t>(i)] * color;
        s += std::to_string(n > 0 ? n : 0) + ",";
    }
    return s + std::to_string(pos.barra[static_cast<size_t>(Lado(color))]);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dorvane;
    int estado = 0;
    for (int i = 1; i < argc; ++i) {
        const auto r = AbrirMat(argv[i]);
        if (const auto* e = std::get_if<ErrorMat>(&r)) {
            std::printf("%s error %s\n", argv[i], Describir(*e).c_str());
            estado = 1;
            continue;
        }
        const auto& juegos = std::get<std::vector<Registro>>(r);
        std::string turnos;
        for (const Registro& g : juegos) turnos += (turnos.empty() ? "" : ",") + std::to_string(g.turnos.size());
        const Registro& ultimo = juegos.back();
        const Posicion fin = ultimo.Final();
        std::printf("%s turns=%s final=%s|%s\n", argv[i], turnos.c_str(), Fichas(fin, ultimo.izquierda).c_str(),
                    Fichas(fin, static_cast<int16_t>(-ultimo.izquierda)).c_str());
    }
    return estado;
}
