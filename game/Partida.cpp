// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Partida.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/Mat.h"

namespace dorvane {

namespace {

// Turns a game in progress into text and back, and puts text on disk. Writing sets a mark, the
// level and the dice, each on a line of its own, ahead of the match text from EscribirMat. Reading
// parses those lines itself, then hands the whole text to LeerMat and checks the dice against the
// turns that come back. EscribirAtomico knows nothing of the format: it replaces a file with
// whatever text it is given.
constexpr std::string_view kMarca = "; [Dorvane Saved Game \"1\"]";
constexpr std::string_view kClaveNivel = "; [Dorvane Level \"";
constexpr std::string_view kClaveDados = "; [Dorvane Dice \"";

// The value between a key's opening quote and the closing "\"]".
bool Valor(std::string_view linea, std::string_view clave, std::string_view& valor) {
    if (linea.substr(0, clave.size()) != clave) return false;
    linea.remove_prefix(clave.size());
    const size_t fin = linea.find("\"]");
    if (fin == std::string_view::npos) return false;
    valor = linea.substr(0, fin);
    return true;
}

}  // namespace

std::string EscribirPartida(const PartidaGuardada& partida) {
    auto mat = EscribirMat({partida.registro});
    if (!std::holds_alternative<std::string>(mat)) return {};
    std::string s(kMarca);
    s += '\n';
    s += std::string(kClaveNivel) + std::to_string(partida.nivel) + "\"]\n";
    s += kClaveDados;
    // Rolls are two digits each, one space between them: {5,2} and {6,6} give "52 66". With no
    // rolls the quotes stay empty, which LeerPartida reads back as an empty list.
    for (size_t i = 0; i < partida.tirados.size(); ++i) {
        if (i > 0) s += ' ';
        s += std::to_string(partida.tirados[i][0]);
        s += std::to_string(partida.tirados[i][1]);
    }
    s += "\"]\n";
    return s + std::get<std::string>(mat);
}

std::variant<PartidaGuardada, std::string> LeerPartida(std::string_view texto) {
    PartidaGuardada p;
    bool marca = false, nivel = false, dados = false;
    // Dorvane's own lines come first, before the match text.
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        std::string_view linea = texto.substr(inicio, fin - inicio);
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
        inicio = fin + 1;
        // The first line that is empty or does not begin with ';' ends the block, so a key further
        // down is not seen. Lines with ';' that match no key are passed over.
        if (linea.empty() || linea.front() != ';') break;
        std::string_view v;
        if (linea == kMarca) {
            marca = true;
        } else if (Valor(linea, kClaveNivel, v)) {
            if (v.size() != 1 || v[0] < '0' || v[0] > '3') return std::string("the saved game's level is not one of the game's");
            p.nivel = static_cast<uint8_t>(v[0] - '0');
            nivel = true;
        } else if (Valor(linea, kClaveDados, v)) {
            dados = true;
            for (size_t i = 0; i < v.size();) {
                // Two digits 1..6, then a space or the end. In "52 66" the first pass takes 5 and
                // 2 and moves to index 3; the second ends exactly at the size, 5, and needs no
                // space.
                if (i + 2 > v.size() || v[i] < '1' || v[i] > '6' || v[i + 1] < '1' || v[i + 1] > '6' ||
                    (i + 2 < v.size() && v[i + 2] != ' '))
                    return std::string("the saved game's dice cannot be read");
                p.tirados.push_back({static_cast<int16_t>(v[i] - '0'), static_cast<int16_t>(v[i + 1] - '0')});
                i += 3;
            }
        }
    }
    if (!marca || !nivel || !dados) return std::string("not a game saved by Dorvane");
    auto juegos = LeerMat(texto);
    if (auto* e = std::get_if<ErrorMat>(&juegos)) return Describir(*e);
    auto& lista = std::get<std::vector<Registro>>(juegos);
    if (lista.size() != 1) return std::string("a saved game holds one game");
    p.registro = std::move(lista.front());
    // More rolls than turns is accepted, since rolls taken back stay in the list; fewer is not.
    if (p.tirados.size() < p.registro.turnos.size()) return std::string("the saved game's dice do not cover its turns");
    for (size_t i = 0; i < p.registro.turnos.size(); ++i) {
        const TurnoJugado& t = p.registro.turnos[i];
        // The order within a roll counts: 52 against a turn of 25 is refused.
        if (p.tirados[i][0] != t.dado1 || p.tirados[i][1] != t.dado2)
            return "the saved game's dice differ from its turn " + std::to_string(i + 1);
    }
    return p;
}

bool EscribirAtomico(const std::string& ruta, std::string_view texto, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path destino(ruta);
    std::error_code ec;
    if (destino.has_parent_path()) fs::create_directories(destino.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The temporary name shares the target's folder, because rename replaces a file in one step
    // only within one file system. mkstemp fills in the X's in this very string, which the rename
    // and the unlink use afterwards.
    std::string temporal = ruta + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool bien = ::fchmod(fd, 0600) == 0;
    for (size_t hecho = 0; bien && hecho < texto.size();) {
        const ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
        // A signal may interrupt the write before anything is written, so it is tried again; a
        // short write only moves `hecho` forward.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bien = false;
            break;
        }
        hecho += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on a
    // file without its contents.
    bien = bien && ::fsync(fd) == 0;
    if (!bien) error = std::strerror(errno);
    // close stands first in the expression so that the descriptor is released even after a failed
    // write.
    bien = ::close(fd) == 0 && bien;
    if (bien && ::rename(temporal.c_str(), ruta.c_str()) != 0) {
        error = std::strerror(errno);
        bien = false;
    }
    if (!bien) {
        ::unlink(temporal.c_str());
        return false;
    }
    const std::string carpeta = destino.has_parent_path() ? destino.parent_path().string() : std::string(".");
    // The rename is an entry in the folder, which needs its own flush. A failure here is not
    // reported, as the new file is already in place.
    if (const int dir = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace dorvane
