// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Configuracion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvane {

namespace {

constexpr auto kOrganizacion = "Dorvane";
constexpr char16_t kSeccion[] = u"Config";
constexpr auto kPrincipiante = "Principiante";
constexpr auto kExperto = "Experto";  // older versions read it as Advanced

// The keys of section "Config", in the order they are read and written: the
// default text, how a stored text sets the preferences and how the preferences
// are stored. A new preference is one more row here (and its field in Ajustes).
struct Clave {
    const char* nombre;
    const char* porOmision;
    void (*leer)(Ajustes&, const QString&);
    QString (*texto)(const Ajustes&);
};

const Clave kClaves[] = {
    {"Sonido", "-1", [](Ajustes& a, const QString& t) { a.sonido = Val(t) != 0.0; },
     [](const Ajustes& a) { return QString::fromLatin1(a.sonido ? "-1" : "0"); }},
    {"Nivel", kPrincipiante,
     [](Ajustes& a, const QString& t) {
         a.principiante = t == QLatin1String(kPrincipiante);
         a.experto = t == QLatin1String(kExperto);
     },
     [](const Ajustes& a) { return QString::fromLatin1(a.principiante ? kPrincipiante : a.experto ? kExperto : "Avanzado"); }},
    {"Velocidad", "100", [](Ajustes& a, const QString& t) { a.velocidad = Redondear(Val(t)); },
     [](const Ajustes& a) { return QString::number(a.velocidad); }},
    {"Ajustar", "-1", [](Ajustes& a, const QString& t) { a.ajustar = Val(t) != 0.0; },
     [](const Ajustes& a) { return QString::fromLatin1(a.ajustar ? "-1" : "0"); }},
    {"Guias", "-1", [](Ajustes& a, const QString& t) { a.guias = Val(t) != 0.0; },
     [](const Ajustes& a) { return QString::fromLatin1(a.guias ? "-1" : "0"); }},
    {"Jugadas", "0", [](Ajustes& a, const QString& t) { a.jugadas = Val(t) != 0.0; },
     [](const Ajustes& a) { return QString::fromLatin1(a.jugadas ? "-1" : "0"); }},
    {"Estandar", "0", [](Ajustes& a, const QString& t) { a.estandar = Val(t) != 0.0; },
     [](const Ajustes& a) { return QString::fromLatin1(a.estandar ? "-1" : "0"); }},
    {"Tutor", "0", [](Ajustes& a, const QString& t) { a.tutor = Val(t) != 0.0; },
     [](const Ajustes& a) { return QString::fromLatin1(a.tutor ? "-1" : "0"); }},
};

bool EsBlanco(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// ---- Where the file lives -------------------------------------------------------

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

QString VariableAbsoluta(const char* nombre) {
    const QString valor = qEnvironmentVariable(nombre);
    return QDir::isAbsolutePath(valor) ? QDir::cleanPath(valor) : QString();
}

// The home folder: $HOME when it is an absolute path, else the user database's.
QString CarpetaPersonal() {
    QString casa = VariableAbsoluta("HOME");
    if (casa.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            casa = QString::fromLocal8Bit(pw->pw_dir);
        if (!QDir::isAbsolutePath(casa))
            return {};
    }
    return QDir::cleanPath(casa);
}

// ---- Reading the file ---------------------------------------------------------------

enum class Estado {
    Ausente,    // no file
    Texto,      // a text file, read
    NoAjustes,  // binary bytes: not a settings file
    Enorme,     // over kTamanoMaximoAjustes
    Ilegible,   // it exists but cannot be read
    NoRegular,  // a folder, device, pipe or socket, or a link to none of them
};

struct Contenido {
    Estado estado = Estado::Ausente;
    QByteArray bytes;  // for Texto
};

bool EsBinario(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F)
            return true;
    }
    return false;
}

// Reads `ruta` (following links) only if it is a regular file of a sane size.
// Never blocks: a pipe or device is recognised before it is opened.
Contenido Cargar(const QString& ruta) {
    Contenido c;
    if (ruta.isEmpty()) {
        c.estado = Estado::NoRegular;
        return c;
    }
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st {};
    if (::stat(nombre.constData(), &st) != 0) {
        struct stat lst {};
        if (errno == ENOENT && ::lstat(nombre.constData(), &lst) != 0)
            c.estado = Estado::Ausente;
        else if (errno == ENOENT)
            c.estado = Estado::NoRegular;  // a link that leads nowhere
        else
            c.estado = errno == ENOTDIR ? Estado::Ausente : Estado::Ilegible;
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.estado = Estado::NoRegular;
        return c;
    }
    if (st.st_size > kTamanoMaximoAjustes) {
        c.estado = Estado::Enorme;
        return c;
    }
    const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        c.estado = Estado::Ilegible;
        return c;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped since the check
        ::close(fd);
        c.estado = Estado::NoRegular;
        return c;
    }
    QByteArray bytes(kTamanoMaximoAjustes + 1, Qt::Uninitialized);
    qsizetype leidos = 0;
    while (leidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + leidos, static_cast<size_t>(bytes.size() - leidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            c.estado = Estado::Ilegible;
            return c;
        }
        if (n == 0)
            break;
        leidos += n;
    }
    ::close(fd);
    bytes.truncate(leidos);
    if (leidos > kTamanoMaximoAjustes)
        c.estado = Estado::Enorme;
    else if (EsBinario(bytes))
        c.estado = Estado::NoAjustes;
    else {
        c.estado = Estado::Texto;
        c.bytes = std::move(bytes);
    }
    return c;
}

// ---- The INI text ------------------------------------------------------------------

// One line of the file, kept as its bytes so that it can be written back as is.
struct Linea {
    enum Tipo { Otra, Seccion, SeccionRota, Clave };
    QByteArray bytes;  // the line without its end
    QByteArray fin;    // "\n", "\r\n" or "" for a last line without one
    Tipo tipo = Otra;
    QByteArray nombre;  // the section's name, or the key's
    QByteArray valor;   // the key's value as written
};

std::vector<Linea> Partir(const QByteArray& texto) {
    std::vector<Linea> lineas;
    qsizetype inicio = 0;
    // A UTF-8 byte order mark belongs to the first line's bytes but not to its sense.
    const qsizetype bom = texto.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (inicio < texto.size()) {
        qsizetype fin = texto.indexOf('\n', inicio);
        Linea l;
        if (fin < 0) {
            l.bytes = texto.mid(inicio);
            inicio = texto.size();
        } else {
            l.bytes = texto.mid(inicio, fin - inicio);
            l.fin = "\n";
            inicio = fin + 1;
        }
        if (l.bytes.endsWith('\r')) {
            l.bytes.chop(1);
            l.fin.prepend('\r');
        }
        const QByteArray sentido = (lineas.empty() ? l.bytes.mid(bom) : l.bytes).trimmed();
        if (sentido.startsWith('[')) {
            if (sentido.endsWith(']') && sentido.size() >= 2) {
                l.tipo = Linea::Seccion;
                l.nombre = sentido.mid(1, sentido.size() - 2).trimmed();
            } else {
                l.tipo = Linea::SeccionRota;
            }
        } else if (!sentido.startsWith(';') && !sentido.startsWith('#') && sentido.contains('=')) {
            const qsizetype igual = sentido.indexOf('=');
            l.tipo = Linea::Clave;
            l.nombre = sentido.left(igual).trimmed();
            l.valor = sentido.mid(igual + 1);
        }
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// A value as INI files write it: blanks around it are dropped, double quotes
// keep what they enclose as it stands, and a backslash escapes the next
// character (\n, \t, \r, \\, \", \xHH ...).
QString Valor(const QByteArray& crudo) {
    QByteArray v;
    bool comillas = false;
    qsizetype finSinBlancos = 0;  // v's length up to its last character that counts
    for (qsizetype i = 0; i < crudo.size(); ++i) {
        const char c = crudo[i];
        if (c == '"') {
            comillas = !comillas;
            finSinBlancos = v.size();
        } else if (c == '\\' && i + 1 < crudo.size()) {
            const char e = crudo[++i];
            switch (e) {
                case 'a': v += '\a'; break;
                case 'b': v += '\b'; break;
                case 'f': v += '\f'; break;
                case 'n': v += '\n'; break;
                case 'r': v += '\r'; break;
                case 't': v += '\t'; break;
                case 'v': v += '\v'; break;
                case 'x': {
                    int n = 0;
                    int digitos = 0;
                    while (i + 1 < crudo.size() && digitos < 2 && std::isxdigit(static_cast<unsigned char>(crudo[i + 1]))) {
                        n = n * 16 + QByteArray(1, crudo[++i]).toInt(nullptr, 16);
                        ++digitos;
                    }
                    v += static_cast<char>(n);
                    break;
                }
                default: v += e; break;
            }
            finSinBlancos = v.size();
        } else if (!comillas && (c == ' ' || c == '\t')) {
            if (!v.isEmpty())
                v += c;  // inner blanks stay; trailing ones are cut below
        } else {
            v += c;
            finSinBlancos = v.size();
        }
    }
    v.truncate(finSinBlancos);
    return QString::fromUtf8(v);
}

bool EsSeccion(const Linea& l, const QByteArray& seccion) {
    return l.tipo == Linea::Seccion && l.nombre == seccion;
}

// The value of every key found in `seccion` (the last one wins). Lines after a
// broken section header belong to no section.
QHash<QString, QString> ValoresDe(const std::vector<Linea>& lineas, const QByteArray& seccion) {
    QHash<QString, QString> valores;
    bool dentro = false;
    for (const Linea& l : lineas) {
        if (l.tipo == Linea::Seccion || l.tipo == Linea::SeccionRota)
            dentro = EsSeccion(l, seccion);
        else if (dentro && l.tipo == Linea::Clave)
            valores.insert(QString::fromUtf8(l.nombre), Valor(l.valor));
    }
    return valores;
}

// The file with the keys of `valores` set in `seccion`: each of their lines
// there is rewritten, a missing key is added after the section's last entry,
// and a missing section is added at the end. Every other byte stays.
QByteArray Editar(std::vector<Linea> lineas, const QByteArray& seccion, const ValoresDeSeccion& valores) {
    const QByteArray finDeLinea = !lineas.empty() && lineas.front().fin == "\r\n" ? "\r\n" : "\n";
    std::vector<bool> escrita(valores.size(), false);
    const auto linea = [&](std::size_t k) {
        Linea l;
        l.bytes = valores[k].first.toUtf8() + '=' + valores[k].second.toUtf8();
        l.fin = finDeLinea;
        l.tipo = Linea::Clave;
        return l;
    };

    bool dentro = false;
    int vistas = 0;              // headers of the section seen so far
    std::ptrdiff_t final = -1;  // after the last entry of the section's first part
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        Linea& l = lineas[i];
        if (l.tipo == Linea::Seccion || l.tipo == Linea::SeccionRota) {
            dentro = EsSeccion(l, seccion);
            if (dentro && ++vistas == 1)
                final = static_cast<std::ptrdiff_t>(i) + 1;
            continue;
        }
        if (!dentro)
            continue;
        if (vistas == 1 && !l.bytes.trimmed().isEmpty())
            final = static_cast<std::ptrdiff_t>(i) + 1;
        if (l.tipo != Linea::Clave)
            continue;
        for (std::size_t k = 0; k < valores.size(); ++k) {
            if (l.nombre == valores[k].first.toUtf8()) {
                const QByteArray fin = l.fin;
                l = linea(k);
                l.fin = fin;
                escrita[k] = true;
            }
        }
    }

    std::vector<Linea> nuevas;
    if (final < 0) {
        if (!lineas.empty() && lineas.back().fin.isEmpty())
            lineas.back().fin = finDeLinea;
        if (!lineas.empty() && !lineas.back().bytes.trimmed().isEmpty()) {
            Linea blanca;
            blanca.fin = finDeLinea;
            nuevas.push_back(blanca);
        }
        Linea cabecera;
        cabecera.bytes = '[' + seccion + ']';
        cabecera.fin = finDeLinea;
        nuevas.push_back(cabecera);
        final = static_cast<std::ptrdiff_t>(lineas.size());
    } else if (final > 0 && lineas[static_cast<std::size_t>(final - 1)].fin.isEmpty()) {
        lineas[static_cast<std::size_t>(final - 1)].fin = finDeLinea;
    }
    for (std::size_t k = 0; k < valores.size(); ++k)
        if (!escrita[k])
            nuevas.push_back(linea(k));
    lineas.insert(lineas.begin() + final, nuevas.begin(), nuevas.end());

    QByteArray texto;
    for (const Linea& l : lineas)
        texto += l.bytes + l.fin;
    return texto;
}

// A free name beside `ruta` for keeping an unusable file.
QString NombreRespaldo(const QString& ruta) {
    for (int n = 1; n < 1000; ++n) {
        const QString nombre = ruta + (n == 1 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n));
        struct stat st {};
        if (::lstat(QFile::encodeName(nombre).constData(), &st) != 0 && errno == ENOENT)
            return nombre;
    }
    return {};
}

// The regular file that `ruta` stands for, following links; empty when the
// path (or what a link leads to) exists and is not a regular file, or a link
// leads nowhere. A path that does not exist stands for itself.
QString Destino(const QString& ruta) {
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(nombre.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ruta : QString();
    if (S_ISREG(st.st_mode))
        return ruta;
    if (!S_ISLNK(st.st_mode))
        return {};
    char real[PATH_MAX];
    if (::realpath(nombre.constData(), real) == nullptr)
        return {};
    if (::stat(real, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return QFile::decodeName(real);
}

// A name for a temporary file beside `ruta`: `ruta`, a dot and six letters or
// digits, the pattern Qt's QSaveFile also uses, so a temporary file left by
// an older version is recognised too.
bool EsTemporalDe(const QString& nombre, const QString& base) {
    if (nombre.size() != base.size() + 7 || !nombre.startsWith(base) || nombre[base.size()] != u'.') return false;
    const QStringView resto = QStringView(nombre).mid(base.size() + 1);
    if (resto.startsWith(u"bak")) return false;  // a backup (.bak100 and on)
    for (const QChar c : resto)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    return true;
}

// The temporary files an interrupted write left beside `ruta` (a run killed
// between writing one and renaming it) go: under the lock no other copy of
// the game is writing one.
void QuitarTemporales(const QString& ruta) {
    const QFileInfo info(ruta);
    const QString base = info.fileName();
    QDir carpeta = info.dir();
    const QStringList nombres =
        carpeta.entryList({base + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : nombres) {
        if (!EsTemporalDe(nombre, base)) continue;
        const QByteArray camino = QFile::encodeName(carpeta.filePath(nombre));
        struct stat st {};
        if (::lstat(camino.constData(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(camino.constData());
    }
}

bool EscribirTodo(int fd, const QByteArray& texto) {
    qsizetype escritos = 0;
    while (escritos < texto.size()) {
        const ssize_t n = ::write(fd, texto.constData() + escritos, static_cast<size_t>(texto.size() - escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        escritos += n;
    }
    return true;
}

// Replaces `ruta` by `texto` atomically: a temporary file beside it, written
// and flushed to the disk, is renamed over it, and the folder is flushed so
// the rename itself survives a power cut. An existing file's permissions are
// kept. Nothing is left behind when any step fails.
bool EscribirArchivo(const QString& ruta, const QByteArray& texto) {
    const QByteArray destino = QFile::encodeName(ruta);
    const QByteArray carpeta = QFile::encodeName(QFileInfo(ruta).absolutePath());
    struct stat anterior {};
    const bool existe = ::stat(destino.constData(), &anterior) == 0;
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporal;
    int fd = -1;
    for (int intento = 0; intento < 100 && fd < 0; ++intento) {
        temporal = destino + '.';
        for (int i = 0; i < 6; ++i) temporal += kLetras[QRandomGenerator::global()->bounded(62)];
        fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool bien = (!existe || ::fchmod(fd, anterior.st_mode & 07777) == 0) && EscribirTodo(fd, texto) && ::fsync(fd) == 0;
    bien = ::close(fd) == 0 && bien;
    if (bien) bien = ::rename(temporal.constData(), destino.constData()) == 0;
    if (!bien) {
        ::unlink(temporal.constData());
        return false;
    }
    if (const int dir = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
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

QHash<QString, QString> LeerSeccion(const QString& archivo, QStringView seccion) {
    const Contenido c = Cargar(archivo);
    if (c.estado != Estado::Texto)
        return {};
    return ValoresDe(Partir(c.bytes), seccion.toUtf8());
}

bool EscribirSeccion(const QString& archivo, QStringView seccion, const ValoresDeSeccion& valores,
                     QString* respaldo) {
    return ActualizarSeccion(
        archivo, seccion, [&](const QHash<QString, QString>&) { return valores; }, respaldo);
}

bool ActualizarSeccion(const QString& archivo, QStringView seccion, const CambioDeSeccion& cambio,
                       QString* respaldo) {
    if (respaldo != nullptr)
        respaldo->clear();
    const QString destino = archivo.isEmpty() ? QString() : Destino(archivo);
    if (destino.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
        return false;
    // Another copy of the game may be writing the same file: the file is read,
    // changed and replaced while holding the lock beside it. While a live copy
    // holds it, nothing is written: written beside that copy, one of the two
    // would lose what it added, and its temporary file could be taken from
    // under it. The caller keeps what it meant to write and says so. A lock
    // that cannot even be made (a folder closed to writing) does not keep the
    // write from being tried; a lock left by a copy that died is taken over.
    QLockFile cerrojo(destino + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(kCerrojoViejo);
    if (!cerrojo.tryLock(kEsperaCerrojo) && cerrojo.error() == QLockFile::LockFailedError)
        return false;
    QuitarTemporales(destino);

    const QByteArray nombre = seccion.toUtf8();
    const QByteArray ruta = QFile::encodeName(destino);
    const Contenido c = Cargar(destino);
    switch (c.estado) {
        case Estado::Ausente:
            return EscribirArchivo(destino, Editar({}, nombre, cambio({})));
        case Estado::Texto: {
            // A file the player may not write keeps what it holds.
            if (::access(ruta.constData(), W_OK) != 0)
                return false;
            std::vector<Linea> lineas = Partir(c.bytes);
            const ValoresDeSeccion valores = cambio(ValoresDe(lineas, nombre));
            if (valores.empty())
                return true;  // nothing to change
            const QByteArray texto = Editar(std::move(lineas), nombre, valores);
            // Grown past what is read, it would be written and never read
            // again: it is kept whole as a backup instead, as a file already
            // too large is.
            if (texto.size() <= kTamanoMaximoAjustes)
                return EscribirArchivo(destino, texto);
            [[fallthrough]];
        }
        case Estado::NoAjustes:
        case Estado::Enorme: {
            const QString copia = NombreRespaldo(destino);
            const QByteArray rutaCopia = QFile::encodeName(copia);
            if (copia.isEmpty() || ::access(ruta.constData(), W_OK) != 0 ||
                ::rename(ruta.constData(), rutaCopia.constData()) != 0)
                return false;
            if (!EscribirArchivo(destino, Editar({}, nombre, cambio({})))) {
                ::rename(rutaCopia.constData(), ruta.constData());
                return false;
            }
            if (respaldo != nullptr)
                *respaldo = copia;
            return true;
        }
        case Estado::Ilegible:
        case Estado::NoRegular:
            break;
    }
    return false;
}

QString CarpetaAjustes() {
    // Qt's user-scope folder, which QSettings::setPath may have moved; the path
    // of a file there tells it. QSettings reads its files as it is made, so the
    // name is one that no file has: nothing of anybody's is read here.
    const QString deQt =
        QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Dorvane-folder-probe"))
                      .fileName())
            .absolutePath();
    QString porOmisionDeQt = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (porOmisionDeQt.isEmpty())
        porOmisionDeQt = QDir::homePath() + QStringLiteral("/.config");
    if (QDir::isAbsolutePath(deQt) &&
        QDir::cleanPath(deQt) != QDir::cleanPath(QFileInfo(porOmisionDeQt).absoluteFilePath()))
        return QDir::cleanPath(deQt);  // set on purpose

    // The environment's, read safely: never relative to the working folder,
    // never under "/" for want of $HOME.
    if (const QString xdg = VariableAbsoluta("XDG_CONFIG_HOME"); !xdg.isEmpty())
        return xdg;
    const QString casa = CarpetaPersonal();
    return casa.isEmpty() ? QString() : casa + QStringLiteral("/.config");
}

Configuracion::Configuracion(const QString& programDir) {
    const QString carpeta = CarpetaAjustes();
    if (!carpeta.isEmpty())
        archivo_ = carpeta + u'/' + QString::fromLatin1(kOrganizacion) + u'/' + NombreAplicacion(programDir) +
                   QStringLiteral(".ini");
}

QString Configuracion::MensajeNoSeGuardo() const {
    return QCoreApplication::translate("dorvane::Configuracion", kNoSeGuardo) + QStringLiteral("\n\n") + QDir::toNativeSeparators(Archivo());
}

QString Configuracion::MensajeNoSeGuardo(bool ajustes, bool estadisticas) const {
    const char* texto = ajustes && estadisticas ? kNoSeGuardoNada : estadisticas ? kNoSeGuardoEstadisticas : kNoSeGuardo;
    return QCoreApplication::translate("dorvane::Configuracion", texto) + QStringLiteral("\n\n") +
           QDir::toNativeSeparators(Archivo());
}

QString Configuracion::MensajeRespaldo() const {
    return QCoreApplication::translate("Configuracion",
                                       "The old settings file could not be read. It has been kept as:") +
           QStringLiteral("\n\n") + QDir::toNativeSeparators(respaldo_);
}

Ajustes Configuracion::Leer() const {
    const QHash<QString, QString> valores = LeerSeccion(archivo_, kSeccion);
    Ajustes ajustes;
    for (const Clave& k : kClaves)
        k.leer(ajustes, valores.value(QLatin1String(k.nombre), QString::fromLatin1(k.porOmision)));
    leido_ = ajustes;
    return ajustes;
}

bool Configuracion::Escribir(const Ajustes& ajustes) const {
    // Only what changed since the settings were last read or written goes
    // into the file as it is now, so that another copy's changes made
    // meanwhile stay; a key the file lacks is written all the same, so the
    // file always holds them all.
    const auto cambio = [&](const QHash<QString, QString>& enDisco) {
        ValoresDeSeccion valores;
        for (const Clave& k : kClaves) {
            const QString texto = k.texto(ajustes);
            if (!leido_ || texto != k.texto(*leido_) || !enDisco.contains(QLatin1String(k.nombre)))
                valores.emplace_back(QString::fromLatin1(k.nombre), texto);
        }
        return valores;
    };
    if (!ActualizarSeccion(archivo_, kSeccion, cambio, &respaldo_))
        return false;
    leido_ = ajustes;
    return true;
}

}  // namespace dorvane
