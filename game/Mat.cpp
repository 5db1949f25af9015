// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Mat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dorvane {

namespace {

// Where the right column begins on a turn line, and the "Wins" lines' indents,
// as other programs write them.
constexpr size_t kAnchoIzquierda = 28;
constexpr size_t kAnchoNombre = 32;
constexpr std::string_view kSangriaIzquierda = "      ";
// The keys open with ';', so Leer hands such lines to Comentario before it looks for the heading.
// Each key ends just before its value: cutting it off leaves text such as `Free"]`, or the game
// number for the stream.
constexpr std::string_view kClaveRegla = "; [Dorvane Rule \"";
constexpr std::string_view kClaveIzquierda = "; [Dorvane Left \"";
constexpr std::string_view kClaveAzar = "; [Dorvane Stream ";

bool Ganado(const Posicion& pos) { return pos.fuera[0] == 15 || pos.fuera[1] == 15; }

// A recorded winner comes first, so a game can count as won without fifteen chips off. Without one
// the final position decides, and 0 means unfinished: such a game gets no "Wins" line and adds no
// point.
int16_t Ganador(const Registro& r) {
    if (r.ganador != 0) return r.ganador;
    const Posicion f = r.Final();
    return f.fuera[0] == 15 ? kBlanca : f.fuera[1] == 15 ? kCafe : int16_t{0};
}

// A name as one line can hold it: no control characters, no colon (the names
// line is split at its colons), never empty.
std::string Limpio(const std::string& nombre, const char* otro) {
    std::string s;
    for (char c : nombre) {
        // Unsigned, so that bytes from 0x80 up, as in accented UTF-8 names, are kept and not taken
        // for control characters.
        const auto u = static_cast<unsigned char>(c);
        s += u < 0x20 || u == 0x7F ? ' ' : c == ':' ? '_' : c;
    }
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return otro;
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// At least one space after the text, however long.
std::string Relleno(std::string s, size_t ancho) {
    // With a width of 28, a text of 10 characters grows to 28 and one of 30 to 31, so the right
    // column stays separate even after a long left turn.
    s.resize(std::max(ancho, s.size() + 1), ' ');
    return s;
}

// Gives text such as `31: 8/5 6/5`. A turn without steps is the dice and colon alone, which Jugar
// reads back as a turn where nothing was played.
std::string Turno(const TurnoJugado& t) {
    std::string s = std::to_string(t.dado1) + std::to_string(t.dado2) + ':';
    const std::string pasos = FormatearPasos(t.color, t.pasos, Forma::Archivo);
    if (!pasos.empty()) s += ' ' + pasos;
    return s;
}

}  // namespace

std::variant<std::string, ErrorMat> EscribirMat(const std::vector<Registro>& juegos) {
    std::string s;
    const Registro primero = juegos.empty() ? Registro{} : juegos.front();
    s += std::string(kClaveRegla) + (primero.regla == Regla::Estandar ? "Standard" : "Free") + "\"]\n";
    s += std::string(kClaveIzquierda) + (primero.izquierda == kBlanca ? "White" : "Brown") + "\"]\n";
    // Where the random stream stood before each turn's roll, for the games that know it.
    for (size_t g = 0; g < juegos.size(); ++g) {
        const auto& turnos = juegos[g].turnos;
        // One nonzero value is enough to write the whole list, zeros included, because the reader
        // matches values to turns by place. A game without turns is skipped here too.
        if (std::all_of(turnos.begin(), turnos.end(), [](const TurnoJugado& t) { return t.azar == 0; })) continue;
        s += std::string(kClaveAzar) + std::to_string(g + 1) + " \"";
        for (size_t i = 0; i < turnos.size(); ++i) {
            // Values are in hexadecimal: 31 then 0 becomes `1f 0`. A separating space, 16 digits
            // and the final zero byte need 18 characters, so 24 hold any 64-bit value.
            char hex[24];
            std::snprintf(hex, sizeof hex, "%s%llx", i == 0 ? "" : " ", static_cast<unsigned long long>(turnos[i].azar));
            s += hex;
        }
        s += "\"]\n";
    }
    s += juegos.size() == 1 ? "\n 1 point match\n" : "\n 0 point match\n";
    const int16_t izq = primero.izquierda;
    const std::string nombreIzq = Limpio(primero.nombres[static_cast<size_t>(Lado(izq))], "Player 1");
    const std::string nombreDer = Limpio(primero.nombres[static_cast<size_t>(Lado(static_cast<int16_t>(-izq)))], "Player 2");
    int puntosIzq = 0, puntosDer = 0;
    for (size_t g = 0; g < juegos.size(); ++g) {
        const Registro& r = juegos[g];
        if (!(r.inicio == Posicion::Inicial())) return ErrorMat{0, MotivoMat::Inicio, "Game " + std::to_string(g + 1), {}};
        s += "\n Game " + std::to_string(g + 1) + "\n";
        // The score shown is the one before this game, since the point is added after its "Wins"
        // line: the first game reads 0 on both sides.
        s += Relleno(" " + nombreIzq + " : " + std::to_string(puntosIzq), kAnchoNombre) + nombreDer + " : " +
             std::to_string(puntosDer) + "\n";
        // Turn lines: the left column's turn, then the right one's.
        size_t i = 0;
        for (int linea = 1; i < r.turnos.size(); ++linea) {
            std::string izquierda, derecha;
            // When the right side begins, `izquierda` stays empty and its turn is padded over.
            // Each pass takes at least one turn, whichever its colour, so the loop ends; two turns
            // in a row of one colour would fall on separate lines.
            if (r.turnos[i].color == izq) izquierda = Turno(r.turnos[i++]);
            if (i < r.turnos.size() && r.turnos[i].color != izq) derecha = Turno(r.turnos[i++]);
            char numero[16];
            std::snprintf(numero, sizeof numero, "%3d) ", linea);
            std::string l = numero;
            if (derecha.empty()) {
                l += izquierda;
            } else {
                l += Relleno(izquierda, kAnchoIzquierda) + derecha;
            }
            s += l + "\n";
        }
        const int16_t ganador = Ganador(r);
        if (ganador != 0) {
            const bool izquierdaGana = ganador == izq;
            // The left indent is 6. The right one is 5 for the number, 28 for the left column and
            // 1 more, 34 in all. Linea tells the winner by this indent alone, with its border at
            // 20.
            s += (izquierdaGana ? std::string(kSangriaIzquierda) : std::string(5 + kAnchoIzquierda + 1, ' ')) +
                 "Wins 1 point\n";
            (izquierdaGana ? puntosIzq : puntosDer) += 1;
        }
    }
    return s;
}

// ---- Reading ------------------------------------------------------------------------

namespace {

// The result is a view into the same characters, valid as long as the text it was cut from. Blank
// text gives an empty view.
std::string_view Recortar(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EmpiezaCon(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Needs exactly three characters: `52:` is dice, while `70:` and `52:13/8` are not and are handled
// as move text by Turnos.
bool EsDados(std::string_view w) {
    return w.size() == 3 && w[0] >= '1' && w[0] <= '6' && w[1] >= '1' && w[1] <= '6' && w[2] == ':';
}

bool EsDoblaje(std::string_view w) {
    const std::string m = Minusculas(w);
    return m == "doubles" || m == "takes" || m == "drops" || m == "beavers" || m == "raccoons" || m == "passes" ||
           m == "accepts" || m == "rejects";
}

struct Palabra {
    std::string_view texto;
    size_t columna;
};

// `columna` counts from the start of the line, not from `desde`, because Turnos measures it
// against the place of the parenthesis. A tab counts as one column.
std::vector<Palabra> Palabras(std::string_view linea, size_t desde) {
    std::vector<Palabra> r;
    size_t i = desde;
    while (i < linea.size()) {
        if (std::isspace(static_cast<unsigned char>(linea[i]))) {
            ++i;
            continue;
        }
        size_t f = i;
        while (f < linea.size() && !std::isspace(static_cast<unsigned char>(linea[f]))) ++f;
        r.push_back({linea.substr(i, f - i), i});
        i = f;
    }
    return r;
}

// One column's turn on a line: its dice and its moves as written.
struct Columna {
    int dado1 = 0, dado2 = 0;
    std::string jugada;
    bool derecha = false;
};

// "name : 3    other name : 1"
bool LeerNombres(std::string_view linea, std::string& izq, std::string& der) {
    // Splitting at colons lets names contain spaces. In `White side : 3    Brown : 1` the first
    // colon ends the left name, the digits after it are skipped, and what lies between them and
    // the second colon is the right name. The scores must be present but their values are not
    // kept.
    const size_t c1 = linea.find(':');
    if (c1 == std::string_view::npos) return false;
    size_t i = c1 + 1;
    while (i < linea.size() && std::isspace(static_cast<unsigned char>(linea[i]))) ++i;
    const size_t numero = i;
    while (i < linea.size() && std::isdigit(static_cast<unsigned char>(linea[i]))) ++i;
    if (i == numero) return false;
    const size_t c2 = linea.find(':', i);
    if (c2 == std::string_view::npos) return false;
    size_t j = c2 + 1;
    while (j < linea.size() && std::isspace(static_cast<unsigned char>(linea[j]))) ++j;
    const size_t numero2 = j;
    while (j < linea.size() && std::isdigit(static_cast<unsigned char>(linea[j]))) ++j;
    if (j == numero2 || !Recortar(linea.substr(j)).empty()) return false;
    izq = std::string(Recortar(linea.substr(0, c1)));
    der = std::string(Recortar(linea.substr(i, c2 - i)));
    return !izq.empty() && !der.empty();
}

// Reads one text line by line and replays it as it goes. Leer feeds Linea, which starts games,
// takes names and winners, and passes turn lines to Turnos; that splits them into columns for
// Jugar, which plays each on `pos_` with `dados_`. A turn is judged complete only when the next
// one begins or the game ends, so `inicioTurno_` keeps where it started. Leer moves the games out,
// so an object serves for one reading.
class Lector {
public:
    explicit Lector(std::string_view texto) : texto_(texto) {}

    std::variant<std::vector<Registro>, ErrorMat> Leer() {
        if (texto_.size() > kMaximoMat) return ErrorMat{0, MotivoMat::Grande, {}, {}};
        bool encabezado = false;
        size_t inicio = 0;
        while (inicio < texto_.size()) {
            size_t fin = texto_.find('\n', inicio);
            if (fin == std::string_view::npos) fin = texto_.size();
            std::string_view linea = texto_.substr(inicio, fin - inicio);
            inicio = fin + 1;
            // Counted before anything can fail, so blank and comment lines count too and errors
            // name the line an editor shows, from 1.
            ++linea_;
            texto_linea_ = linea;
            // Removed before the control character test, which would otherwise refuse every text
            // with Windows line ends.
            if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
            for (char c : linea) {
                const auto u = static_cast<unsigned char>(c);
                if ((u < 0x20 && c != '\t') || u == 0x7F) return Error(MotivoMat::Binario);
            }
            const std::string_view limpia = Recortar(linea);
            if (limpia.empty()) continue;
            // Comments are taken before the heading is demanded, because EscribirMat puts its keys
            // above the "point match" line.
            if (limpia.front() == ';') {
                Comentario(limpia);
                continue;
            }
            if (!encabezado) {
                const std::string m = Minusculas(limpia);
                // The ending has 11 characters, and a digit and a space before it make 13, as in
                // `1 point match`. The length test comes first because the subtraction would wrap
                // around on a shorter line. The number itself is not used.
                if (m.size() < 13 || m.substr(m.size() - 11) != "point match" ||
                    !std::isdigit(static_cast<unsigned char>(m[0])))
                    return Error(MotivoMat::Encabezado);
                encabezado = true;
                continue;
            }
            if (auto e = Linea(linea, limpia)) return *e;
        }
        if (!encabezado) return ErrorMat{linea_, MotivoMat::Encabezado, {}, {}};
        if (juegos_.empty()) return ErrorMat{linea_, MotivoMat::SinJuegos, {}, {}};
        // The text ended right after a "Game" line, with the names still owed.
        if (esperaNombres_) return Error(MotivoMat::Nombres);
        if (auto e = FinDeJuego()) return *e;
        // The random stream's positions belong to the games whose turns they count.
        for (auto& [juego, valores] : azares_) {
            // The lists stand before the games, so they can be matched only now. One for a game
            // that does not exist, or with three values for two turns, is dropped without an
            // error, as the moves do not depend on it.
            if (juego < 1 || juego > juegos_.size() || valores.size() != juegos_[juego - 1].turnos.size()) continue;
            for (size_t i = 0; i < valores.size(); ++i) juegos_[juego - 1].turnos[i].azar = valores[i];
        }
        return std::move(juegos_);
    }

private:
    ErrorMat Error(MotivoMat m, std::optional<ErrorNotacion> jugada = std::nullopt) const {
        std::string t(Recortar(texto_linea_));
        for (char& c : t)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        if (t.size() > 80) t.resize(80);
        return ErrorMat{linea_, m, t, std::move(jugada)};
    }

    // An unknown value leaves the setting as it was. Linea copies `regla_` into a game at its
    // "Game" line, so a rule read later affects only the games that follow.
    void Comentario(std::string_view c) {
        if (EmpiezaCon(c, kClaveRegla)) {
            const std::string_view v = c.substr(kClaveRegla.size());
            if (EmpiezaCon(v, "Free\"")) regla_ = Regla::Libre;
            if (EmpiezaCon(v, "Standard\"")) regla_ = Regla::Estandar;
        } else if (EmpiezaCon(c, kClaveAzar)) {
            // "; [Dorvane Stream 2 "1f 0 3a..."]": a game's number, then one value per turn.
            std::string_view v = c.substr(kClaveAzar.size());
            char* fin = nullptr;
            // strtoull needs a terminating zero, which a view does not promise, hence the copy.
            const std::string resto(v);
            const unsigned long long juego = std::strtoull(resto.c_str(), &fin, 10);
            if (fin == resto.c_str() || std::strncmp(fin, " \"", 2) != 0) return;
            std::vector<uint64_t> valores;
            const char* p = fin + 2;
            while (*p != '"' && *p != '\0') {
                char* f = nullptr;
                valores.push_back(std::strtoull(p, &f, 16));
                // No hexadecimal digit was found. The whole list is given up, as is one without
                // its closing quote, because a partial list could not be matched to the turns. `1f
                // 0 3a` reads as 31, 0 and 58.
                if (f == p) return;
                p = f;
                while (*p == ' ') ++p;
            }
            if (*p == '"') azares_.push_back({static_cast<size_t>(juego), std::move(valores)});
        } else if (EmpiezaCon(c, kClaveIzquierda)) {
            const std::string_view v = c.substr(kClaveIzquierda.size());
            if (EmpiezaCon(v, "White\"")) izquierda_ = kBlanca;
            if (EmpiezaCon(v, "Brown\"")) izquierda_ = kCafe;
        }
    }

    std::optional<ErrorMat> Linea(std::string_view linea, std::string_view limpia) {
        const std::string m = Minusculas(limpia);
        if (EmpiezaCon(m, "game ")) {
            // The finished game must be closed before the new record is added and `pos_` reset,
            // since FinDeJuego works on the last record and on the position it reached.
            if (auto e = FinDeJuego()) return e;
            pos_ = Posicion::Inicial();
            Registro r;
            r.regla = regla_;
            r.izquierda = izquierda_;
            juegos_.push_back(std::move(r));
            esperaNombres_ = true;
            return std::nullopt;
        }
        if (juegos_.empty()) return Error(MotivoMat::SinJuegos);
        Registro& r = juegos_.back();
        // Names are taken before "Wins" is looked for, so a player whose name begins with that
        // word is still read as a name.
        if (esperaNombres_) {
            std::string izq, der;
            if (!LeerNombres(limpia, izq, der)) return Error(MotivoMat::Nombres);
            r.nombres[static_cast<size_t>(Lado(izquierda_))] = izq;
            r.nombres[static_cast<size_t>(Lado(static_cast<int16_t>(-izquierda_)))] = der;
            esperaNombres_ = false;
            return std::nullopt;
        }
        if (EmpiezaCon(m, "wins ")) {
            // Measured on the untrimmed line, as the indent is what names the side: 6 blanks mean
            // the left player, 34 the right.
            const size_t sangria = linea.find_first_not_of(" \t");
            const int16_t ganador = sangria < 20 ? izquierda_ : static_cast<int16_t>(-izquierda_);
            // The last chip borne off has named the winner already.
            if (r.ganador != 0 && r.ganador != ganador) return Error(MotivoMat::Linea);
            r.ganador = ganador;
            return std::nullopt;
        }
        return Turnos(linea);
    }

    // "  7) 52: 13/8 13/11              31: 8/5 6/5"
    std::optional<ErrorMat> Turnos(std::string_view linea) {
        const size_t cierra = linea.find(')');
        if (cierra == std::string_view::npos) return Error(MotivoMat::Linea);
        const std::string_view numero = Recortar(linea.substr(0, cierra));
        if (numero.empty() || !std::all_of(numero.begin(), numero.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return Error(MotivoMat::Linea);
        std::vector<Columna> columnas;
        for (const Palabra& p : Palabras(linea, cierra + 1)) {
            if (EsDoblaje(p.texto)) return Error(MotivoMat::Doblaje);
            if (EsDados(p.texto)) {
                // In `  1) ` the parenthesis is at 3, so a first turn beyond column 18 is taken as
                // the right one: a left turn starts at 5, a right one written alone at 33. A
                // second turn on the line is the right one wherever it stands.
                Columna c;
                c.dado1 = p.texto[0] - '0';
                c.dado2 = p.texto[1] - '0';
                // A lone turn far from the number stands in the right column.
                c.derecha = !columnas.empty() || p.columna > cierra + 1 + kAnchoIzquierda / 2;
                columnas.push_back(std::move(c));
                continue;
            }
            if (columnas.empty()) return Error(MotivoMat::Linea);
            // The words are joined again with single spaces, so the spacing of the file does not
            // reach LeerJugada.
            if (!columnas.back().jugada.empty()) columnas.back().jugada += ' ';
            columnas.back().jugada += std::string(p.texto);
        }
        if (columnas.size() > 2) return Error(MotivoMat::Linea);
        for (const Columna& c : columnas)
            if (auto e = Jugar(c)) return e;
        return std::nullopt;
    }

    std::optional<ErrorMat> Jugar(const Columna& c) {
        Registro& r = juegos_.back();
        const int16_t color = c.derecha ? static_cast<int16_t>(-izquierda_) : izquierda_;
        if (r.ganador != 0 || Ganado(pos_)) return Error(MotivoMat::DespuesDelFin);
        if (!r.turnos.empty()) {
            // Colours must alternate across lines as well as within one, so a side that could not
            // move still needs its turn, written as bare dice.
            if (r.turnos.back().color == color) return Error(MotivoMat::Orden);
            // The turn before is over now: it must have been played out.
            if (!Cerrar(r)) return ErrorDelTurno();
        }
        // These may be overwritten only after Cerrar has judged the turn before by them. The line
        // and its text are kept because an incomplete turn shows up only when a later one begins,
        // and ErrorDelTurno must point back to this line.
        inicioTurno_ = pos_;
        lineaTurno_ = linea_;
        textoTurno_ = Error(MotivoMat::Linea).texto;
        r.AgregarTurno(color, c.dado1, c.dado2);
        dados_ = Dados::Tirada(c.dado1, c.dado2);
        if (c.jugada.empty()) return std::nullopt;  // no move could be played
        auto pasos = LeerJugada(c.jugada, pos_, dados_, color, r.regla);
        if (const auto* e = std::get_if<ErrorNotacion>(&pasos)) {
            // Text that cannot be read, or a point that does not exist, is told apart from a
            // readable move the rules refuse. The notation error goes along so that Describir can
            // quote the piece at fault.
            const bool forma = e->motivo == MotivoNotacion::Malformada || e->motivo == MotivoNotacion::PuntoInvalido;
            return Error(forma ? MotivoMat::Jugada : MotivoMat::Ilegal, *e);
        }
        // The record is kept here step by step, the position beside it: a long
        // game costs no more per turn than a short one.
        for (const PasoTurno& p : std::get<std::vector<PasoTurno>>(pasos)) {
            if (Ganado(pos_) || DadoDelPaso(pos_, dados_, color, p) == 0) return Error(MotivoMat::Ilegal);
            // Asked before AplicarPaso, which changes the point. With `color` 1 a hit needs
            // exactly -1 there, a lone opposing chip; a target outside 0 to 23 is no point and
            // hits nothing.
            const bool comio = p.hasta >= 0 && p.hasta <= 23 && pos_.puntos[static_cast<size_t>(p.hasta)] == -color;
            r.turnos.back().pasos.push_back({p, comio});
            AplicarPaso(pos_, dados_, color, p);
            // Set at the winning step, so further turns are refused and a later "Wins" line has to
            // name the same side.
            if (Ganado(pos_)) r.ganador = color;
        }
        return std::nullopt;
    }

    ErrorMat ErrorDelTurno() const { return ErrorMat{lineaTurno_, MotivoMat::Ilegal, textoTurno_, {}}; }

    // The last turn is complete: checked, and marked passed when dice were left.
    bool Cerrar(Registro& r) const {
        TurnoJugado& t = r.turnos.back();
        if (!Registro::TurnoValido(inicioTurno_, t, r.regla)) return false;
        // `dados_` and `pos_` still stand as the turn left them. Unused dice mean the rest was
        // passed, except when the game was won with a die to spare.
        t.pasado = !dados_.Agotados() && !Ganado(pos_);
        return true;
    }

    // The game read last is over (another begins, or the text ends): its last
    // turn is checked as well, unless the game stopped in the middle of it.
    std::optional<ErrorMat> FinDeJuego() {
        if (juegos_.empty() || juegos_.back().turnos.empty()) return std::nullopt;
        Registro& r = juegos_.back();
        const bool entero = r.ganador != 0 || Ganado(pos_);
        // A won game has its last turn checked strictly, and a failure is an error. In an
        // unfinished one, a turn that is not valid yet counts as broken off: no error is given and
        // `pasado` is left alone.
        const bool completo = entero || Registro::TurnoValido(inicioTurno_, r.turnos.back(), r.regla);
        if (completo && !Cerrar(r)) return ErrorDelTurno();
        return std::nullopt;
    }

    // Both views point into the caller's text, which must outlive the reader.
    std::string_view texto_;
    std::string_view texto_linea_;
    size_t linea_ = 0;
    Regla regla_ = Regla::Estandar;
    int16_t izquierda_ = kBlanca;
    bool esperaNombres_ = false;
    std::vector<Registro> juegos_;
    std::vector<std::pair<size_t, std::vector<uint64_t>>> azares_;  // per game (1 the first), per turn
    // The game being read: where its chips stand and the dice left, where its
    // last turn began and the line that turn was on.
    Posicion pos_ = Posicion::Inicial();
    Dados dados_;
    Posicion inicioTurno_;
    size_t lineaTurno_ = 0;
    std::string textoTurno_;
};

}  // namespace

std::variant<std::vector<Registro>, ErrorMat> LeerMat(std::string_view texto) {
    return Lector(texto).Leer();
}

std::variant<std::vector<Registro>, ErrorMat> AbrirMat(const std::string& ruta) {
    std::FILE* f = std::fopen(ruta.c_str(), "rb");
    if (f == nullptr) return ErrorMat{0, MotivoMat::Linea, std::strerror(errno), {}};
    std::string texto;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        texto.append(buf, n);
        // Stops soon after the limit, so a huge file is never loaded whole. The text is then
        // already too long, and LeerMat answers with Grande.
        if (texto.size() > kMaximoMat) break;
    }
    // fread also returns 0 at a read error, so the flag tells that from the end of the file, and
    // it must be asked before the file is closed.
    const bool fallo = std::ferror(f) != 0;
    std::fclose(f);
    if (fallo) return ErrorMat{0, MotivoMat::Linea, "read error", {}};
    return LeerMat(texto);
}

std::string Describir(const ErrorMat& e) {
    std::string s = e.linea == 0 ? std::string("the file") : "line " + std::to_string(e.linea);
    s += ": ";
    switch (e.motivo) {
        case MotivoMat::Grande: s += "the file is larger than 4 MiB"; break;
        case MotivoMat::Binario: s += "not text"; break;
        case MotivoMat::Encabezado: s += "no \"point match\" line before the games"; break;
        case MotivoMat::SinJuegos: s += "no game in the file"; break;
        case MotivoMat::Nombres: s += "expected the players' names and scores"; break;
        case MotivoMat::Doblaje: s += "the doubling cube was used; only games without it can be opened"; break;
        case MotivoMat::Linea: s += "not a line of a match file"; break;
        case MotivoMat::Jugada: s += "a move that cannot be read"; break;
        case MotivoMat::Ilegal: s += "a move the rules do not allow"; break;
        case MotivoMat::Orden: s += "a turn out of turn"; break;
        case MotivoMat::DespuesDelFin: s += "a move after the game was won"; break;
        case MotivoMat::Inicio: s += "a game that does not begin at the starting position"; break;
    }
    if (e.jugada) s += " (\"" + e.jugada->ficha + "\": " + std::string(Describir(e.jugada->motivo)) + ")";
    if (!e.texto.empty()) s += ": " + e.texto;
    return s;
}

}  // namespace dorvane
