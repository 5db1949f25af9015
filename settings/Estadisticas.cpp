// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Estadisticas.h"

#include "settings/Configuracion.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace dorvane {

namespace {

constexpr char16_t kSeccion[] = u"Estadisticas";
constexpr std::array<const char*, 2> kLados = {"Blancas", "Cafes"};
constexpr std::array<const char*, 4> kNiveles = {"Jugadores", "Principiante", "Avanzado", "Experto"};

// Every key with the place of its value in the totals.
template <class F>
void ParaCadaClave(Totales& t, F&& f) {
    for (size_t l = 0; l < 2; ++l) {
        const QString lado = QString::fromLatin1(kLados[l]);
        for (size_t k = 0; k < 6; ++k) f(lado + QStringLiteral("_Cara%1").arg(k + 1), t.dados[l].caras[k]);
        f(lado + QStringLiteral("_Dobles"), t.dados[l].dobles);
        f(lado + QStringLiteral("_Tiradas"), t.dados[l].tiradas);
    }
    for (size_t n = 0; n < kNiveles.size(); ++n)
        for (size_t l = 0; l < 2; ++l)
            f(QString::fromLatin1(kNiveles[n]) + QStringLiteral("_Ganan") + QString::fromLatin1(kLados[l]),
              t.ganadas[n][l]);
}

// A count as the game writes it: decimal digits only, blanks around allowed.
// Anything else (a list, a sign, a fraction, a number too large) is zero.
uint64_t Cuenta(const QString& v) {
    const QString texto = v.trimmed();
    if (texto.isEmpty() || texto.size() > 20) return 0;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return 0;
    bool ok = false;
    const qulonglong n = texto.toULongLong(&ok);
    return ok ? n : 0;
}

constexpr char16_t kRevisados[] = u"Revisados";

// One reviewed game as the game writes it: "fecha:perdida:jugadas", the date
// a count of seconds, the loss a fraction 0..1, the moves a count over zero.
std::optional<JuegoRevisado> Revisado(QStringView texto) {
    const auto partes = texto.split(u':');
    if (partes.size() != 3) return std::nullopt;
    JuegoRevisado j;
    const QString fecha = partes[0].toString(), jugadas = partes[2].toString();
    const uint64_t cuando = Cuenta(fecha), n = Cuenta(jugadas);
    if (cuando == 0 || cuando > (uint64_t{1} << 40) || n == 0 || n > 100000) return std::nullopt;
    j.fecha = static_cast<int64_t>(cuando);
    j.jugadas = static_cast<uint32_t>(n);
    bool ok = false;
    j.perdida = partes[1].toDouble(&ok);
    if (!ok || !std::isfinite(j.perdida) || j.perdida < 0 || j.perdida > 1) return std::nullopt;
    return j;
}

std::vector<JuegoRevisado> RevisadosDe(const QHash<QString, QString>& valores) {
    std::vector<JuegoRevisado> juegos;
    const QString texto = valores.value(QString::fromUtf16(kRevisados));
    for (const QStringView parte : QStringView(texto).split(u' ', Qt::SkipEmptyParts))
        if (const auto j = Revisado(parte)) juegos.push_back(*j);
    if (juegos.size() > kMaximoRevisados) juegos.erase(juegos.begin(), juegos.end() - kMaximoRevisados);
    return juegos;
}

QString TextoDe(const std::vector<JuegoRevisado>& juegos) {
    QStringList partes;
    for (const JuegoRevisado& j : juegos)
        partes << QStringLiteral("%1:%2:%3").arg(j.fecha).arg(j.perdida, 0, 'f', 5).arg(j.jugadas);
    return partes.join(u' ');
}

// `a` then `b`, the latest kMaximoRevisados.
std::vector<JuegoRevisado> Juntar(std::vector<JuegoRevisado> a, const std::vector<JuegoRevisado>& b) {
    a.insert(a.end(), b.begin(), b.end());
    if (a.size() > kMaximoRevisados) a.erase(a.begin(), a.end() - kMaximoRevisados);
    return a;
}

// The totals a section holds.
Totales De(const QHash<QString, QString>& valores) {
    Totales t;
    ParaCadaClave(t, [&](const QString& clave, uint64_t& valor) { valor = Cuenta(valores.value(clave)); });
    return t;
}

// The totals in the file; none when it is missing or unusable.
Totales LeerDe(const QString& archivo) { return De(LeerSeccion(archivo, kSeccion)); }

ValoresDeSeccion Valores(Totales t) {
    ValoresDeSeccion valores;
    ParaCadaClave(t, [&](const QString& clave, uint64_t& valor) { valores.emplace_back(clave, QString::number(valor)); });
    return valores;
}

}  // namespace

uint64_t DadosDeUnLado::Total() const { return std::accumulate(caras.begin(), caras.end(), uint64_t{0}); }

Totales& Totales::operator+=(const Totales& o) {
    for (size_t l = 0; l < 2; ++l) {
        for (size_t k = 0; k < 6; ++k) dados[l].caras[k] += o.dados[l].caras[k];
        dados[l].dobles += o.dados[l].dobles;
        dados[l].tiradas += o.dados[l].tiradas;
    }
    for (size_t n = 0; n < ganadas.size(); ++n)
        for (size_t l = 0; l < 2; ++l) ganadas[n][l] += o.ganadas[n][l];
    return *this;
}

double ChiCuadrado(const std::array<uint64_t, 6>& caras) {
    const double n = static_cast<double>(std::accumulate(caras.begin(), caras.end(), uint64_t{0}));
    if (n == 0) return 0;
    const double esperado = n / 6;
    double x2 = 0;
    for (const uint64_t c : caras) {
        const double d = static_cast<double>(c) - esperado;
        x2 += d * d / esperado;
    }
    return x2;
}

Veredicto Juzgar(const std::array<uint64_t, 6>& caras) {
    const uint64_t n = std::accumulate(caras.begin(), caras.end(), uint64_t{0});
    if (n < 30) return Veredicto::PocosDatos;
    return ChiCuadrado(caras) <= kChiCuadrado1Por100 ? Veredicto::Justo : Veredicto::Injusto;
}

Estadisticas::Estadisticas(const QString& archivo) : archivo_(archivo) {
    const auto valores = LeerSeccion(archivo, kSeccion);
    guardado_ = De(valores);
    revisadosGuardados_ = RevisadosDe(valores);
}

void Estadisticas::Tirada(int16_t lado, int16_t d1, int16_t d2) {
    if ((lado != 1 && lado != -1) || d1 < 1 || d1 > 6 || d2 < 1 || d2 > 6) return;
    for (Totales* t : {&estaVez_, &pendiente_}) {
        DadosDeUnLado& d = t->dados[lado == 1 ? 0 : 1];
        ++d.caras[d1 - 1];
        ++d.caras[d2 - 1];
        ++d.tiradas;
        if (d1 == d2) ++d.dobles;
    }
}

void Estadisticas::Partida(uint8_t nivel, int16_t ganador) {
    if (nivel >= Totales{}.ganadas.size() || (ganador != 1 && ganador != -1)) return;
    for (Totales* t : {&estaVez_, &pendiente_}) ++t->ganadas[nivel][ganador == 1 ? 0 : 1];
}

Totales Estadisticas::Siempre() const {
    Totales t = guardado_;
    t += pendiente_;
    return t;
}

Totales Estadisticas::Leer(const QString& archivo) { return LeerDe(archivo); }

std::vector<JuegoRevisado> Estadisticas::LeerRevisados(const QString& archivo) {
    return RevisadosDe(LeerSeccion(archivo, kSeccion));
}

void Estadisticas::Revisado(const JuegoRevisado& juego) {
    if (juego.jugadas == 0 || !std::isfinite(juego.perdida)) return;
    JuegoRevisado j = juego;
    // Kept as the file writes it, five decimals, so that what this run holds
    // and what a later one reads are the same.
    j.perdida = std::round(std::clamp(j.perdida, 0.0, 1.0) * 1e5) / 1e5;
    revisadosPendientes_.push_back(j);
    if (revisadosPendientes_.size() > kMaximoRevisados) revisadosPendientes_.erase(revisadosPendientes_.begin());
}

std::vector<JuegoRevisado> Estadisticas::Revisados() const {
    return Juntar(revisadosGuardados_, revisadosPendientes_);
}

bool Estadisticas::Guardar() {
    // Added to the totals as the file holds them at the moment of writing,
    // under the file's lock: another copy's counts written meanwhile stay.
    // A file that is not settings is kept as a backup and replaced, as the
    // preferences do on exit; only a file that cannot be written (or is no
    // regular file) keeps the counts back.
    // The reviewed games likewise: this run's go after the file's.
    Totales t;
    std::vector<JuegoRevisado> revisados;
    const auto sumar = [&](const QHash<QString, QString>& enDisco) {
        t = De(enDisco);
        t += pendiente_;
        revisados = Juntar(RevisadosDe(enDisco), revisadosPendientes_);
        ValoresDeSeccion valores = Valores(t);
        if (!revisadosPendientes_.empty()) valores.emplace_back(QString::fromUtf16(kRevisados), TextoDe(revisados));
        return valores;
    };
    if (!ActualizarSeccion(archivo_, kSeccion, sumar)) return false;
    guardado_ = t;
    pendiente_ = {};
    revisadosGuardados_ = std::move(revisados);
    revisadosPendientes_.clear();
    return true;
}

bool Estadisticas::Reiniciar() {
    estaVez_ = {};
    pendiente_ = {};
    guardado_ = {};
    revisadosGuardados_.clear();
    revisadosPendientes_.clear();
    ValoresDeSeccion valores = Valores(Totales{});
    valores.emplace_back(QString::fromUtf16(kRevisados), QString());
    return EscribirSeccion(archivo_, kSeccion, valores);
}

}  // namespace dorvane
