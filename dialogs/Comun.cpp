#include "dialogs/Comun.h"

#include <QWidget>

#if defined(DORVANE_HAVE_ASSETS) && __has_include("assets/Assets.h")
#include "assets/Assets.h"
#define DORVANE_INIT_ASSETS 1
#endif

namespace dorvane::dialogs {

namespace {
void Preparar_Recursos() {
#ifdef DORVANE_INIT_ASSETS
    static const bool listo = [] {
        dorvane::InitAssets();
        return true;
    }();
    (void)listo;
#endif
}
}  // namespace

QPixmap Cargar_Imagen(const QString& nombre, const QWidget* para) {
    Preparar_Recursos();
    const QString base = QStringLiteral(":/images/") + nombre;
    const qreal dpr = para ? para->devicePixelRatioF() : 1.0;
    if (dpr > 1.0) {
        QPixmap doble(base + QStringLiteral("@2x.png"));
        if (!doble.isNull()) {
            doble.setDevicePixelRatio(2.0);
            return doble;
        }
    }
    return QPixmap(base + QStringLiteral(".png"));
}

}  // namespace dorvane::dialogs
