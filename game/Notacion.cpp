// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Notacion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace dorvane {

namespace {

// In board terms a point is an index from 0 to 23. The codes for the bar and the trays lie outside
// that range, which is how ConGolpes and Camino tell them from points.
bool EnTablero(int t) { return t >= 0 && t <= 23; }
// Camino adds a die straight to this value, so a chip enters on the right point only while the
// bar's code lies one step before the mover's 24 point: -1 for white, 24 for the other side.
int8_t Barra(int16_t color) { return color == kBlanca ? kOrigenBarraBlanca : kOrigenBarraCafe; }
int8_t Bandeja(int16_t color) { return color == kBlanca ? kFueraBlanca : kFueraCafe; }

// The board's index of the mover's point `n` (1..24).
int8_t Indice(int16_t color, int n) { return static_cast<int8_t>(color == kBlanca ? 24 - n : n - 1); }

// The word depends on the end of the move: 25 is "bar" only as a start and 0 is "off" only as a
// destination. With `palabras` false both stay as digits.
std::string Numero(int n, bool desde, bool palabras = true) {
    if (!palabras) return std::to_string(n);
    if (desde && n == 25) return "bar";
    if (!desde && n == 0) return "off";
    return std::to_string(n);
}

// ---- Writing ------------------------------------------------------------------

// A chip's way through the turn: where it started, the points it stopped on
// (with whether it hit there), and how many chips went the same way.
struct Tramo {
    int desde = 0;                                // the mover's number
    std::vector<std::pair<int, bool>> paradas;   // the mover's numbers, the last is where it ended
    int veces = 1;
    // `veces` is left out so that a path already counted still matches. The hit flags do count: of
    // two chips going 8/5 where the first hits, the paths differ and come out as "8/5* 8/5", not
    // as one move with a count.
    bool operator==(const Tramo& o) const { return desde == o.desde && paradas == o.paradas; }
};

std::string Escribir(const Tramo& t) {
    std::string s = Numero(t.desde, true);
    for (size_t k = 0; k < t.paradas.size(); ++k) {
        const auto [n, comio] = t.paradas[k];
        // A stop on the way is written only where the chip hit.
        if (k + 1 < t.paradas.size() && !comio) continue;
        s += '/' + Numero(n, false);
        if (comio) s += '*';
    }
    if (t.veces > 1) s += '(' + std::to_string(t.veces) + ')';
    return s;
}

}  // namespace

// The inverse of Indice, with the bar added as 25. White's index 0 is its 24 point and index 23
// its 1 point; for the other side index 0 is the 1 point.
int NumeroDesde(int16_t color, int desde) {
    if (desde == Barra(color)) return 25;
    return color == kBlanca ? 24 - desde : desde + 1;
}

int NumeroHasta(int16_t color, int hasta) {
    if (hasta == Bandeja(color)) return 0;
    return color == kBlanca ? 24 - hasta : hasta + 1;
}

// Replays the steps on a copy, because whether a step hits depends on those before it: the second
// chip to land on a point finds its own side there. The steps must be legal and in playing order,
// as nothing is checked here.
std::vector<PasoJugado> ConGolpes(const Posicion& antes, int16_t color, const std::vector<PasoTurno>& pasos) {
    Posicion pos = antes;
    std::vector<PasoJugado> jugados;
    jugados.reserve(pasos.size());
    for (const PasoTurno& p : pasos) {
        const bool enTablero = p.hasta >= 0 && p.hasta < 24;
        // Counts are signed by side, so equality with -color means exactly one chip of the other
        // side.
        const bool comio = enTablero && pos.puntos[static_cast<size_t>(p.hasta)] == -color;
        jugados.push_back({p, comio});
        // By hand, not by the dice: the steps were the rules' own.
        if (p.desde >= 0 && p.desde < 24)
            pos.puntos[static_cast<size_t>(p.desde)] = static_cast<int8_t>(pos.puntos[static_cast<size_t>(p.desde)] - color);
        else
            --pos.barra[static_cast<size_t>(Lado(color))];
        // A chip that leaves the board needs no more bookkeeping: the copy is thrown away and no
        // later hit test reads the trays.
        if (!enTablero) continue;
        if (comio) {
            // The hit chip has to go before the mover's is added. Otherwise -1 + 1 would leave the
            // point empty and later steps would start from a wrong count.
            pos.puntos[static_cast<size_t>(p.hasta)] = 0;
            ++pos.barra[static_cast<size_t>(Lado(static_cast<int16_t>(-color)))];
        }
        pos.puntos[static_cast<size_t>(p.hasta)] = static_cast<int8_t>(pos.puntos[static_cast<size_t>(p.hasta)] + color);
    }
    return jugados;
}

// The ungrouped forms write the steps one by one in playing order. The grouped form joins steps
// into paths, merges equal paths and sorts them, so its order can differ from the order played;
// LeerJugada copes by trying other orders.
std::string FormatearPasos(int16_t color, const std::vector<PasoJugado>& pasos, Forma forma) {
    std::string s;
    if (forma != Forma::Agrupada) {
        const bool palabras = forma == Forma::Pasos;
        for (const PasoJugado& p : pasos) {
            if (!s.empty()) s += ' ';
            s += Numero(NumeroDesde(color, p.paso.desde), true, palabras) + '/' +
                 Numero(NumeroHasta(color, p.paso.hasta), false, palabras);
            if (p.comio) s += '*';
        }
        return s;
    }
    // Each step goes on with the latest chip that stopped where it starts.
    std::vector<Tramo> tramos;
    // With steps 24 to 18 and 18 to 13, the second starts where the first path ends and extends
    // it, giving "24/13". Chips of one side are alike, so it does not matter whether another chip
    // already stood on 18.
    for (const PasoJugado& p : pasos) {
        const int desde = NumeroDesde(color, p.paso.desde);
        const int hasta = NumeroHasta(color, p.paso.hasta);
        // Reading `paradas.back()` needs no check, since a path is created with its first stop.
        // The test against 0 keeps a chip that went off from being continued.
        auto sigue = std::find_if(tramos.rbegin(), tramos.rend(),
                                  [&](const Tramo& t) { return t.paradas.back().first == desde && desde != 0; });
        if (sigue != tramos.rend())
            sigue->paradas.push_back({hasta, p.comio});
        else
            tramos.push_back({desde, {{hasta, p.comio}}});
    }
    // Chips that went the same way are one move counted; the farthest first.
    std::vector<Tramo> unidos;
    for (const Tramo& t : tramos) {
        auto igual = std::find(unidos.begin(), unidos.end(), t);
        if (igual != unidos.end())
            ++igual->veces;
        else
            unidos.push_back(t);
    }
    // Higher starts come first, so the bar (25) leads. From the same start the path ending lower
    // goes first, 8/3 before 8/7, and the stable sort leaves ties in playing order.
    std::stable_sort(unidos.begin(), unidos.end(), [](const Tramo& a, const Tramo& b) {
        if (a.desde != b.desde) return a.desde > b.desde;
        return a.paradas.back().first < b.paradas.back().first;
    });
    for (const Tramo& t : unidos) {
        if (!s.empty()) s += ' ';
        s += Escribir(t);
    }
    return s;
}

// The larger die is written first, so 1 and 3 give "31:". A turn without steps ends at the colon,
// with no trailing space.
std::string FormatearTurno(const TurnoJugado& turno, Forma forma) {
    const int mayor = std::max(turno.dado1, turno.dado2), menor = std::min(turno.dado1, turno.dado2);
    std::string s = std::to_string(mayor) + std::to_string(menor) + ':';
    const std::string pasos = FormatearPasos(turno.color, turno.pasos, forma);
    if (!pasos.empty()) s += ' ' + pasos;
    return s;
}

std::string_view Describir(MotivoNotacion motivo) {
    switch (motivo) {
        case MotivoNotacion::Vacia: return "no move was given";
        case MotivoNotacion::Malformada: return "not a move in the notation";
        case MotivoNotacion::PuntoInvalido: return "no such point";
        case MotivoNotacion::SinFicha: return "no chip of the side stands there";
        case MotivoNotacion::BarraPrimero: return "a chip on the bar has to enter first";
        case MotivoNotacion::Atras: return "against the direction of play";
        case MotivoNotacion::Bloqueado: return "the point is held by the other side";
        case MotivoNotacion::NoEnCasa: return "not every chip is home";
        case MotivoNotacion::SinDado: return "no die fits";
        case MotivoNotacion::NoPermitido: return "the standard rule forbids it";
    }
    return "";
}

// ---- Reading --------------------------------------------------------------------

namespace {

// One move of the text: the points it names, in the mover's numbers, and how
// many chips make it.
struct Ficha {
    // Kept as typed, before lowercasing, so that an error can quote it.
    std::string texto;
    std::vector<int> puntos;
    int veces = 1;
};

std::string Minusculas(std::string_view s) {
    std::string r(s);
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// "13/7*/1", "bar/22", "6/off", "8/5(2)". Numbers outside 0..25 are kept for
// the caller to refuse as points.
std::optional<Ficha> Partir(std::string_view texto) {
    Ficha f;
    f.texto = std::string(texto);
    std::string s = Minusculas(texto);
    if (const size_t abre = s.find('('); abre != std::string::npos) {
        // The parenthesis must close at the very end and hold something: in "8/5()" `abre` is 3
        // and the size 5, so 5 > 4 refuses it, while "8/5(2)" passes with 5 > 5 false.
        if (s.back() != ')' || abre + 2 > s.size() - 1) return std::nullopt;
        const std::string n = s.substr(abre + 1, s.size() - abre - 2);
        // Four is the most steps a turn can have, with a double.
        if (n.size() != 1 || n[0] < '1' || n[0] > '4') return std::nullopt;
        f.veces = n[0] - '0';
        s.resize(abre);
    }
    size_t i = 0;
    // The `<=` gives a trailing slash one more round: "8/5/" yields an empty last part, which is
    // refused below. An empty text is refused the same way.
    while (i <= s.size()) {
        const size_t barra = std::min(s.find('/', i), s.size());
        std::string parte = s.substr(i, barra - i);
        // The hit mark is accepted but not stored; what a step hits follows from the position it
        // is played in.
        if (!parte.empty() && parte.back() == '*') parte.pop_back();
        if (parte == "bar") {
            f.puntos.push_back(25);
        } else if (parte == "off") {
            f.puntos.push_back(0);
        } else {
            // Three digits at most keep atoi far from overflow. A number such as 999 passes here
            // and is refused by LeerJugada as PuntoInvalido.
            if (parte.empty() || parte.size() > 3) return std::nullopt;
            for (char c : parte)
                if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            f.puntos.push_back(std::atoi(parte.c_str()));
        }
        i = barra + 1;
    }
    if (f.puntos.size() < 2) return std::nullopt;
    return f;
}

struct Lector {
    int16_t color;
    Regla regla;
    GeneradorTurnos& gen;

    // `prohibido` is set but never cleared here, so one refusal by the rule anywhere in a search
    // is remembered for PorQue. The caller has to start it at false.
    bool Acepta(const Posicion& pos, const Dados& d, PasoTurno p, bool& prohibido) const {
        if (DadoDelPaso(pos, d, color, p) == 0) return false;
        if (regla == Regla::Estandar && !gen.Permitido(pos, d, color, p, regla)) {
            prohibido = true;
            return false;
        }
        return true;
    }

    // One chip from `desde` to `hasta` (board terms) by one die or several, through
    // open points; a way that hits on the way only when `comerEnCamino`.
    bool Camino(Posicion& pos, Dados& d, int desde, int hasta, bool comerEnCamino, int profundidad,
                std::vector<PasoTurno>& pasos, bool& prohibido) const {
        // `pos`, `d` and `pasos` change only when a way is found, since longer ways are tried on
        // copies. Jugar relies on this when it searches a second time after a failure.
        const PasoTurno directo{static_cast<int8_t>(desde), static_cast<int8_t>(hasta)};
        if (Acepta(pos, d, directo, prohibido)) {
            AplicarPaso(pos, d, color, directo);
            pasos.push_back(directo);
            return true;
        }
        // The direct step is tried before this test, so depths 0 to 3 allow four steps, all that a
        // double gives.
        if (profundidad == 3) return false;
        const std::array<int, 2> valores = {d.vis1 ? d.v1 : 0, d.vis2 ? d.v2 : 0};
        for (size_t k = 0; k < 2; ++k) {
            const int v = valores[k];
            // A spent die counts as 0 and is skipped. A second die equal to the first would only
            // repeat the same search.
            if (v == 0 || (k == 1 && v == valores[0])) continue;
            // The colour is also the direction along the indexes. For 13/4 with 6 and 3, white
            // goes from 11 to 20: no die plays 9, so it tries a stop on 17, and if that fails one
            // on 14, from where the 6 finishes.
            const int parada = desde + color * v;
            if (!EnTablero(parada)) continue;
            // Short of the destination (a tray lies beyond every point).
            if (hasta != Bandeja(color) && (hasta - parada) * color <= 0) continue;
            // This catches a lone chip of the other side only; a stop that is held is left for
            // Acepta to refuse.
            if (!comerEnCamino && pos.puntos[static_cast<size_t>(parada)] == -color) continue;
            const PasoTurno p{static_cast<int8_t>(desde), static_cast<int8_t>(parada)};
            if (!Acepta(pos, d, p, prohibido)) continue;
            Posicion p2 = pos;
            Dados d2 = d;
            AplicarPaso(p2, d2, color, p);
            std::vector<PasoTurno> resto = pasos;
            resto.push_back(p);
            if (Camino(p2, d2, parada, hasta, comerEnCamino, profundidad + 1, resto, prohibido)) {
                pos = p2;
                d = d2;
                pasos = std::move(resto);
                return true;
            }
        }
        return false;
    }

    // Why no way leads from `desde` to `hasta`.
    MotivoNotacion PorQue(const Posicion& pos, const Dados& d, int desde, int hasta, bool prohibido) const {
        // The tests run from the most basic cause to the least, so a missing chip is reported
        // before a bad distance. `pos` and `d` are as the earlier moves of the text left them.
        const int lado = Lado(color);
        if (desde == Barra(color)) {
            if (pos.barra[lado] == 0) return MotivoNotacion::SinFicha;
        } else {
            if (pos.puntos[static_cast<size_t>(desde)] * color <= 0) return MotivoNotacion::SinFicha;
            if (pos.barra[lado] > 0) return MotivoNotacion::BarraPrimero;
        }
        if (prohibido) return MotivoNotacion::NoPermitido;
        if (hasta == Bandeja(color)) {
            const int casa = color == kBlanca ? 18 : 0;
            // Chips already off plus those on the six home points; the max drops the other side's
            // negative counts. At 15 every chip is home, so what is missing is a die.
            int cuenta = pos.fuera[lado];
            for (int i = casa; i < casa + 6; ++i) cuenta += std::max(0, pos.puntos[static_cast<size_t>(i)] * color);
            return cuenta == 15 ? MotivoNotacion::SinDado : MotivoNotacion::NoEnCasa;
        }
        if (pos.puntos[static_cast<size_t>(hasta)] * color <= -2) return MotivoNotacion::Bloqueado;
        // The distance by the dice left, had every point on the way been open.
        const int distancia = std::abs(hasta - desde);
        const int a = d.vis1 ? d.v1 : 0, b = d.vis2 ? d.v2 : 0;
        // For a double `usos` is the number of steps left. With four 3s left the reachable
        // distances are 3, 6, 9 and 12; with 6 and 3 they are 6, 3 and 9. A distance within reach
        // that still failed means the way was blocked.
        const int usos = d.vis1 && a == b ? d.dobles + 2 : (a ? 1 : 0) + (b ? 1 : 0);
        bool alcanza = distancia == a || distancia == b || (a && b && a != b && distancia == a + b);
        if (a == b && a != 0)
            for (int k = 1; k <= usos; ++k) alcanza = alcanza || distancia == k * a;
        return alcanza ? MotivoNotacion::Bloqueado : MotivoNotacion::SinDado;
    }

    // Plays the moves in the order given; the first that fails is reported.
    std::optional<ErrorNotacion> Jugar(const std::vector<Ficha>& fichas, const std::vector<size_t>& orden,
                                       Posicion pos, Dados d, std::vector<PasoTurno>& pasos) const {
        // LeerJugada passes the same vector for every order it tries, so steps of a failed attempt
        // must go. `pos` and `d` are taken by value and start afresh each time.
        pasos.clear();
        for (size_t i : orden) {
            const Ficha& f = fichas[i];
            for (int vez = 0; vez < f.veces; ++vez) {
                // Each pair of neighbouring points is a search of its own, so "13/7/1" has to stop
                // on 7.
                for (size_t k = 0; k + 1 < f.puntos.size(); ++k) {
                    // The bar and the tray are handled apart because Indice covers only 1 to 24.
                    const int desde = f.puntos[k] == 25 ? Barra(color) : Indice(color, f.puntos[k]);
                    const int hasta = f.puntos[k + 1] == 0 ? Bandeja(color) : Indice(color, f.puntos[k + 1]);
                    bool prohibido = false;
                    // With no dice left the answer is SinDado whatever stands on the points;
                    // PorQue might otherwise blame a missing chip or a held point.
                    if (d.Agotados()) return ErrorNotacion{i, f.texto, MotivoNotacion::SinDado};
                    // Escribir names the stops where a chip hit, so a text that names none is
                    // first read as a way without such hits. A way that hits is taken only when
                    // there is no other.
                    if (Camino(pos, d, desde, hasta, false, 0, pasos, prohibido)) continue;
                    if (Camino(pos, d, desde, hasta, true, 0, pasos, prohibido)) continue;
                    return ErrorNotacion{i, f.texto, PorQue(pos, d, desde, hasta, prohibido)};
                }
            }
        }
        return std::nullopt;
    }
};

}  // namespace

std::variant<std::vector<PasoTurno>, ErrorNotacion> LeerJugada(std::string_view texto, const Posicion& pos,
                                                                const Dados& dados, int16_t color, Regla regla) {
    std::vector<Ficha> fichas;
    size_t i = 0;
    while (i < texto.size()) {
        if (std::isspace(static_cast<unsigned char>(texto[i]))) {
            ++i;
            continue;
        }
        size_t fin = i;
        while (fin < texto.size() && !std::isspace(static_cast<unsigned char>(texto[fin]))) ++fin;
        const std::string_view palabra = texto.substr(i, fin - i);
        const size_t indice = fichas.size();
        std::optional<Ficha> f = Partir(palabra);
        if (!f) return ErrorNotacion{indice, std::string(palabra), MotivoNotacion::Malformada};
        for (size_t k = 0; k < f->puntos.size(); ++k) {
            const int n = f->puntos[k];
            const bool origen = k == 0, destino = k + 1 == f->puntos.size();
            // The bar can only begin a move and the tray can only end one.
            if (n > 25 || (n == 25 && !origen) || (n == 0 && !destino))
                return ErrorNotacion{indice, f->texto, MotivoNotacion::PuntoInvalido};
            // The mover's numbers must fall at each stop, so "8/8" is refused here as well as
            // "5/8".
            if (k > 0 && n >= f->puntos[k - 1]) return ErrorNotacion{indice, f->texto, MotivoNotacion::Atras};
        }
        fichas.push_back(std::move(*f));
        i = fin;
    }
    if (fichas.empty()) return ErrorNotacion{0, "", MotivoNotacion::Vacia};
    // No turn has more than four steps, so the fifth move is the one reported. The limit also
    // keeps the orders tried below to 24.
    if (fichas.size() > 4) return ErrorNotacion{4, fichas[4].texto, MotivoNotacion::SinDado};

    // One generator per thread, reused between calls and not shared across threads.
    thread_local GeneradorTurnos gen;
    const Lector lector{color, regla, gen};
    std::vector<size_t> orden(fichas.size());
    // The ascending start is needed for std::next_permutation to reach every other order before it
    // returns false.
    for (size_t k = 0; k < orden.size(); ++k) orden[k] = k;
    std::vector<PasoTurno> pasos;
    const std::optional<ErrorNotacion> error = lector.Jugar(fichas, orden, pos, dados, pasos);
    // Success means that each move written could be played; dice left over are not looked at here.
    if (!error) return pasos;
    // The moves as written may need another order ("6/off 8/6" once the 8 is home).
    while (std::next_permutation(orden.begin(), orden.end()))
        if (!lector.Jugar(fichas, orden, pos, dados, pasos)) return pasos;
    // The error of the order as written, not of the last one tried, so that its reason fits what
    // the reader typed.
    return *error;
}

}  // namespace dorvane
