// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers the three dialogs share: twips to pixels and the pictures.

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QLabel;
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

// The size a label needs to show each of these texts whole in its own font,
// frame and margins included; a label that wraps keeps its width and grows
// only in height.
QSize Cabe(const QLabel* label, const QStringList& textos);

// The texts a label or a button of a dialog takes in turn beside the one it
// shows now (a button whose caption is the dialog's state, a result label
// that is empty at first).
using Otros_Textos = std::vector<std::pair<const QWidget*, QStringList>>;

// Dialogs are laid out at a fixed size in twips; under a larger system font
// their texts would be cut. The whole layout then grows by one factor, just
// enough for every label and button of `dialogo` to show each of its texts
// (its own and `otros`) whole; the laid-out size is the minimum, so at the
// usual fonts nothing moves. Returns the factor (1 when nothing grew), which
// the dialog applies to what it places later itself.
double Crecer_Para_Textos(QWidget* dialogo, const Otros_Textos& otros = {});

}  // namespace dorvane::dialogs
