// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Assets.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

#include "translations/Idioma.h"

// Q_INIT_RESOURCE declares the resource's initialiser in the namespace it is
// used in, so it must be called from the global namespace.
static void Init_Images_Resource() {
    Q_INIT_RESOURCE(images);
}

namespace dorvane {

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
QPixmap Png(const QString& archivo) { return QPixmap::fromImage(LeerPng(archivo)); }
}  // namespace

QPixmap Dibujo(const QString& nombre, qreal devicePixelRatio) {
    InitAssets();
    QString base = QStringLiteral(":/images/") + nombre;
    if (const QString idioma = Idioma(); !idioma.isEmpty()) {
        const QString traducido = base + u'_' + idioma;
        if (QFile::exists(traducido + QStringLiteral(".png"))) base = traducido;
    }
    if (devicePixelRatio > 1.0) {
        QPixmap fino = Png(base + QStringLiteral("@2x.png"));
        if (!fino.isNull()) {
            fino.setDevicePixelRatio(2.0);
            return fino;
        }
    }
    return Png(base + QStringLiteral(".png"));
}

namespace {

QString Archivo(const QString& nombre, int paso) {
    return QStringLiteral(":/images/") + nombre + (paso == 1 ? QString() : QStringLiteral("@%1x").arg(paso)) +
           QStringLiteral(".png");
}

// A density a hair above a step still counts as that step: scales computed from
// window sizes carry rounding noise.
constexpr qreal kHolgura = 1e-6;

}  // namespace

bool AbrirDibujosFinos(const QString& carpeta) {
    static bool abiertos = false;
    static QSet<QString> probadas;
    if (abiertos) return true;
    if (probadas.contains(carpeta)) return false;
    probadas.insert(carpeta);
    const QString archivo = carpeta + QStringLiteral("/Dibujos.rcc");
    abiertos = QFile::exists(archivo) && QResource::registerResource(archivo);
    return abiertos;
}

int Paso(const QString& nombre, qreal densidad) {
    InitAssets();
    if (densidad > 2 + kHolgura && QCoreApplication::instance() != nullptr)
        AbrirDibujosFinos(QCoreApplication::applicationDirPath());
    int mayor = 0;
    for (const int paso : kPasos) {
        if (!QFile::exists(Archivo(nombre, paso))) continue;
        mayor = paso;
        if (paso + kHolgura >= densidad) return paso;
    }
    return mayor;
}

QImage Dibujo_Escalado(const QString& nombre, qreal densidad) {
    const int paso = Paso(nombre, densidad);
    if (paso == 0 || !(densidad > 0)) return {};
    // Read as an image, not a pixmap: QPixmap's loader would keep the drawing in
    // the pixmap cache long after it has been scaled.
    QImage dibujo = LeerPng(Archivo(nombre, paso));
    if (dibujo.isNull()) return {};
    if (std::abs(densidad - paso) <= kHolgura) {
        dibujo.setDevicePixelRatio(paso);
        return dibujo;
    }
    const QSize tamano(std::max(1, qRound(dibujo.width() * densidad / paso)),
                       std::max(1, qRound(dibujo.height() * densidad / paso)));
    QImage escalado = dibujo.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    escalado.setDevicePixelRatio(densidad);
    return escalado;
}

}  // namespace dorvane
