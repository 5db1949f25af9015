// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Comun.h"

#include <QWidget>

#include "assets/Assets.h"

namespace dorvane::dialogs {

QPixmap Cargar_Imagen(const QString& nombre, const QWidget* para) {
    return Dibujo(nombre, para ? para->devicePixelRatioF() : 1.0);
}

}  // namespace dorvane::dialogs
