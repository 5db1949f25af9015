// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/Revision.h"

#include <algorithm>
#include <limits>

namespace dorvane {

// Grades moves by the winning chance they gave up. RevisarJuego carries one position through the
// record, RevisarTurno replays a turn's steps to find where it ended, and Revisar compares that
// end with the roll's other plays and passes the loss to MarcaDe. Thresholds are tested from the
// largest down, so a loss of 0.05 misses kPifia (0.08) and becomes Error. The indices in orden_
// and cerca_ refer to turnos_ as last generated, so they hold only until the next call of Revisar.
Marca MarcaDe(float perdida) {
    if (perdida >= kPifia) return Marca::Pifia;
    if (perdida >= kError) return Marca::Error;
    if (perdida >= kDudosa) return Marca::Dudosa;
    return Marca::Buena;
}

Revision Revisor::Revisar(const Posicion& antes, const Dados& dados, int16_t color, Regla regla, const Posicion& despues) {
    Revision j;
    gen_.Generar(antes, dados, color, turnos_, regla);
    j.opciones = turnos_.size();
    // With no choice to judge, marca keeps its default Forzada and the loss stays 0.
    if (turnos_.size() <= 1) {
        j.mejorTurno = turnos_.front();
        return j;  // forced
    }
    const auto otro = static_cast<int16_t>(-color);
    constexpr size_t kJugada = std::numeric_limits<size_t>::max();
    size_t jugadaEn = kJugada;
    orden_.clear();
    for (size_t i = 0; i < turnos_.size(); ++i) {
        orden_.emplace_back(red_.Evaluar(turnos_[i].final, otro), i);
        if (turnos_[i].final == despues) jugadaEn = i;
    }
    // The close candidates, taken as Experto::Elegir takes its own.
    const size_t n = Experto::Cercanos(orden_, kMirada.candidatos, kMirada.margen);
    // A jugadaEn still at kJugada matches no index, so an end missing from the list is valued
    // separately below, like a listed play outside the close candidates.
    const bool jugadaCerca =
        std::any_of(orden_.begin(), orden_.begin() + static_cast<std::ptrdiff_t>(n),
                    [&](const auto& o) { return o.second == jugadaEn; });
    // experto_ outlives the call, so the rule is set before any look ahead.
    experto_.SetRegla(regla);
    cerca_.clear();
    for (size_t c = 0; c < n; ++c) {
        const size_t i = orden_[c].second;
        cerca_.emplace_back(experto_.UnaTiradaMas(turnos_[i].final, color), i);
        if (i == jugadaEn) j.valorJugada = cerca_.back().first;
    }
    if (!jugadaCerca) {
        j.valorJugada = experto_.UnaTiradaMas(despues, color);
        // Appended last, so on a tie a close candidate is named best.
        cerca_.emplace_back(j.valorJugada, jugadaEn);
    }
    // The best, the first on a tie (the Expert's own order).
    const auto mejor = std::max_element(cerca_.begin(), cerca_.end(),
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    j.valorMejor = mejor->first;
    if (mejor->second != kJugada) {
        j.mejorTurno = turnos_[mejor->second];
    } else {
        j.mejorTurno = TurnoCompleto{};  // a play not of this roll (see Revisar)
        j.mejorTurno.final = despues;
    }
    // cerca_ holds the played move on either path, so valorMejor is at least valorJugada.
    j.perdida = std::max(0.0f, j.valorMejor - j.valorJugada);
    j.marca = MarcaDe(j.perdida);
    return j;
}

std::vector<Revision> Revisor::RevisarJuego(const Registro& registro) {
    std::vector<Revision> juicios;
    juicios.reserve(registro.turnos.size());
    Posicion pos = registro.inicio;
    for (const TurnoJugado& t : registro.turnos) juicios.push_back(RevisarTurno(t, registro.regla, pos));
    return juicios;
}

Revision Revisor::RevisarTurno(const TurnoJugado& turno, Regla regla, Posicion& pos) {
    const Dados tirada = Dados::Tirada(turno.dado1, turno.dado2);
    Posicion despues = pos;
    // The steps work on a copy, because Revisar needs the whole roll to list its plays.
    Dados dados = tirada;
    for (const PasoJugado& p : turno.pasos) AplicarPaso(despues, dados, turno.color, p.paso);
    Revision juicio = Revisar(pos, tirada, turno.color, regla, despues);
    // Advanced only now, since Revisar reads pos as the position before the move.
    pos = despues;
    return juicio;
}

}  // namespace dorvane
