// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers the three dialogs share: twips to pixels and the pictures.

#include <QPixmap>
#include <QRect>
#include <QString>

class QWidget;

namespace dorvane::dialogs {

// Positions are laid out in twips, 15 to a pixel; the nearest pixel is taken.
constexpr int Px(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}

inline QRect Rect_Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

// A picture of the game's resources by its base name ("dado3", "ficha_quieta"),
// the @2x variant on a high-density screen. A missing picture gives a null
// pixmap, which the image widgets simply show as empty.
QPixmap Cargar_Imagen(const QString& nombre, const QWidget* para);

}  // namespace dorvane::dialogs
