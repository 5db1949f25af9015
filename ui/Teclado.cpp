// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Teclado.h"

#include <QPainter>
#include <QPen>

#include <array>

namespace dorvane {

namespace {

// Maps the numbered places of the board to what the keyboard needs: the rectangle to ring, the
// neighbour an arrow key leads to, the chip to take up and the target to drop on. Two tables of
// equal length hold the rows as they lie on the board, and moving the focus is index arithmetic on
// them. The functions keep no state and read the positions from the Estado they are given. The
// ring item holds only its rectangle, which the caller sets with Poner.
constexpr int kPorFila = 14;

// The two rows, left to right.
constexpr std::array<int, kPorFila> kArriba = {kFueraCafe, kBarraBlanca, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Columns match those of kArriba, which is what makes Up and Down work: point 0 in column 2 stands
// over point 23, and point 11 in column 13 over point 12.
constexpr std::array<int, kPorFila> kAbajo = {kFueraBlanca, kBarraCafe, 23, 22, 21, 20, 19, 18,
                                              17,           16,         15, 14, 13, 12};

QRectF Rect(const Imagen& i) { return {i.Left, i.Top, i.Width, i.Height}; }

}  // namespace

QRectF RectDeLugar(const Estado& e, int lugar) {
    if (lugar >= 0 && lugar < 24) return Rect(e.Triangle[lugar]);
    switch (lugar) {
        case kBarraBlanca:
            // A bar has no image of its own, so the spot is worked out: one chip wide, just left
            // of the board, its top one and a half chip heights above half the board's height.
            return {e.Tablero[0].Left - e.Blanca[0].Width, e.Tablero[0].Height / 2 - 1.5f * e.Cafe[0].Height,
                    e.Blanca[0].Width, e.Blanca[0].Height};
        case kBarraCafe:
            return {e.Tablero[0].Left - e.Cafe[0].Width, e.Triangle[23].Top, e.Cafe[0].Width, e.Cafe[0].Height};
        case kFueraBlanca: return Rect(e.Adios[1]);
        case kFueraCafe: return Rect(e.Adios[0]);
        // An unknown number gives an empty rectangle.
        default: return {};
    }
}

int LugarVecino(int lugar, int tecla) {
    // A number found in neither row counts as row 0, column 0, which is brown's tray.
    int fila = 0, columna = 0;
    for (int c = 0; c < kPorFila; ++c) {
        if (kArriba[c] == lugar) fila = 0, columna = c;
        if (kAbajo[c] == lugar) fila = 1, columna = c;
    }
    switch (tecla) {
        // The row's length is added first so that the remainder is never negative: from column 0,
        // (0 + 14 - 1) % 14 is 13, so Left from brown's tray goes to point 11.
        case Qt::Key_Left: columna = (columna + kPorFila - 1) % kPorFila; break;
        case Qt::Key_Right: columna = (columna + 1) % kPorFila; break;
        case Qt::Key_Up:
        // With two rows, up and down are the same move, and either key pressed twice comes back.
        case Qt::Key_Down: fila = 1 - fila; break;
        default: break;
    }
    return fila == 0 ? kArriba[columna] : kAbajo[columna];
}

std::optional<ImagenId> FichaDeLugar(const Estado& e, int lugar) {
    using T = ImagenId::Tipo;
    // The range ends at white's bar, so the trays give no chip: what has been borne off cannot be
    // taken up.
    if (lugar < 0 || lugar > kBarraBlanca || e.LST[lugar].Empty()) return std::nullopt;
    // A point's colour is read from the point itself; a bar's follows from its number, as each
    // side has its own.
    const bool blanca = lugar < 24 ? e.Puntos[lugar].Color == kBlanca : lugar == kBarraBlanca;
    return ImagenId{blanca ? T::Blanca : T::Cafe, e.LST[lugar].Top()};
}

std::optional<ImagenId> DestinoDeLugar(int lugar) {
    using T = ImagenId::Tipo;
    if (lugar >= 0 && lugar < 24) return ImagenId{T::Triangle, static_cast<int16_t>(lugar)};
    if (lugar == kFueraBlanca) return ImagenId{T::Adios, 1};
    if (lugar == kFueraCafe) return ImagenId{T::Adios, 0};
    return std::nullopt;
}

// Without buttons or hover, the mouse goes through to the chips and points under the ring. It
// stays hidden until somebody shows it.
AnilloDeFoco::AnilloDeFoco() {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setVisible(false);
}

void AnilloDeFoco::Poner(const QRectF& lugar) {
    if (lugar == lugar_) return;
    // The scene must be told before boundingRect() changes, or it would keep the old area in its
    // index and leave traces of the ring behind.
    prepareGeometryChange();
    lugar_ = lugar;
}

// The ring's line runs 45 outside the place and its wider pen reaches another 45, so 90 is
// painted; 120 leaves a margin. Widen this if the pens grow.
QRectF AnilloDeFoco::boundingRect() const { return lugar_.adjusted(-120, -120, 120, 120); }

void AnilloDeFoco::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    // A dark band under a bright one: it reads on the light wood, the dark
    // wood and the chips alike.
    const QRectF r = lugar_.adjusted(-45, -45, 45, 45);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(QColor(20, 8, 0, 220), 90, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawRoundedRect(r, 90, 90);
    // Drawn second on the same path: at half the width it leaves 22.5 of the dark band on either
    // side, which also shows through the gaps between the dashes.
    p->setPen(QPen(QColor(120, 220, 255), 45, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
    p->drawRoundedRect(r, 90, 90);
}

}  // namespace dorvane
