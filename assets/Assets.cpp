// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Assets.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/DibujosFinos.h"
#include "assets/Pixeles.h"
#include "translations/Idioma.h"

// Q_INIT_RESOURCE declares the resource's initialiser in the namespace it is
// used in, so it must be called from the global namespace.
static void Init_Images_Resource() {
    Q_INIT_RESOURCE(images);
}

namespace dorvane {

namespace {
// The files the game reads from its folder, and what became of them
// (QT_LOGGING_RULES="dorvane.files.info=true").
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)
}  // namespace

void InitAssets() {
    static const bool listo = [] {
        Init_Images_Resource();
        return true;
    }();
    (void)listo;
}

namespace {

// Read as PNG and nothing else: left to guess, Qt would first offer the file to
// every picture plugin it has, loading them all before the first window.
QImage LeerPng(const QString& archivo) {
    QImageReader lector(archivo, "png");
    lector.setAutoDetectImageFormat(false);
    return lector.read();
}

// Steps 1 and 2 are packed into the program as pixels, the larger ones lie in
// Dibujos.rcc as PNG.
QString Archivo(const QString& base, int paso) {
    return base + (paso == 1 ? QString() : QStringLiteral("@%1x").arg(paso)) +
           (paso <= 2 ? QStringLiteral(".dvpx") : QStringLiteral(".png"));
}

// The pages of a packed drawing that has been made into what is kept are
// handed back: they are the program's own read-only data, paged in again from
// its file should another size ever be asked for. So a drawing costs memory
// only while it is being used, as a file read and let go would.
void Devolver(const uchar* datos, qsizetype n) {
#ifdef __linux__
    static const auto pagina = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto inicio = reinterpret_cast<uintptr_t>(datos);
    const uintptr_t desde = (inicio + pagina - 1) & ~(pagina - 1);
    const uintptr_t hasta = (inicio + static_cast<uintptr_t>(n)) & ~(pagina - 1);
    if (hasta > desde) madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_DONTNEED);
#else
    (void)datos;
    (void)n;
#endif
}

// Reads a drawing and gives it to `hacer`, which makes from it what is kept
// (with pixels of its own: the drawing's are let go once it returns). A missing
// or damaged drawing is given as a null image.
template <class Hacer>
auto Con(const QString& base, int paso, Hacer hacer) -> decltype(hacer(QImage())) {
    const QString archivo = Archivo(base, paso);
    if (paso > 2) return hacer(LeerPng(archivo));
    const QResource recurso(archivo);
    if (!recurso.isValid() || recurso.compressionAlgorithm() != QResource::NoCompression) return hacer(QImage());
    auto hecho = hacer(pixeles::Leer(recurso.data(), recurso.size()));
    Devolver(recurso.data(), recurso.size());
    return hecho;
}

// The bytes are the Dibujos.rcc the build made. MD5 tells a damaged copy from
// the build's own in 6 ms (SHA-256 took 30 ms for the 3.6 MB); it guards
// against damage, not against someone who can write into the program's
// folder, who could as well replace the program.
bool Sanos(const uchar* datos, qint64 n) {
    if (n != kDibujosFinosTamano) return false;
    const QByteArray huella = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n)), QCryptographicHash::Md5);
    return huella.toHex() == QByteArrayView(kDibujosFinosHuella);
}

bool Existe(const QString& base, int paso) { return QFile::exists(Archivo(base, paso)); }

// A density a hair above a step still counts as that step: scales computed from
// window sizes carry rounding noise.
constexpr qreal kHolgura = 1e-6;

}  // namespace

QImage Dibujo_Paso(const QString& nombre, int paso) {
    InitAssets();
    return Con(QStringLiteral(":/images/") + nombre, paso, [](const QImage& dibujo) { return dibujo.copy(); });
}

QPixmap Dibujo(const QString& nombre, qreal devicePixelRatio) {
    InitAssets();
    QString base = QStringLiteral(":/images/") + nombre;
    if (const QString idioma = Idioma(); !idioma.isEmpty()) {
        const QString traducido = base + u'_' + idioma;
        if (Existe(traducido, 1)) base = traducido;
    }
    const auto pixmap = [](const QImage& dibujo) { return QPixmap::fromImage(dibujo.copy()); };
    if (devicePixelRatio > 1.0) {
        QPixmap fino = Con(base, 2, pixmap);
        if (!fino.isNull()) {
            fino.setDevicePixelRatio(2.0);
            return fino;
        }
    }
    return Con(base, 1, pixmap);
}

bool DibujosFinosSanos(const QString& archivo) {
    QFile f(archivo);
    if (!QFileInfo(archivo).isFile() || !f.open(QIODevice::ReadOnly) || f.size() != kDibujosFinosTamano) return false;
    const uchar* datos = f.map(0, f.size());
    if (datos == nullptr) return false;
    const bool sanos = Sanos(datos, f.size());
    Devolver(datos, f.size());
    return sanos;
}

bool AbrirDibujosFinos(const QString& carpeta) {
    static bool abiertos = false;
    static QSet<QString> probadas;
    if (abiertos) return true;
    if (probadas.contains(carpeta)) return false;
    probadas.insert(carpeta);
    const QString archivo = carpeta + QStringLiteral("/Dibujos.rcc");
    if (!QFileInfo::exists(archivo)) return false;
    // Qt's resource reader trusts the offsets a file holds: only the build's own
    // file is handed to it, and what was checked is what it reads, since the
    // mapping checked is the one registered. The mapping lives as long as the
    // program; the pages the check read are handed back.
    const QByteArray nombre = QFile::encodeName(archivo);
    const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    void* datos = MAP_FAILED;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == kDibujosFinosTamano)
        datos = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (fd >= 0) ::close(fd);
    const auto* bytes = static_cast<const uchar*>(datos);
    const bool sanos = datos != MAP_FAILED && Sanos(bytes, kDibujosFinosTamano);
    if (datos != MAP_FAILED) Devolver(bytes, kDibujosFinosTamano);
    abiertos = sanos && QResource::registerResource(bytes);
    if (!abiertos) {
        if (datos != MAP_FAILED) ::munmap(datos, static_cast<size_t>(kDibujosFinosTamano));
        qCWarning(lcArchivos).noquote() << "drawings" << QDir::toNativeSeparators(archivo)
                                        << "is not the file this program was built with; the board's pictures stop "
                                           "at twice their size";
    }
    return abiertos;
}

int Paso(const QString& nombre, qreal densidad) {
    InitAssets();
    if (densidad > 2 + kHolgura && QCoreApplication::instance() != nullptr)
        AbrirDibujosFinos(QCoreApplication::applicationDirPath());
    const QString base = QStringLiteral(":/images/") + nombre;
    int mayor = 0;
    for (const int paso : kPasos) {
        if (!Existe(base, paso)) continue;
        mayor = paso;
        if (paso + kHolgura >= densidad) return paso;
    }
    return mayor;
}

namespace {

// The drawing Paso(nombre, densidad) picks, made the size `tamano` gives for the
// drawing's own size: the drawing itself when that is its size, else scaled
// smoothly to it. Null for an unknown name or a density that is not positive.
template <class Tamano>
QImage Hecho(const QString& nombre, qreal densidad, int& paso, Tamano tamano) {
    paso = Paso(nombre, densidad);
    if (paso == 0 || !(densidad > 0)) return {};
    InitAssets();
    // Read as an image, not a pixmap: QPixmap's loader would keep the drawing in
    // the pixmap cache long after it has been scaled.
    return Con(QStringLiteral(":/images/") + nombre, paso, [&](const QImage& dibujo) {
        if (dibujo.isNull()) return QImage();
        const QSize destino = tamano(dibujo.size());
        return destino == dibujo.size() ? dibujo.copy()
                                        : dibujo.scaled(destino, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
}

}  // namespace

QImage Dibujo_Escalado(const QString& nombre, qreal densidad) {
    int paso = 0;
    const auto aDensidad = [&](QSize d) {
        if (std::abs(densidad - paso) <= kHolgura) return d;
        return QSize(std::max(1, qRound(d.width() * densidad / paso)), std::max(1, qRound(d.height() * densidad / paso)));
    };
    QImage hecho = Hecho(nombre, densidad, paso, aDensidad);
    if (!hecho.isNull()) hecho.setDevicePixelRatio(std::abs(densidad - paso) <= kHolgura ? qreal(paso) : densidad);
    return hecho;
}

QImage Dibujo_Estirado(const QString& nombre, QSize pixeles, qreal densidad) {
    if (pixeles.isEmpty()) return {};
    int paso = 0;
    QImage hecho = Hecho(nombre, densidad, paso, [&](QSize) { return pixeles; });
    if (!hecho.isNull()) hecho.setDevicePixelRatio(densidad);
    return hecho;
}

}  // namespace dorvane
