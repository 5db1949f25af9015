// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer/Red.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvane {

namespace {

float Sigmoide(float x) { return 1.0f / (1.0f + std::exp(-x)); }

// The same curve for a whole hidden layer at once, in a form the compiler turns
// into vector instructions: e^-x as 2^n times a polynomial for 2^f, |f| <= 1/2
// (relative error below 2e-7, as close as the library's own).
float SigmoideEnSerie(float x) {
    float t = -x * 1.44269504f;
    t = t < -126.0f ? -126.0f : t;
    t = t > 126.0f ? 126.0f : t;
    const float n = (t + 12582912.0f) - 12582912.0f;  // t rounded to the nearest whole number
    const float f = t - n;
    const float p =
        1.0f + f * (0.69314718f + f * (0.24022650f + f * (0.05550411f + f * (0.00961813f + f * (0.00133336f + f * 0.00015404f)))));
    const int32_t bits = (static_cast<int32_t>(n) + 127) << 23;
    float dos;
    std::memcpy(&dos, &bits, sizeof dos);
    return 1.0f / (1.0f + p * dos);
}

constexpr char kMagia[4] = {'D', 'V', 'N', 'N'};
constexpr int kOcultasMax = 1024;

void Poner32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Leer32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int Red::Codificar(const Posicion& pos, int16_t color, Entradas& out) {
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        const int16_t c = s == 0 ? color : static_cast<int16_t>(-color);
        const int base = s * kPorLado;
        for (int r = 0; r < 24; ++r) {
            // r counts along the side's own way round: 0 is where it starts.
            const int punto = c == kBlanca ? r : 23 - r;
            const int k = pos.puntos[static_cast<size_t>(punto)] * c;
            if (k <= 0) continue;
            const auto i = static_cast<int16_t>(base + 4 * r);
            out[static_cast<size_t>(n++)] = {i, 1.0f};
            if (k >= 2) out[static_cast<size_t>(n++)] = {static_cast<int16_t>(i + 1), 1.0f};
            if (k >= 3) out[static_cast<size_t>(n++)] = {static_cast<int16_t>(i + 2), 1.0f};
            if (k >= 4) out[static_cast<size_t>(n++)] = {static_cast<int16_t>(i + 3), static_cast<float>(k - 3) / 2.0f};
        }
        const int lado = Lado(c);
        if (pos.barra[static_cast<size_t>(lado)] > 0)
            out[static_cast<size_t>(n++)] = {static_cast<int16_t>(base + 96), pos.barra[static_cast<size_t>(lado)] / 2.0f};
        if (pos.fuera[static_cast<size_t>(lado)] > 0)
            out[static_cast<size_t>(n++)] = {static_cast<int16_t>(base + 97), pos.fuera[static_cast<size_t>(lado)] / 15.0f};
    }
    return n;
}

Red::Red(int ocultas, uint64_t semilla) : ocultas_(ocultas) {
    w_.assign(Capa1() + 2 * static_cast<size_t>(ocultas) + 1, 0.0f);
    uint64_t s = semilla;
    for (size_t i = 0; i < Capa1() + static_cast<size_t>(ocultas); ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        w_[i] = (static_cast<float>(s >> 40) / static_cast<float>(1 << 24) - 0.5f) * 0.2f;
    }
    for (size_t i = Capa1() + static_cast<size_t>(ocultas); i < w_.size(); ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        w_[i] = (static_cast<float>(s >> 40) / static_cast<float>(1 << 24) - 0.5f) * 0.2f;
    }
}

float Red::Oculta(const Entradas& e, int n, std::vector<float>& h) const {
    const size_t H = static_cast<size_t>(ocultas_);
    const float* b1 = w_.data() + Capa1();
    h.assign(b1, b1 + H);
    // The sums never share memory with the weights: said so, the compiler
    // vectorises the row additions (each sum still adds in the same order).
    float* __restrict suma = h.data();
    for (int k = 0; k < n; ++k) {
        const float* __restrict fila = w_.data() + static_cast<size_t>(e[static_cast<size_t>(k)].indice) * H;
        const float v = e[static_cast<size_t>(k)].valor;
        for (size_t j = 0; j < H; ++j) suma[j] += v * fila[j];
    }
    return Salida(h);
}

float Red::Salida(std::vector<float>& h) const {
    const size_t H = static_cast<size_t>(ocultas_);
    const float* w2 = w_.data() + Capa1() + H;
    float* __restrict o = h.data();
    for (size_t j = 0; j < H; ++j) o[j] = SigmoideEnSerie(o[j]);
    float salida = w2[H];
    for (size_t j = 0; j < H; ++j) salida += w2[j] * o[j];
    return Sigmoide(salida);
}

void Red::Preparar(const Posicion& pos, int16_t color, Base& base) const {
    base.n = Codificar(pos, color, base.e);
    const size_t H = static_cast<size_t>(ocultas_);
    const float* b1 = w_.data() + Capa1();
    base.suma.assign(b1, b1 + H);
    float* __restrict suma = base.suma.data();
    for (int k = 0; k < base.n; ++k) {
        const float* __restrict fila = w_.data() + static_cast<size_t>(base.e[static_cast<size_t>(k)].indice) * H;
        const float v = base.e[static_cast<size_t>(k)].valor;
        for (size_t j = 0; j < H; ++j) suma[j] += v * fila[j];
    }
}

float Red::EvaluarDesde(const Base& base, const Posicion& pos, int16_t color) const {
    if (pos.fuera[static_cast<size_t>(Lado(color))] == 15) return 1.0f;
    if (pos.fuera[static_cast<size_t>(1 - Lado(color))] == 15) return 0.0f;
    Entradas e;
    const int n = Codificar(pos, color, e);
    thread_local std::vector<float> h;
    h = base.suma;
    const size_t H = static_cast<size_t>(ocultas_);
    float* __restrict suma = h.data();
    auto sumar = [&](int indice, float v) {
        const float* __restrict fila = w_.data() + static_cast<size_t>(indice) * H;
        for (size_t j = 0; j < H; ++j) suma[j] += v * fila[j];
    };
    // Both lists go up by input index: walk them together.
    int a = 0, b = 0;
    while (a < base.n || b < n) {
        const int ia = a < base.n ? base.e[static_cast<size_t>(a)].indice : Red::kEntradas;
        const int ib = b < n ? e[static_cast<size_t>(b)].indice : Red::kEntradas;
        if (ia == ib) {
            const float d = e[static_cast<size_t>(b)].valor - base.e[static_cast<size_t>(a)].valor;
            if (d != 0.0f) sumar(ia, d);
            ++a;
            ++b;
        } else if (ia < ib) {
            sumar(ia, -base.e[static_cast<size_t>(a++)].valor);
        } else {
            sumar(ib, e[static_cast<size_t>(b++)].valor);
        }
    }
    return Salida(h);
}

float Red::Evaluar(const Posicion& pos, int16_t color) const {
    if (pos.fuera[static_cast<size_t>(Lado(color))] == 15) return 1.0f;
    if (pos.fuera[static_cast<size_t>(1 - Lado(color))] == 15) return 0.0f;
    Entradas e;
    const int n = Codificar(pos, color, e);
    thread_local std::vector<float> h;
    return Oculta(e, n, h);
}

float Red::Gradiente(const Posicion& pos, int16_t color, float escala, std::vector<float>& grad) const {
    Entradas e;
    const int n = Codificar(pos, color, e);
    thread_local std::vector<float> h;
    const float y = Oculta(e, n, h);
    const size_t H = static_cast<size_t>(ocultas_);
    const float* w2 = w_.data() + Capa1() + H;
    const float dy = escala * y * (1.0f - y);
    float* g1 = grad.data();
    float* gb1 = g1 + Capa1();
    float* gw2 = gb1 + H;
    gw2[H] += dy;
    thread_local std::vector<float> dh;
    dh.resize(H);
    for (size_t j = 0; j < H; ++j) {
        gw2[j] += dy * h[j];
        dh[j] = dy * w2[j] * h[j] * (1.0f - h[j]);
        gb1[j] += dh[j];
    }
    const float* __restrict d = dh.data();
    for (int k = 0; k < n; ++k) {
        float* __restrict fila = g1 + static_cast<size_t>(e[static_cast<size_t>(k)].indice) * H;
        const float v = e[static_cast<size_t>(k)].valor;
        for (size_t j = 0; j < H; ++j) fila[j] += v * d[j];
    }
    return y;
}

uint64_t Red::Checksum(const uint8_t* datos, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ datos[i]) * 0x100000001b3ull;
    return h;
}

bool Red::Guardar(const std::string& ruta) const {
    std::vector<uint8_t> b(kMagia, kMagia + 4);
    Poner32(b, kVersion);
    Poner32(b, kEntradas);
    Poner32(b, static_cast<uint32_t>(ocultas_));
    for (float f : w_) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Poner32(b, u);
    }
    const uint64_t c = Checksum(b.data(), b.size());
    Poner32(b, static_cast<uint32_t>(c));
    Poner32(b, static_cast<uint32_t>(c >> 32));
    const std::string tmp = ruta + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()))) return false;
    }
    return std::rename(tmp.c_str(), ruta.c_str()) == 0;
}

namespace {

// The bytes of a weights file, read only when it is a regular file no larger
// than the largest network: a folder, a device, a pipe or a link to one of
// them is refused before a byte is read, and a read error is an answer, never
// an exception.
bool LeerArchivo(const std::string& ruta, std::vector<uint8_t>& b, std::string& error) {
    constexpr size_t kMayor = 16 + 4 * (static_cast<size_t>(Red::kEntradas) * kOcultasMax + 2 * kOcultasMax + 1) + 8;
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = "the file is missing or cannot be read";
        return false;
    }
    struct stat st {};
    bool bien = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!bien) {
        error = "it is not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMayor) {
        error = "it is too large to be a weights file";
        bien = false;
    } else {
        b.resize(static_cast<size_t>(st.st_size) + 1);  // one more: a file that grew is seen
        size_t leidos = 0;
        while (bien && leidos < b.size()) {
            const ssize_t n = ::read(fd, b.data() + leidos, b.size() - leidos);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "the file cannot be read";
                bien = false;
            } else if (n == 0) {
                break;
            } else {
                leidos += static_cast<size_t>(n);
            }
        }
        b.resize(leidos);
        if (bien && leidos > kMayor) {
            error = "it is too large to be a weights file";
            bien = false;
        }
    }
    ::close(fd);
    return bien;
}

}  // namespace

bool Red::Cargar(const std::string& ruta, std::string& error) {
    ocultas_ = 0;
    w_.clear();
    std::vector<uint8_t> b;
    if (!LeerArchivo(ruta, b, error)) return false;
    if (b.size() < 24 || std::memcmp(b.data(), kMagia, 4) != 0) {
        error = "it is not a weights file";
        return false;
    }
    const uint64_t guardado = static_cast<uint64_t>(Leer32(b.data() + b.size() - 8)) |
                              static_cast<uint64_t>(Leer32(b.data() + b.size() - 4)) << 32;
    if (Checksum(b.data(), b.size() - 8) != guardado) {
        error = "its checksum does not match: the file is damaged";
        return false;
    }
    const uint32_t version = Leer32(b.data() + 4), entradas = Leer32(b.data() + 8), ocultas = Leer32(b.data() + 12);
    if (version != kVersion || entradas != kEntradas || ocultas == 0 || ocultas > kOcultasMax) {
        error = "it was made for another version of the game";
        return false;
    }
    const size_t total = static_cast<size_t>(kEntradas) * ocultas + 2 * static_cast<size_t>(ocultas) + 1;
    if (b.size() != 16 + 4 * total + 8) {
        error = "its length does not match its header: the file is damaged";
        return false;
    }
    std::vector<float> w(total);
    for (size_t i = 0; i < total; ++i) {
        const uint32_t u = Leer32(b.data() + 16 + 4 * i);
        std::memcpy(&w[i], &u, 4);
        if (!std::isfinite(w[i])) {
            error = "it holds a weight that is not a number";
            return false;
        }
    }
    ocultas_ = static_cast<int>(ocultas);
    w_ = std::move(w);
    return true;
}

const Red* RedPerezosa::Obtener() {
    if (!intentado_) {
        intentado_ = true;
        // Whatever lies at the path, the answer is a network or a reason.
        try {
            red_.Cargar(ruta_, error_);
        } catch (const std::exception& e) {
            red_ = Red();
            error_ = std::string("it cannot be read: ") + e.what();
        }
    }
    return red_.Vacia() ? nullptr : &red_;
}

}  // namespace dorvane
