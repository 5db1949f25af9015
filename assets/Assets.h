// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures, packed into the program as Qt resources.
//
// Every picture is packed at its plain size and, drawn at twice the size for
// high-density screens, at 2x, both as ready pixels (assets/Pixeles.h) that are
// read in place: ":/images/<name>.dvpx" and ":/images/<name>@2x.dvpx". The
// pictures of the board, which the board view scales with its window, are also
// drawn at 3 and 5 times the size (":/images/<name>@3x.png", "@5x"); those
// live in the file Dibujos.rcc beside the program and are only there once
// AbrirDibujosFinos() has opened it, which Paso() does by itself the first
// time a density above 2 is asked for. Call InitAssets() once before the first
// picture is loaded; calling it again does nothing.
#pragma once

#include <QImage>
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

// Opens the large drawings (`carpeta`/Dibujos.rcc) as resources. The file is
// mapped, not read: only the drawings a window needs are ever paged in. True
// once they are open; false, and the pictures stop at 2x, when the file is
// missing or damaged. Tried once per folder.
// A file that is not the one the build made (its size and MD5 differ:
// cut, spoiled, another version's) is never given to Qt's resource reader;
// it is noted in the log and the pictures stop at 2x.
bool AbrirDibujosFinos(const QString& carpeta);
// Whether `archivo` is the Dibujos.rcc the build made (a regular file of its
// size and checksum).
bool DibujosFinosSanos(const QString& archivo);

// The sizes a picture may be drawn at, as multiples of its plain size; the
// board's pictures have them all, the others only 1 and 2.
inline constexpr int kPasos[] = {1, 2, 3, 5};

// The drawing of a picture that the finest step up to `densidad` (device
// pixels per pixel of the plain picture) is made from: the smallest step at
// least that fine among those the picture has, else its finest one. 0 for a
// name that is not among the pictures. Above 2 it first opens the large
// drawings beside the program, if that was not done yet.
int Paso(const QString& nombre, qreal densidad);

// The drawing of a picture at one of its steps, as it is packed (no device
// pixel ratio set), with pixels of its own. Null for a name or step there is
// no drawing of, or a damaged one.
QImage Dibujo_Paso(const QString& nombre, int paso);
// A picture at `densidad` device pixels per pixel of its plain size: the
// drawing of Paso(nombre, densidad) scaled down (or, past the finest step, up)
// to that density, with that device pixel ratio, so it paints one to one
// where the painter's scale times the screen's pixel ratio is `densidad`. At a
// density that is one of the steps it is that drawing unchanged. Only that one
// drawing is read, and nothing of it is kept (no pixmap cache). Null for an
// unknown name or a density that is not positive.
QImage Dibujo_Escalado(const QString& nombre, qreal densidad);

// A picture drawn to exactly `pixeles` device pixels, stretched as need be,
// from the drawing Paso(nombre, densidad) picks, with `densidad` as its device
// pixel ratio: for a picture that its control stretches a little, so that it
// too paints one to one. Null for an unknown name, an empty size or a density
// that is not positive.
QImage Dibujo_Estirado(const QString& nombre, QSize pixeles, qreal densidad);
}  // namespace dorvane
