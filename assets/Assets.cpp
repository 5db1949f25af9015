#include "assets/Assets.h"

#include <QImageReader>
#include <QtGlobal>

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
QPixmap Png(const QString& archivo) {
    QImageReader lector(archivo, "png");
    lector.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lector.read());
}
}  // namespace

QPixmap Dibujo(const QString& nombre, qreal devicePixelRatio) {
    InitAssets();
    const QString base = QStringLiteral(":/images/") + nombre;
    if (devicePixelRatio > 1.0) {
        QPixmap fino = Png(base + QStringLiteral("@2x.png"));
        if (!fino.isNull()) {
            fino.setDevicePixelRatio(2.0);
            return fino;
        }
    }
    return Png(base + QStringLiteral(".png"));
}

}  // namespace dorvane
