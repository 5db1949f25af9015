// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Does the board view draw exactly what the model holds? Shared by the window
// tests and the soak driver.

#include <string>

namespace dorvane {
class Board;
class BoardView;
}  // namespace dorvane

namespace dorvane::test {

// Compares every item of the view's scene with the model's image records: its
// place and size in twips, shown and enabled state, front-to-back order, and for
// a die the face its picture shows. Every image of the case must be drawn by
// exactly one item. Returns an empty text when all match, else the first
// difference.
std::string DiferenciasDeVista(const BoardView& view, const Board& board);

}  // namespace dorvane::test
