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
#include <new>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvane {

namespace {

float Sigmoide(float x) { return 1.0f / (1.0f + std::exp(-x)); }

// The same curve for a whole hidden layer at once, in a form the compiler turns
// into vector instructions: e^-x as 2^n times a polynomial for 2^f, |f| <= 1/2
// (relative error below 2e-7, as close as the library's own).
[[gnu::always_inline]] inline float SigmoideEnSerie(float x) {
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

// The hidden layer's loops, built three times: for any x86-64, for processors
// with AVX2 and for those with AVX-512, chosen when the program starts.
// Without fused multiply-adds and with the sums in the same order, all three
// give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define DORVANE_VECTORES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define DORVANE_VECTORES
#endif

constexpr char kMagia[4] = {'D', 'V', 'N', 'N'};
constexpr int kOcultasMax = 1024;

void Poner32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Leer32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A side's points as bits, along its own way round (bit r: its point r, 0 where
// it starts); bit 24 stands for the other side's bar, from where that side
// enters at point 24 - die.
struct Mapa {
    uint32_t mios = 0;      // points with one of its chips or more
    uint32_t solos = 0;     // its lone chips
    uint32_t hechos = 0;    // its points of two chips or more
    uint32_t suyos = 0;     // the other side's chips, and bit 24 while it has chips on the bar
    uint32_t cerrados = 0;  // the other side's points of two chips or more
    int barraMia = 0, barraSuya = 0;
};

// Bits 0..23 in the opposite order: the board seen from the other side.
uint32_t Reves(uint32_t x) {
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
    x = ((x >> 8) & 0x00FF00FFu) | ((x & 0x00FF00FFu) << 8);
    x = (x >> 16) | (x << 16);
    return x >> 8;
}

// The points eight at a time: word w holds points 8w .. 8w + 7, a byte each.
uint64_t OchoPuntos(const Posicion& pos, int w) {
    uint64_t x;
    std::memcpy(&x, pos.puntos.data() + 8 * w, 8);
    return x;
}
constexpr uint64_t kAltos = 0x8080808080808080ull, kBajos = 0x7F7F7F7F7F7F7F7Full;
// The top bit of each byte of x that is not zero.
uint64_t NoCero(uint64_t x) { return (((x & kBajos) + kBajos) | x) & kAltos; }
// The top bits of the eight bytes of m as eight bits, byte i's as bit i.
uint32_t Juntar(uint64_t m) { return static_cast<uint32_t>(((m >> 7) * 0x0102040810204080ull) >> 56); }

// A side's four input units at a point where it has k chips (none for k <= 0),
// its chips on the bar and its chips borne off, as the network reads them.
float Unidad(int k, int u) {
    if (u < 3) return k > u ? 1.0f : 0.0f;
    return k >= 4 ? static_cast<float>(k - 3) / 2.0f : 0.0f;
}
float ValorBarra(int n) { return static_cast<float>(n) / 2.0f; }
float ValorFuera(int n) { return static_cast<float>(n) / 15.0f; }

// Both sides' views of a position, from one pass over its points: white's
// points are counted as the board numbers them, brown's the other way.
void Mapear(const Posicion& pos, Mapa& blanca, Mapa& cafe) {
    uint32_t mias[2] = {0, 0}, solas[2] = {0, 0}, hechas[2] = {0, 0};
    // Eight points at a time, each byte a point's count: the top bit of each
    // byte of a mask says whether the point is so, and Juntar gathers them.
    for (int w = 0; w < 3; ++w) {
        const uint64_t x = OchoPuntos(pos, w);
        const uint64_t negativo = x & kAltos, alguno = NoCero(x);
        const uint64_t uno = ~NoCero(x ^ 0x0101010101010101ull) & kAltos;
        const uint64_t menosUno = ~NoCero(x ^ ~0ull) & kAltos;
        const int corrimiento = 8 * w;
        mias[0] |= Juntar(alguno & ~negativo) << corrimiento;
        solas[0] |= Juntar(uno) << corrimiento;
        hechas[0] |= Juntar(alguno & ~negativo & ~uno) << corrimiento;
        mias[1] |= Juntar(negativo) << corrimiento;
        solas[1] |= Juntar(menosUno) << corrimiento;
        hechas[1] |= Juntar(negativo & ~menosUno) << corrimiento;
    }
    blanca.mios = mias[0];
    blanca.solos = solas[0];
    blanca.hechos = hechas[0];
    blanca.suyos = mias[1];
    blanca.cerrados = hechas[1];
    cafe.mios = Reves(mias[1]);
    cafe.solos = Reves(solas[1]);
    cafe.hechos = Reves(hechas[1]);
    cafe.suyos = Reves(mias[0]);
    cafe.cerrados = Reves(hechas[0]);
    blanca.barraMia = cafe.barraSuya = pos.barra[0];
    cafe.barraMia = blanca.barraSuya = pos.barra[1];
    if (blanca.barraSuya > 0) blanca.suyos |= 1u << 24;
    if (cafe.barraSuya > 0) cafe.suyos |= 1u << 24;
}

int BitMasAlto(uint32_t m) { return 31 - __builtin_clz(m); }

// Which of the side's lone chips the other side can hit with the roll a-b
// (a <= b), while it has chips on the bar: they enter first, each at
// 24 - die, and a point of two or more of the side's chips stops it.
uint32_t GolpeadosDesdeLaBarra(const Mapa& v, int a, int b) {
    const uint32_t libre = ~v.hechos;
    const uint32_t tablero = v.suyos & ((1u << 24) - 1);
    auto entra = [&](int d) { return (libre >> (24 - d) & 1u) != 0; };
    uint32_t golpes = 0;
    if (a != b) {
        for (int i = 0; i < 2; ++i) {
            const int d = i == 0 ? a : b, otro = i == 0 ? b : a;
            if (!entra(d)) continue;
            const uint32_t entrada = 1u << (24 - d);
            golpes |= entrada;
            // With one chip on the bar the other die moves any chip, the
            // entered one too.
            if (v.barraSuya == 1) golpes |= (tablero | entrada) >> otro;
        }
    } else {
        if (!entra(a)) return 0;
        uint32_t desde = tablero | 1u << (24 - a);
        golpes |= 1u << (24 - a);
        for (int k = 0; k < 4 - v.barraSuya; ++k) {
            desde = (desde >> a) & libre;
            golpes |= desde;
        }
    }
    return golpes & v.solos;
}

Red::Rasgos Medir(const Mapa& v) {
    Red::Rasgos m;
    int golpes = 0, perdida = 0;
    if (v.solos != 0 && v.suyos != 0) {
        // The other side moves down the side's points: a chip at s reaches s - d.
        const uint32_t libre = ~v.hechos;
        uint32_t uno[7], dos[7];
#pragma GCC unroll 6
        for (int d = 1; d <= 6; ++d) {
            uno[d] = v.suyos >> d;
            dos[d] = uno[d] & libre;
        }
        auto contar = [&](uint32_t g, int veces) {
            if (g != 0) {
                golpes += veces;
                perdida += veces * (BitMasAlto(g) + 1);
            }
        };
#pragma GCC unroll 6
        for (int a = 1; a <= 6; ++a) {
            if (v.barraSuya > 0) {
                for (int b = a; b <= 6; ++b) contar(GolpeadosDesdeLaBarra(v, a, b), a == b ? 1 : 2);
                continue;
            }
#pragma GCC unroll 6
            for (int b = a + 1; b <= 6; ++b) contar((uno[a] | uno[b] | dos[a] >> b | dos[b] >> a) & v.solos, 2);
            const uint32_t x1 = dos[a], x2 = (x1 >> a) & libre, x3 = (x2 >> a) & libre, x4 = (x3 >> a) & libre;
            contar((x1 | x2 | x3 | x4) & v.solos, 1);
        }
    }
    m.tiros = static_cast<float>(golpes) / 36.0f;
    m.perdida = static_cast<float>(perdida) / (36.0f * 24.0f);

    // The rearmost chip, at r0 (-1 on the bar), and the other side's farthest
    // made point ahead of it, f. Bits here are r + 1, so the bar is bit 0, and
    // every point past the board is open.
    const int r0 = v.barraMia > 0 ? -1 : (v.mios != 0 ? __builtin_ctz(v.mios) : 24);
    const uint32_t delante = r0 < 0 ? v.cerrados : v.cerrados & ~((2u << r0) - 1u);
    if (delante != 0) {
        const int f = BitMasAlto(delante);
        const uint64_t abierto = ~(static_cast<uint64_t>(v.cerrados) << 1);
        const uint64_t fuera = ~((2ull << (f + 1)) - 1ull);  // past f
        uint64_t uno[7];
#pragma GCC unroll 6
        for (int d = 1; d <= 6; ++d) uno[d] = (1ull << (r0 + 1 + d)) & abierto;
        int encerrado = 0;
#pragma GCC unroll 6
        for (int a = 1; a <= 6; ++a) {
#pragma GCC unroll 6
            for (int b = a; b <= 6; ++b) {
                uint64_t llega;
                if (a != b) {
                    llega = uno[a] | uno[b] | ((uno[a] << b | uno[b] << a) & abierto);
                } else {
                    const uint64_t x1 = uno[a], x2 = (x1 << a) & abierto, x3 = (x2 << a) & abierto, x4 = (x3 << a) & abierto;
                    llega = x1 | x2 | x3 | x4;
                }
                if ((llega & fuera) == 0) encerrado += a == b ? 1 : 2;
            }
        }
        m.encierro = static_cast<float>(encerrado) / 36.0f;
    }

    // The longest row: each step takes the last point off every row.
    int fila = 0;
    for (uint32_t h = v.hechos; h != 0 && fila < 6; h &= h >> 1) ++fila;
    m.barrera = fila >= 2 ? static_cast<float>(fila) / 6.0f : 0.0f;
    int casa = 0;
    for (uint32_t h = v.hechos >> 18; h != 0; h &= h - 1) ++casa;
    m.bloqueo = static_cast<float>(casa * casa) / 36.0f;
    return m;
}

}  // namespace

Red::Rasgos Red::Medir(const Posicion& pos, int16_t color) {
    Mapa blanca, cafe;
    Mapear(pos, blanca, cafe);
    return dorvane::Medir(color == kBlanca ? blanca : cafe);
}

void Red::ValoresRasgos(const Posicion& pos, int16_t color, std::array<float, 2 * kRasgos>& valores) {
    Mapa mapas[2];
    Mapear(pos, mapas[0], mapas[1]);
    if (color != kBlanca) std::swap(mapas[0], mapas[1]);
    for (size_t s = 0; s < 2; ++s) {
        const Rasgos m = dorvane::Medir(mapas[s]);
        float* v = &valores[s * kRasgos];
        v[0] = m.tiros;
        v[1] = m.perdida;
        v[2] = m.encierro;
        v[3] = m.barrera;
        v[4] = m.bloqueo;
    }
}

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
            for (int u = 0; u < 4 && u < k; ++u)
                out[static_cast<size_t>(n++)] = {static_cast<int16_t>(base + 4 * r + u), Unidad(k, u)};
        }
        const int lado = Lado(c);
        if (pos.barra[static_cast<size_t>(lado)] > 0)
            out[static_cast<size_t>(n++)] = {static_cast<int16_t>(base + 96), ValorBarra(pos.barra[static_cast<size_t>(lado)])};
        if (pos.fuera[static_cast<size_t>(lado)] > 0)
            out[static_cast<size_t>(n++)] = {static_cast<int16_t>(base + 97), ValorFuera(pos.fuera[static_cast<size_t>(lado)])};
    }
    std::array<float, 2 * kRasgos> valores;
    ValoresRasgos(pos, color, valores);
    for (int k = 0; k < 2 * kRasgos; ++k)
        if (valores[static_cast<size_t>(k)] != 0.0f)
            out[static_cast<size_t>(n++)] = {static_cast<int16_t>(2 * kPorLado + k), valores[static_cast<size_t>(k)]};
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

void Red::Ampliar(int ocultas, uint64_t semilla) {
    if (ocultas <= ocultas_) return;
    const Red nueva(ocultas, semilla);
    std::vector<float> w = nueva.w_;
    const size_t H0 = static_cast<size_t>(ocultas_), H = static_cast<size_t>(ocultas);
    for (size_t i = 0; i < static_cast<size_t>(kEntradas); ++i)
        std::copy_n(w_.begin() + static_cast<std::ptrdiff_t>(i * H0), H0, w.begin() + static_cast<std::ptrdiff_t>(i * H));
    const size_t capa1 = static_cast<size_t>(kEntradas) * H;
    const size_t capa10 = static_cast<size_t>(kEntradas) * H0;
    std::copy_n(w_.begin() + static_cast<std::ptrdiff_t>(capa10), H0, w.begin() + static_cast<std::ptrdiff_t>(capa1));
    std::fill(w.begin() + static_cast<std::ptrdiff_t>(capa1 + H), w.end(), 0.0f);
    std::copy_n(w_.begin() + static_cast<std::ptrdiff_t>(capa10 + H0), H0,
                w.begin() + static_cast<std::ptrdiff_t>(capa1 + H));
    w.back() = w_.back();
    ocultas_ = ocultas;
    w_ = std::move(w);
}

DORVANE_VECTORES void Red::Sumar(const Entradas& e, int n, std::vector<float>& h) const {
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
}

float Red::Oculta(const Entradas& e, int n, std::vector<float>& h) const {
    Sumar(e, n, h);
    return Salida(h);
}

DORVANE_VECTORES float Red::Salida(std::vector<float>& h) const {
    const size_t H = static_cast<size_t>(ocultas_);
    const float* w2 = w_.data() + Capa1() + H;
    float* __restrict o = h.data();
    for (size_t j = 0; j < H; ++j) o[j] = SigmoideEnSerie(o[j]);
    // The output's sum in eight running sums, unit j in sum j % 8, then added
    // in pairs: a fixed order that the vector units keep, and eight times
    // shorter a chain of additions than one running sum.
    float s[8] = {};
    const size_t ochos = H - H % 8;
    for (size_t j = 0; j < ochos; j += 8)
        for (size_t l = 0; l < 8; ++l) s[l] += w2[j + l] * o[j + l];
    for (size_t j = ochos; j < H; ++j) s[j % 8] += w2[j] * o[j];
    const float salida = w2[H] + (((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7])));
    return Sigmoide(salida);
}

void Red::Preparar(const Posicion& pos, int16_t color, Base& base) const {
    Entradas e;
    const int n = Codificar(pos, color, e);
    base.pos = pos;
    base.color = color;
    // The contact measures' inputs, as the encoding lists them (0 when absent).
    base.rasgos.fill(0.0f);
    for (int k = 0; k < n; ++k)
        if (e[static_cast<size_t>(k)].indice >= 2 * kPorLado)
            base.rasgos[static_cast<size_t>(e[static_cast<size_t>(k)].indice - 2 * kPorLado)] = e[static_cast<size_t>(k)].valor;
    Sumar(e, n, base.suma);
    if (redVistazo_) redVistazo_->Sumar(e, n, base.sumaVistazo);
}

float Red::EvaluarDesde(const Base& base, const Posicion& pos, int16_t color) const {
    return DesdeBase(base, base.suma, pos, color, true);
}

float Red::EvaluarAprox(const Base& base, const Posicion& pos, int16_t color) const {
    if (!redVistazo_) return DesdeBase(base, base.suma, pos, color, false);
    // The first sight's network has no table of its own.
    if (const TablaSacar* t = Tabla(); t != nullptr && TablaSacar::Cubre(pos)) return t->Ganar(pos, color);
    if (color != base.color) return Evaluar(pos, color);
    return redVistazo_->DesdeBase(base, base.sumaVistazo, pos, color, false);
}

void Red::SetRedVistazo(const Red& red) {
    auto v = std::make_unique<Red>();
    v->ocultas_ = red.ocultas_;
    v->w_ = red.w_;
    redVistazo_ = std::move(v);
}

DORVANE_VECTORES float Red::DesdeBase(const Base& base, const std::vector<float>& desde, const Posicion& pos,
                                      int16_t color, bool conRasgos) const {
    if (pos.fuera[static_cast<size_t>(Lado(color))] == 15) return 1.0f;
    if (pos.fuera[static_cast<size_t>(1 - Lado(color))] == 15) return 0.0f;
    if (const TablaSacar* t = Tabla(); t != nullptr && TablaSacar::Cubre(pos)) return t->Ganar(pos, color);
    if (color != base.color) return Evaluar(pos, color);
    thread_local std::vector<float> h;
    h = desde;
    const size_t H = static_cast<size_t>(ocultas_);
    float* __restrict suma = h.data();
    // Only the inputs that changed, each by its change, by rising input index
    // (the order Codificar lists them in): only the points that differ are
    // looked at.
    auto sumar = [&](int indice, float nuevo, float viejo) {
        const float d = nuevo - viejo;
        if (d == 0.0f) return;
        const float* __restrict fila = w_.data() + static_cast<size_t>(indice) * H;
        for (size_t j = 0; j < H; ++j) suma[j] += d * fila[j];
    };
    // The points that differ, as bits (bit p: board point p), eight at a time.
    uint32_t distintos = 0;
    for (int w = 0; w < 3; ++w) distintos |= Juntar(NoCero(OchoPuntos(pos, w) ^ OchoPuntos(base.pos, w))) << (8 * w);
    for (int s = 0; s < 2; ++s) {
        const int16_t c = s == 0 ? color : static_cast<int16_t>(-color);
        const int inicio = s * kPorLado;
        // Along the side's own way round: bit r is its point r.
        for (uint32_t m = c == kBlanca ? distintos : Reves(distintos); m != 0; m &= m - 1) {
            const int r = __builtin_ctz(m);
            const int punto = c == kBlanca ? r : 23 - r;
            const int k = pos.puntos[static_cast<size_t>(punto)] * c;
            const int k0 = base.pos.puntos[static_cast<size_t>(punto)] * c;
            if (k == k0 || (k <= 0 && k0 <= 0)) continue;
            for (int u = 0; u < 4; ++u) sumar(inicio + 4 * r + u, Unidad(k, u), Unidad(k0, u));
        }
        const auto lado = static_cast<size_t>(Lado(c));
        if (pos.barra[lado] != base.pos.barra[lado])
            sumar(inicio + 96, ValorBarra(pos.barra[lado]), ValorBarra(base.pos.barra[lado]));
        if (pos.fuera[lado] != base.pos.fuera[lado])
            sumar(inicio + 97, ValorFuera(pos.fuera[lado]), ValorFuera(base.pos.fuera[lado]));
    }
    if (!conRasgos) return Salida(h);
    std::array<float, 2 * kRasgos> rasgos;
    ValoresRasgos(pos, color, rasgos);
    for (size_t k = 0; k < rasgos.size(); ++k) sumar(2 * kPorLado + static_cast<int>(k), rasgos[k], base.rasgos[k]);
    return Salida(h);
}

float Red::Evaluar(const Posicion& pos, int16_t color) const {
    if (pos.fuera[static_cast<size_t>(Lado(color))] == 15) return 1.0f;
    if (pos.fuera[static_cast<size_t>(1 - Lado(color))] == 15) return 0.0f;
    if (const TablaSacar* t = Tabla(); t != nullptr && TablaSacar::Cubre(pos)) return t->Ganar(pos, color);
    Entradas e;
    const int n = Codificar(pos, color, e);
    thread_local std::vector<float> h;
    return Oculta(e, n, h);
}

DORVANE_VECTORES float Red::Gradiente(const Posicion& pos, int16_t color, float escala, std::vector<float>& grad) const {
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
    Poner32(b, redVistazo_ ? kVersionVistazo : kVersion);
    Poner32(b, kEntradas);
    Poner32(b, static_cast<uint32_t>(ocultas_));
    auto pesos = [&b](const std::vector<float>& w) {
        for (float f : w) {
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Poner32(b, u);
        }
    };
    pesos(w_);
    if (redVistazo_) {
        Poner32(b, static_cast<uint32_t>(redVistazo_->ocultas_));
        pesos(redVistazo_->w_);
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
    constexpr size_t kRed = 4 * (static_cast<size_t>(Red::kEntradas) * kOcultasMax + 2 * kOcultasMax + 1);
    constexpr size_t kMayor = 16 + kRed + 4 + kRed + 8;  // with a first sight's network as large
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
    redVistazo_.reset();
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
    // Version 1 had the points' inputs alone; its rows are the first ones here.
    const bool antigua = version == 1 && entradas == 2 * kPorLado;
    const bool conVistazo = version == kVersionVistazo;
    if (!(antigua || ((version == kVersion || conVistazo) && entradas == kEntradas)) || ocultas == 0 ||
        ocultas > kOcultasMax) {
        error = "it was made for another version of the game";
        return false;
    }
    auto cuantos = [entradas](uint32_t h) {
        return static_cast<size_t>(entradas) * h + 2 * static_cast<size_t>(h) + 1;
    };
    const size_t total = cuantos(ocultas);
    // The first sight's network, after the weights: its hidden units, then its own.
    uint32_t ocultasVistazo = 0;
    if (conVistazo && b.size() >= 16 + 4 * total + 4 + 8) ocultasVistazo = Leer32(b.data() + 16 + 4 * total);
    if (conVistazo && (ocultasVistazo == 0 || ocultasVistazo > kOcultasMax)) {
        error = "its length does not match its header: the file is damaged";
        return false;
    }
    const size_t totalVistazo = conVistazo ? cuantos(ocultasVistazo) : 0;
    if (b.size() != 16 + 4 * total + (conVistazo ? 4 + 4 * totalVistazo : 0) + 8) {
        error = "its length does not match its header: the file is damaged";
        return false;
    }
    auto leer = [&b, &error](size_t desde, size_t n, std::vector<float>& w) {
        w.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t u = Leer32(b.data() + desde + 4 * i);
            std::memcpy(&w[i], &u, 4);
            if (!std::isfinite(w[i])) {
                error = "it holds a weight that is not a number";
                return false;
            }
        }
        return true;
    };
    std::vector<float> w, wVistazo;
    if (!leer(16, total, w) || !leer(16 + 4 * total + 4, totalVistazo, wVistazo)) return false;
    if (antigua) {
        const auto filas = w.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(entradas) * ocultas);
        w.insert(filas, static_cast<size_t>(kEntradas - static_cast<int>(entradas)) * ocultas, 0.0f);
    }
    ocultas_ = static_cast<int>(ocultas);
    w_ = std::move(w);
    if (conVistazo) {
        redVistazo_ = std::make_unique<Red>();
        redVistazo_->ocultas_ = static_cast<int>(ocultasVistazo);
        redVistazo_->w_ = std::move(wVistazo);
    }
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
        // Without memory or a thread for the table, the network goes on alone.
        if (!red_.Vacia()) {
            try {
                construccion_ = std::thread([this] {
                    try {
                        tabla_ = std::make_unique<TablaSacar>();
                        red_.SetTabla(tabla_.get());
                    } catch (const std::bad_alloc&) {
                        tabla_.reset();
                    }
                });
            } catch (const std::system_error&) {
            }
        }
    }
    return red_.Vacia() ? nullptr : &red_;
}

void RedPerezosa::EsperarTabla() {
    if (construccion_.joinable()) construccion_.join();
}

RedPerezosa::~RedPerezosa() { EsperarTabla(); }

}  // namespace dorvane
