// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places of the board as the keyboard walks them, and the ring that shows
// the one that has the focus.
//
// A place (`Lugar`) is a stack of the board by its number: the points 0..23,
// brown's bar 24, white's bar 25, white's tray 26 and brown's tray 27. On the
// board they lie in two rows of fourteen: along the top, brown's tray, white's
// bar and the points 0 to 11 from left to right; along the bottom, white's
// tray, brown's bar and the points 23 down to 12. Left and Right go along a
// row (from one end round to the other), Up and Down to the place across.

#include <QGraphicsItem>
#include <QRectF>

#include <optional>

#include "game/Board.h"
#include "ui/BoardView.h"

namespace dorvane {

inline constexpr int kLugares = 28;

// Where a place is drawn, scene twips: a point's triangle, the chip-sized spot
// where a bar's chips stand, a tray.
QRectF RectDeLugar(const Estado& e, int lugar);
// The place the arrow key `tecla` (Qt::Key_Left, ...) moves the focus to.
int LugarVecino(int lugar, int tecla);
// The chip a press on the place takes up: the top chip of a point or a bar.
std::optional<ImagenId> FichaDeLugar(const Estado& e, int lugar);
// What a drop on the place lands on: a point or a tray; none for a bar, where
// no chip may be put.
std::optional<ImagenId> DestinoDeLugar(int lugar);

// A ring round the focused place, drawn above everything but the chip being
// dragged; it takes no clicks.
class AnilloDeFoco : public QGraphicsItem {
public:
    AnilloDeFoco();
    void Poner(const QRectF& lugar);
    QRectF Lugar() const { return lugar_; }
    QRectF boundingRect() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QRectF lugar_;
};

}  // namespace dorvane
