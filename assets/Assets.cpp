#include "assets/Assets.h"

#include <QFile>
#include <QtGlobal>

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

QPixmap Dibujo(const QString& nombre, qreal devicePixelRatio) {
    InitAssets();
    QString base = QStringLiteral(":/images/") + nombre;
    if (const QString idioma = Idioma(); !idioma.isEmpty()) {
        const QString traducido = base + u'_' + idioma;
        if (QFile::exists(traducido + QStringLiteral(".png"))) base = traducido;
    }
    if (devicePixelRatio > 1.0) {
        QPixmap fino(base + QStringLiteral("@2x.png"));
        if (!fino.isNull()) {
            fino.setDevicePixelRatio(2.0);
            return fino;
        }
    }
    return QPixmap(base + QStringLiteral(".png"));
}

}  // namespace dorvane
