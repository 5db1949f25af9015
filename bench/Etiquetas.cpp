// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Etiquetas.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "bench/SelfPlay.h"
#include "computer/Experto.h"

namespace dorvane::etiquetas {

namespace {

// Estimates winning chances by playing positions out, draws sample positions from self-play games,
// and keeps the results in a binary file. The file is a fixed header of settings followed by
// fixed-size records, so the number of labels follows from its size alone. Abrir has to come
// before Anadir, because it writes or checks the header and trims the file to whole records; Leer
// goes through the same layout and rejects values out of range.
constexpr char kMagia[4] = {'D', 'V', 'L', 'B'};
constexpr uint32_t kVersion = 1;
constexpr size_t kCabecera = 4 + 4 + 8 + 4 + 4 + 4 + 4 + 8;
// Points, bar, borne off, colour and value: 33 bytes after a header of 40. Anadir and Leer copy
// the fields by hand at these offsets, so a change to either size must be made in all of them,
// with a new kVersion.
constexpr size_t kRegistro = 24 + 2 + 2 + 1 + 4;

bool Terminada(const Posicion& p) { return p.fuera[0] == 15 || p.fuera[1] == 15; }

void Poner(std::string& b, const void* p, size_t n) { b.append(static_cast<const char*>(p), n); }

// Fields are appended one by one, so no struct padding reaches the file; numbers stay in the
// machine's own byte order.
std::string Bytes(const Cabecera& c) {
    std::string b(kMagia, 4);
    Poner(b, &kVersion, 4);
    Poner(b, &c.semilla, 8);
    Poner(b, &c.ensayos, 4);
    Poner(b, &c.candidatos, 4);
    Poner(b, &c.margen, 4);
    Poner(b, &c.turnos, 4);
    Poner(b, &c.pesos, 8);
    return b;
}

}  // namespace

float Simular(const Red& red, const Posicion& inicio, int16_t color, int ensayos, uint64_t semilla,
              Experto::Busqueda busqueda, int turnos) {
    Experto experto(red, busqueda);
    experto.SetRegla(Regla::Estandar);
    const int tope = turnos > 0 ? turnos : 5000;
    double ganadas = 0;
    for (int j = 0; j < ensayos; ++j) {
        // Game j takes its dice from the seed and j alone, so asking for more games leaves the
        // dice of the earlier ones as they were.
        selfplay::Azar azar(selfplay::Semilla(semilla, static_cast<uint64_t>(j), 0));
        Posicion pos = inicio;
        int16_t turno = color;
        // j % 36 / 6 picks the first die and j % 6 the second: j = 0 gives 1-1, j = 8 gives 2-3, j
        // = 35 gives 6-6, and 36 starts over.
        Dados d = Dados::Tirada(1 + j % 36 / 6, 1 + j % 6);
        for (int k = 0; k < tope && !Terminada(pos); ++k) {
            pos = experto.Elegir(pos, d, turno).final;
            turno = static_cast<int16_t>(-turno);
            d = selfplay::Tirar(azar);
        }
        const float v = red.Evaluar(pos, turno);  // exactly 1 or 0 once the game is over
        // Evaluar speaks for the side now to roll. After an odd number of turns that is the
        // opponent, so 0.3 for it counts as 0.7 for color.
        ganadas += turno == color ? v : 1.0f - v;
    }
    return ensayos == 0 ? 0.0f : static_cast<float>(ganadas / ensayos);
}

Etiqueta Muestra(const Red& red, uint64_t semilla, uint64_t juego) {
    Experto experto(red);
    experto.SetRegla(Regla::Estandar);
    selfplay::Azar azar(selfplay::Semilla(semilla, juego, 0x5EED));
    std::vector<Etiqueta> paso;
    Posicion pos = Posicion::Inicial();
    int16_t color = azar.Entero(2) == 0 ? kBlanca : kCafe;
    for (int k = 0; k < 5000; ++k) {
        pos = experto.Elegir(pos, selfplay::Tirar(azar), color).final;
        color = static_cast<int16_t>(-color);
        if (Terminada(pos)) break;
        // Stored after the colour has changed, so each entry names the side about to roll; a
        // finished position breaks out before this and is never stored.
        paso.push_back({pos, color, 0.0f});
    }
    // A game always passes through some position after a move: no first roll
    // ends it.
    return paso[static_cast<size_t>(azar.Entero(static_cast<int>(paso.size())))];
}

uint64_t HuellaPesos(const Red& red) {
    const auto& w = red.Pesos();
    return Red::Checksum(reinterpret_cast<const uint8_t*>(w.data()), w.size() * sizeof(float));
}

bool Abrir(const std::string& ruta, const Cabecera& cab, uint64_t& hechas, std::string& error) {
    const std::string esperada = Bytes(cab);
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec)) {
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        hechas = 0;
        if (!f.write(esperada.data(), static_cast<std::streamsize>(esperada.size())) || !f.flush()) {
            error = "cannot write it";
            return false;
        }
        return true;
    }
    std::string leida(kCabecera, '\0');
    {
        std::ifstream f(ruta, std::ios::binary);
        if (!f.read(leida.data(), static_cast<std::streamsize>(kCabecera)) || leida.compare(0, 4, kMagia, 4) != 0) {
            error = "not a labels file";
            return false;
        }
    }
    // Comparing the bytes covers the version and every setting at once, so labels made with
    // different settings can't be mixed in one file.
    if (leida != esperada) {
        error = "it was made with other settings (seed, games a position, look, turns or weights); remove it to start again";
        return false;
    }
    const auto tam = std::filesystem::file_size(ruta, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The division drops a partial record: a file of 150 bytes holds (150 - 40) / 33 = 3 labels
    // and is cut to 139 bytes.
    hechas = (tam - kCabecera) / kRegistro;
    std::filesystem::resize_file(ruta, kCabecera + hechas * kRegistro, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

bool Anadir(const std::string& ruta, const std::vector<Etiqueta>& nuevas) {
    std::string b;
    b.reserve(nuevas.size() * kRegistro);
    for (const auto& e : nuevas) {
        Poner(b, e.pos.puntos.data(), 24);
        Poner(b, e.pos.barra.data(), 2);
        Poner(b, e.pos.fuera.data(), 2);
        const auto c = static_cast<int8_t>(e.color);
        Poner(b, &c, 1);
        Poner(b, &e.valor, 4);
    }
    // Appending puts the records wherever the file ends, so it must end on a whole label; after a
    // half-written one, all later records would be read shifted.
    std::ofstream f(ruta, std::ios::binary | std::ios::app);
    return f.write(b.data(), static_cast<std::streamsize>(b.size())) && f.flush();
}

bool Leer(const std::string& ruta, Cabecera& cab, std::vector<Etiqueta>& todas, std::string& error) {
    std::ifstream f(ruta, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    uint32_t version = 0;
    if (b.size() < kCabecera || b.compare(0, 4, kMagia, 4) != 0) {
        error = "not a labels file";
        return false;
    }
    std::memcpy(&version, b.data() + 4, 4);
    if (version != kVersion) {
        error = "a labels file of another version";
        return false;
    }
    std::memcpy(&cab.semilla, b.data() + 8, 8);
    std::memcpy(&cab.ensayos, b.data() + 16, 4);
    std::memcpy(&cab.candidatos, b.data() + 20, 4);
    std::memcpy(&cab.margen, b.data() + 24, 4);
    std::memcpy(&cab.turnos, b.data() + 28, 4);
    std::memcpy(&cab.pesos, b.data() + 32, 8);
    todas.clear();
    // A last record that isn't complete is left out without an error.
    for (size_t i = kCabecera; i + kRegistro <= b.size(); i += kRegistro) {
        Etiqueta e;
        std::memcpy(e.pos.puntos.data(), b.data() + i, 24);
        std::memcpy(e.pos.barra.data(), b.data() + i + 24, 2);
        std::memcpy(e.pos.fuera.data(), b.data() + i + 26, 2);
        int8_t c = 0;
        std::memcpy(&c, b.data() + i + 28, 1);
        std::memcpy(&e.valor, b.data() + i + 29, 4);
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if ((c != kBlanca && c != kCafe) || !(e.valor >= 0.0f && e.valor <= 1.0f)) {
            error = "a damaged label at byte " + std::to_string(i);
            return false;
        }
        e.color = c;
        todas.push_back(e);
    }
    return true;
}

}  // namespace dorvane::etiquetas
