// The game's pictures, packed into the program as Qt resources.
//
// Every picture is at ":/images/<name>.png" and, drawn at twice the size for
// high-density screens, at ":/images/<name>@2x.png" (load it and set its device
// pixel ratio to 2). Call InitAssets() once before the first picture is
// loaded; calling it again does nothing.
#pragma once

#include <QPixmap>
#include <QString>

namespace dorvane {

// Registers the picture resources with Qt. Safe to call any number of times.
void InitAssets();

// Hot spots of the two hand pointers, in pixels of the 32 x 32 pictures; on
// the 64 x 64 @2x pictures the same point lies at twice these numbers.
struct HotSpot {
    int x;
    int y;
};
// "cursor_pinza": where thumb and index finger meet.
inline constexpr HotSpot kCursorPinzaHotSpot{6, 8};
// "cursor_anillo": the middle of the ring the hand holds.
inline constexpr HotSpot kCursorAnilloHotSpot{7, 7};

// A picture of the game by name ("blanca", "dado3"): the finer drawing when the
// screen has twice the pixels or more and one exists, else the plain one. A
// name that is not among the pictures gives a null pixmap. A picture with
// lettering has a twin for each language the game speaks ("creditos_es"),
// which is given instead under that language.
QPixmap Dibujo(const QString& nombre, qreal devicePixelRatio);

}  // namespace dorvane
