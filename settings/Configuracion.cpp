#include "settings/Configuracion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace dorvane {

namespace {

constexpr auto kOrganizacion = "Dorvane";
constexpr auto kSeccion = "Config";
constexpr auto kSonido = "Sonido";
constexpr auto kNivel = "Nivel";
constexpr auto kVelocidad = "Velocidad";
constexpr auto kSonidoPorOmision = "-1";
constexpr auto kPrincipiante = "Principiante";
constexpr auto kAvanzado = "Avanzado";
constexpr auto kVelocidadPorOmision = "100";

bool EsBlanco(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The application name for one installation folder: a readable part (the
// folder's own name, limited to letters, digits, '.', '_' and '-') and the first
// eight hex digits of a SHA-256 of its canonical path.
QString NombreAplicacion(const QString& programDir) {
    const QDir dir(programDir);
    QString ruta = dir.canonicalPath();
    if (ruta.isEmpty())  // a folder that does not exist (yet): its clean absolute path
        ruta = QDir::cleanPath(dir.absolutePath());

    QString legible = QFileInfo(ruta).fileName().left(40);
    for (QChar& c : legible) {
        const char16_t u = c.unicode();
        const bool permitido = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                               (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-';
        if (!permitido)
            c = u'_';
    }
    if (legible.startsWith(u'.'))  // no hidden files
        legible[0] = u'_';
    if (legible.isEmpty())  // the root folder
        legible = QStringLiteral("Dorvane");

    const QByteArray hash = QCryptographicHash::hash(ruta.toUtf8(), QCryptographicHash::Sha256);
    return legible + u'-' + QString::fromLatin1(hash.toHex().left(8));
}

std::unique_ptr<QSettings> Abrir(const QString& aplicacion) {
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                         QString::fromLatin1(kOrganizacion), aplicacion);
    // Without this a key missing from our file would be looked up in the
    // Dorvane-wide file and the system-wide ones, shared by all installations.
    s->setFallbacksEnabled(false);
    return s;
}

// A stored value as the text it was in the file. The INI reader splits an
// unquoted text with commas into a list ("12,5" -> "12", "5"): join it again.
QString Texto(const QVariant& valor) {
    if (valor.metaType().id() == QMetaType::QStringList)
        return valor.toStringList().join(u',');
    return valor.toString();
}

QString Leido(const QSettings& s, const char* clave, const char* porOmision) {
    return Texto(s.value(QString::fromLatin1(clave), QString::fromLatin1(porOmision)));
}

}  // namespace

double Val(QStringView text) {
    std::string numero;  // the number without its sign and blanks: digits, '.', digits
    bool negativo = false;
    bool haySigno = false;
    bool hayPunto = false;
    bool hayDigito = false;
    bool enteroNoCero = false;  // a digit other than 0 before the point
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (EsBlanco(u))
            continue;
        if ((u == u'+' || u == u'-') && !haySigno && numero.empty()) {
            haySigno = true;
            negativo = u == u'-';
        } else if (u >= u'0' && u <= u'9') {
            numero += static_cast<char>(u);
            hayDigito = true;
            enteroNoCero = enteroNoCero || (!hayPunto && u != u'0');
        } else if (u == u'.' && !hayPunto) {
            numero += '.';
            hayPunto = true;
        } else {
            break;
        }
    }
    if (!hayDigito)
        return 0.0;

    double valor = 0.0;
    const auto [fin, error] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    (void)fin;
    if (error == std::errc::result_out_of_range)
        valor = enteroNoCero ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        valor = 0.0;
    if (valor == 0.0)
        return 0.0;  // never -0
    return negativo ? -valor : valor;
}

int16_t Redondear(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    double entero = std::floor(value);
    const double resto = value - entero;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(entero, 2.0) != 0.0))
        entero += 1.0;
    return static_cast<int16_t>(entero);
}

Configuracion::Configuracion(const QString& programDir) : aplicacion_(NombreAplicacion(programDir)) {}

QString Configuracion::Archivo() const {
    return Abrir(aplicacion_)->fileName();
}

QString Configuracion::MensajeNoSeGuardo() const {
    return QCoreApplication::translate("dorvane::Configuracion", kNoSeGuardo) + QStringLiteral("\n\n") + QDir::toNativeSeparators(Archivo());
}

Ajustes Configuracion::Leer() const {
    Ajustes ajustes;
    const auto s = Abrir(aplicacion_);
    // Unreadable, not INI, or a folder in the file's place: nothing stored.
    if (s->status() != QSettings::NoError)
        return ajustes;

    s->beginGroup(QString::fromLatin1(kSeccion));
    ajustes.sonido = Val(Leido(*s, kSonido, kSonidoPorOmision)) != 0.0;
    ajustes.principiante = Leido(*s, kNivel, kPrincipiante) == QLatin1String(kPrincipiante);
    ajustes.velocidad = Redondear(Val(Leido(*s, kVelocidad, kVelocidadPorOmision)));
    s->endGroup();
    return ajustes;
}

bool Configuracion::Escribir(const Ajustes& ajustes) const {
    const QString sonido = QString::fromLatin1(ajustes.sonido ? "-1" : "0");
    const QString nivel = QString::fromLatin1(ajustes.principiante ? kPrincipiante : kAvanzado);
    const QString velocidad = QString::number(ajustes.velocidad);

    QSettings::Status estado = QSettings::NoError;
    {
        const auto s = Abrir(aplicacion_);
        s->beginGroup(QString::fromLatin1(kSeccion));
        s->setValue(QString::fromLatin1(kSonido), sonido);
        s->setValue(QString::fromLatin1(kNivel), nivel);
        s->setValue(QString::fromLatin1(kVelocidad), velocidad);
        s->endGroup();
        s->sync();  // one write, through a temporary file renamed over the old one
        estado = s->status();
    }
    if (estado == QSettings::NoError)
        return true;
    if (estado == QSettings::AccessError)
        return false;

    // FormatError: the old file was not valid INI. QSettings replaces it all the
    // same but keeps reporting that first error, which would also hide a failed
    // write: read the new file back to know.
    const auto s = Abrir(aplicacion_);
    if (s->status() != QSettings::NoError)
        return false;
    s->beginGroup(QString::fromLatin1(kSeccion));
    return Texto(s->value(QString::fromLatin1(kSonido))) == sonido &&
           Texto(s->value(QString::fromLatin1(kNivel))) == nivel &&
           Texto(s->value(QString::fromLatin1(kVelocidad))) == velocidad;
}

}  // namespace dorvane
