// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/Computer.h"

#include <cassert>
#include <cstring>
#include <functional>
#include <utility>

namespace dorvane {

// ---- The candidate list -----------------------------------------------------------

void ListaOrdenada::AddItem(int16_t puntaje, int16_t punto) {
    assert(puntaje >= 10 && puntaje <= 99 && punto >= 0 && punto <= 23);
    if (n_ == kCapacidad) return;
    const std::array<char, 4> key = {static_cast<char>('0' + puntaje / 10), static_cast<char>('0' + puntaje % 10),
                                     static_cast<char>('0' + punto / 10), static_cast<char>('0' + punto % 10)};
    // Ascending text order: the new key goes after every key not greater than it.
    int k = n_;
    while (k > 0 && std::memcmp(keys_[k - 1].data(), key.data(), 4) > 0) {
        keys_[k] = keys_[k - 1];
        --k;
    }
    keys_[k] = key;
    ++n_;
}

int16_t ListaOrdenada::PuntoMayor() const {
    assert(n_ > 0);
    const auto& key = keys_[n_ - 1];
    return static_cast<int16_t>((key[2] - '0') * 10 + (key[3] - '0'));
}

// ---- The computer's turn ----------------------------------------------------------

Computer::Computer(Board& board) : board_(board), estado_(board.estado()), p_(board.programa()) {}

void Computer::SetRed(const Red* red) {
    experto_.reset();
    red_ = nullptr;
    planValido_ = false;
    if (red != nullptr && !red->Vacia()) {
        red_ = red;
        experto_ = std::make_shared<Experto>(*red, Experto::kNivel);
    }
}

bool Computer::SigueElTurno() const { return estado_.Turno == kCafe && estado_.Jugando; }

Tarea Computer::Tirar_Computer() {
    // The turn ends when a step hands it to white: the last die used, a pass,
    // the fifteenth chip borne off.
    planValido_ = false;  // a new turn: the Expert chooses it afresh
    while (SigueElTurno()) co_await Paso();
}

Tarea Computer::Paso() {
    if (!SigueElTurno()) co_return;
    ultima_ = {};

    // The larger die first; a used die is 0.
    int16_t LDado1 = estado_.Valor_Dado1;
    int16_t Ldado2 = estado_.Valor_Dado2;
    if (estado_.Valor_Dado1 < estado_.Valor_Dado2) std::swap(LDado1, Ldado2);

    co_await Pausa();
    if (watcher_ != nullptr) watcher_->AntesDelPaso(LDado1, Ldado2);

    const int16_t dado1 = estado_.Valor_Dado1, dado2 = estado_.Valor_Dado2;
    const uint8_t dobles = estado_.Dobles;
    if (p_.Nivel == 3 && experto_)
        co_await Paso_Experto();
    else if (!estado_.LST[kBarraCafe].Empty())
        Meter_Ficha(LDado1, Ldado2);
    else if (estado_.Cafes_En_Casa)
        Sacar(LDado1, Ldado2);
    else
        Buscar_Tiro(LDado1, Ldado2);

    // A step that used no die and kept the turn would come round again for ever:
    // hand the turn over instead.
    if (SigueElTurno() && estado_.Valor_Dado1 == dado1 && estado_.Valor_Dado2 == dado2 && estado_.Dobles == dobles) {
        ultima_ = {Jugada::Tipo::Forzar, -1, -1};
        board_.PasarTurno();
    }
    if (watcher_ != nullptr) watcher_->DespuesDelPaso(ultima_);
}

Tarea Computer::Pausa() {
    const int veces = p_.Velocidad;  // read once
    for (int k = 1; k <= veces; ++k)
        for (int y = 0; y < 3; ++y) co_await board_.Delay(32000);
}

// ---- Moves ---------------------------------------------------------------------------

bool Computer::Abierto(int16_t punto) const {
    return !(estado_.Puntos[punto].Color == kBlanca && estado_.LST[punto].Count() >= 2);
}

void Computer::Entrar(int16_t punto) {
    ultima_ = {Jugada::Tipo::Entrar, kBarraCafe, punto};
    board_.Levantar(kOrigenBarraCafe);
    board_.Mover(kCafe, estado_.LST[kBarraCafe].Top(), punto);
}

void Computer::SacarDe(int16_t punto) {
    ultima_ = {Jugada::Tipo::Sacar, punto, kFueraCafe};
    board_.Levantar(punto);
    board_.Adios_DragDrop(0, Ficha_Ref{Arreglo::Cafe, estado_.LST[punto].Top()});
}

void Computer::MoverDe(int16_t punto, int16_t d) {
    const auto hasta = static_cast<int16_t>(punto - d);
    ultima_ = {Jugada::Tipo::Mover, punto, hasta};
    board_.Levantar(punto);
    board_.Mover(kCafe, estado_.LST[punto].Top(), hasta);
}

void Computer::Pasar() {
    // Under the standard rule a level's own search may find nothing it may play
    // where another step is allowed: that step is played rather than a pass.
    if (p_.Estandar && PasoPermitido()) return;
    ultima_ = {Jugada::Tipo::Pasar, -1, -1};
    board_.mnuPasar_Click(Actor::Computadora);
}

bool Computer::Permite(int16_t desde, int16_t hasta) {
    if (!p_.Estandar) return true;
    return gen_.Permitido(Posicion::De(estado_), Dados::De(estado_), kCafe,
                          PasoTurno{static_cast<int8_t>(desde), static_cast<int8_t>(hasta)}, Regla::Estandar);
}

bool Computer::PasoPermitido() {
    const Posicion pos = Posicion::De(estado_);
    const Dados dados = Dados::De(estado_);
    std::array<PasoTurno, 30> pasos;
    const int n = PasosPosibles(pos, dados, kCafe, pasos);
    for (int k = 0; k < n; ++k) {
        const PasoTurno p = pasos[static_cast<size_t>(k)];
        if (!gen_.Permitido(pos, dados, kCafe, p, Regla::Estandar)) continue;
        if (p.desde == kOrigenBarraCafe)
            Entrar(p.hasta);
        else if (p.hasta == kFueraCafe)
            SacarDe(p.desde);
        else
            MoverDe(p.desde, static_cast<int16_t>(p.desde - p.hasta));
        return true;
    }
    return false;
}

// ---- The Expert -------------------------------------------------------------------------

Tarea Computer::Paso_Experto() {
    Posicion ahora = Posicion::De(estado_);
    Dados dados = Dados::De(estado_);
    if (!planValido_ || !(ahora == esperado_) || planPaso_ >= plan_.n) {
        // The turn is chosen away from the window's thread, which goes on
        // answering meanwhile. A thought still running for a game that is gone
        // keeps its own Expert: this one takes another.
        auto eleccion = std::make_shared<TurnoCompleto>();
        for (;;) {
            if (experto_.use_count() > 1) experto_ = std::make_shared<Experto>(*red_, Experto::kNivel);
            const Regla regla = p_.Estandar ? Regla::Estandar : Regla::Libre;
            std::function<void()> trabajo = [experto = experto_, eleccion, ahora, dados, regla] {
                experto->SetRegla(regla);
                *eleccion = experto->Elegir(ahora, dados, kCafe);
            };
            co_await board_.Pensar(trabajo);
            if (!SigueElTurno()) co_return;
            // The window ran while it thought: the choice holds for the board
            // as it was, so a board that changed is thought about again.
            const Posicion despues = Posicion::De(estado_);
            const Dados dadosDespues = Dados::De(estado_);
            if (despues == ahora && dadosDespues == dados) break;
            ahora = despues;
            dados = dadosDespues;
        }
        plan_ = *eleccion;
        planPaso_ = 0;
        planValido_ = true;
    }
    if (planPaso_ >= plan_.n) {
        // Nothing can be played: the Pass command is accepted.
        planValido_ = false;
        Pasar();
        co_return;
    }
    const PasoTurno paso = plan_.pasos[static_cast<size_t>(planPaso_++)];
    esperado_ = ahora;
    AplicarPaso(esperado_, dados, kCafe, paso);
    if (paso.desde == kOrigenBarraCafe)
        Entrar(paso.hasta);
    else if (paso.hasta == kFueraCafe)
        SacarDe(paso.desde);
    else
        MoverDe(paso.desde, static_cast<int16_t>(paso.desde - paso.hasta));
}

// ---- Entering from the bar --------------------------------------------------------------

void Computer::Meter_Ficha(int16_t& LDado1, int16_t& Ldado2) {
    // Brown enters with die d on point 24 - d: the larger die if it can, else the smaller.
    if (LDado1 >= 1 && LDado1 <= 6 && Abierto(static_cast<int16_t>(24 - LDado1)) &&
        Permite(kOrigenBarraCafe, static_cast<int16_t>(24 - LDado1)))
        return Entrar(static_cast<int16_t>(24 - LDado1));
    if (Ldado2 < 1 || Ldado2 > 6 || !Abierto(static_cast<int16_t>(24 - Ldado2)) ||
        !Permite(kOrigenBarraCafe, static_cast<int16_t>(24 - Ldado2)))
        return Pasar();
    Entrar(static_cast<int16_t>(24 - Ldado2));
}

// ---- Bearing off -----------------------------------------------------------------------

void Computer::Sacar(int16_t& LDado1, int16_t& Ldado2) {
    // Only a side with every chip in play at home bears off: a chip that was hit
    // and came back in has to walk home first, and the search moves it.
    if (!board_.TodasEnCasa(kCafe) || LDado1 < 1 || LDado1 > 6) return Buscar_Tiro(LDado1, Ldado2);

    auto hayCafes = [&](int p) { return !estado_.LST[p].Empty() && estado_.Puntos[p].Color == kCafe; };
    auto sacarDe = [&](int p) {
        // The tray's own judgement has the last word; what it refuses the search takes.
        if (board_.DadoParaSacar(static_cast<int16_t>(p), 0) != 0)
            SacarDe(static_cast<int16_t>(p));
        else
            Buscar_Tiro(LDado1, Ldado2);
    };

    // The larger die bears off exactly from point LDado1 - 1.
    const auto p1 = static_cast<int16_t>(LDado1 - 1);
    if (hayCafes(p1)) return sacarDe(p1);

    if (Buscar_Cafes(p1, 5) == 30) {
        // Nothing stands on p1 or further back: the larger die takes the chip
        // furthest back, the highest brown point below p1.
        const uint8_t r = Buscar_Cafes(p1, 0);
        if (r != 30) return sacarDe(r);
    } else if (Ldado2 >= 1 && Ldado2 <= 6 && hayCafes(Ldado2 - 1)) {
        // A chip stands further back than p1: only an exact smaller die bears off.
        return sacarDe(Ldado2 - 1);
    }
    Buscar_Tiro(LDado1, Ldado2);
}

// ---- The move search ------------------------------------------------------------------

uint8_t Computer::Buscar_Cafes(int16_t Ini, int16_t Fin) const {
    const int paso = Ini < Fin ? 1 : -1;
    for (int p = Ini;; p += paso) {
        if (p >= 0 && p <= 23 && !estado_.LST[p].Empty() && estado_.Puntos[p].Color == kCafe)
            return static_cast<uint8_t>(p);
        if (p == Fin) break;
    }
    return 30;
}

void Computer::Buscar_Tiro(int16_t& LDado1, int16_t& Ldado2) {
    if (p_.Nivel == 1)
        Buscar_Principiante(LDado1, Ldado2);
    else
        Buscar_Avanzado(LDado1, Ldado2);
}

// Beginner: the rearmost brown chip that can move at all, by the larger die if it
// can, else by the smaller. Hits, safety and distance play no part.
void Computer::Buscar_Principiante(int16_t LDado1, int16_t Ldado2) {
    for (int16_t i = 23; i >= 0; --i) {
        if (estado_.LST[i].Empty() || estado_.Puntos[i].Color != kCafe) continue;
        board_.Levantar(i);
        for (const int16_t d : {LDado1, Ldado2}) {
            if (d != 0 && i - d >= 0 && Abierto(static_cast<int16_t>(i - d)) && Permite(i, static_cast<int16_t>(i - d)))
                return MoverDe(i, d);
        }
    }
    Pasar();
}

// Advanced: every move of the larger die is scored and the best is played; the
// smaller die is tried only when the larger has no move at all.
void Computer::Buscar_Avanzado(int16_t& LDado1, int16_t& Ldado2) {
    bool cambiado = false;
    for (;;) {
        Pasada(LDado1);
        if (!Lista.Empty()) break;
        if (Ldado2 == 0) return Pasar();
        std::swap(LDado1, Ldado2);
        cambiado = !cambiado;
        // Back in their first order: neither die has a move.
        if (!cambiado) return Pasar();
    }
    const int16_t p = Lista.PuntoMayor();
    Lista.Clear();
    MoverDe(p, LDado1);
}

void Computer::Pasada(int16_t d) {
    if (d < 1 || d > 6) return;
    // Moves the rule forbids are scored as the others, then left out: the
    // allowed ones keep the scores and the order they would have had.
    bool primera = true;
    for (int16_t i = 23; i >= d; --i) {
        if (estado_.Puntos[i].Color != kCafe) continue;
        const auto t = static_cast<int16_t>(i - d);
        if (!Abierto(t)) continue;
        const bool rearmost = primera;
        primera = false;

        // A lone chip is best moved (it is exposed), a pair is best kept.
        const int16_t n = estado_.LST[i].Count();
        int s = n == 1 ? 21 : n == 2 ? 19 : 20;

        // The rearmost chip that can move: more so when it lags far behind the
        // others, or when it is the last chip still out on the far side.
        if (rearmost) {
            s += 1;
            const uint8_t r = Buscar_Cafes(static_cast<int16_t>(i - 1), 0);
            if (i - r >= 7)
                s += 1;
            else if (i <= 11 && Buscar_Cafes(static_cast<int16_t>(i + 1), 23) == 30)
                s += 2;
        }

        // Hitting is good, covering a lone brown chip better, an empty point poor.
        switch (estado_.Puntos[t].Color) {
            case kBlanca:
                s += 2;
                break;
            case kCafe:
                s += estado_.LST[t].Count() == 1 ? 4 : 2;
                break;
            default:
                s -= 1;
                break;
        }
        if (Permite(i, t)) Lista.AddItem(static_cast<int16_t>(s), i);
    }
}

}  // namespace dorvane
