// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/VistaModelo.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "game/Board.h"
#include "ui/BoardView.h"

namespace dorvane::test {

namespace {

using T = ImagenId::Tipo;

std::string Nombre(ImagenId id) {
    static const char* const nombres[] = {"case", "board half", "point", "die", "tray", "white chip", "brown chip"};
    return std::string(nombres[static_cast<int>(id.tipo)]) + " " + std::to_string(id.Index);
}

// The model's record of an image; null for the case, which the model does not hold.
const Imagen* Registro(const Estado& b, ImagenId id) {
    const auto en = [&](const auto& arreglo) -> const Imagen* {
        return id.Index >= 0 && static_cast<size_t>(id.Index) < arreglo.size() ? &arreglo[id.Index] : nullptr;
    };
    switch (id.tipo) {
        case T::Tablero: return en(b.Tablero);
        case T::Triangle: return en(b.Triangle);
        case T::Dado: return en(b.Dado);
        case T::Adios: return en(b.Adios);
        case T::Blanca: return en(b.Blanca);
        case T::Cafe: return en(b.Cafe);
        case T::Estuche: return nullptr;
    }
    return nullptr;
}

// A picture reduced to a small grey print, so drawings of one face at any
// density compare alike and the six faces stay far apart.
std::array<int, 256> Huella(const QImage& imagen) {
    const QImage gris = imagen.convertToFormat(QImage::Format_ARGB32)
                            .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::array<int, 256> h{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = gris.pixel(x, y);
            h[static_cast<size_t>(y * 16 + x)] = qAlpha(p) * qGray(p) / 255;
        }
    return h;
}

// The face a die's picture shows (the nearest of the six, by a clear margin),
// 0 for none of them.
int Cara(const QPixmap& dibujo) {
    static const std::array<std::array<int, 256>, 6> caras = [] {
        std::array<std::array<int, 256>, 6> c;
        for (int k = 0; k < 6; ++k) c[k] = Huella(Dibujo(QStringLiteral("dado%1").arg(k + 1)).toImage());
        return c;
    }();
    if (dibujo.isNull()) return 0;
    const auto h = Huella(dibujo.toImage());
    int mejor = 0;
    long distancias[6] = {};
    for (int k = 0; k < 6; ++k) {
        for (size_t i = 0; i < h.size(); ++i) distancias[k] += std::abs(h[i] - caras[k][i]);
        if (distancias[k] < distancias[mejor]) mejor = k;
    }
    for (int k = 0; k < 6; ++k)
        if (k != mejor && distancias[k] < 2 * distancias[mejor]) return 0;  // no clear face
    return mejor + 1;
}

bool Cerca(qreal a, qreal b) { return std::abs(a - b) < 0.5; }  // half a twip

}  // namespace

std::string DiferenciasDeVista(const BoardView& view, const Board& board) {
    std::map<std::pair<int, int>, int> vistos;
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto id = BoardView::IdDe(item);
        if (!id) continue;  // not an image of the case (an overlay, a drag picture)
        ++vistos[{static_cast<int>(id->tipo), id->Index}];
        const Imagen* m = Registro(board.estado(), *id);
        if (id->tipo == T::Estuche) {
            if (!item->isVisible()) return "the case is hidden";
            continue;
        }
        if (m == nullptr) return Nombre(*id) + " is drawn but the model has no such image";
        const std::string n = Nombre(*id);
        if (item->isVisible() != m->Visible)
            return n + (m->Visible ? " is hidden but the model shows it" : " is shown but the model hides it");
        if (!m->Visible) continue;  // a hidden image may stand anywhere
        if (item->isEnabled() != m->Enabled) return n + (m->Enabled ? " is disabled" : " is enabled") + " in the view only";
        const QRectF r = item->sceneBoundingRect();
        if (!Cerca(r.left(), m->Left) || !Cerca(r.top(), m->Top))
            return n + " is drawn at " + std::to_string(r.left()) + "," + std::to_string(r.top()) + " but stands at " +
                   std::to_string(m->Left) + "," + std::to_string(m->Top);
        // The points and the right board half are stretched to the model's size
        // and the chips are drawn at it (the rules space them by it); the left
        // half, the dice and the trays show their pictures at their own size,
        // the model's size of them being only the area they stand in.
        const bool aSuTamano = id->tipo == T::Triangle || id->tipo == T::Blanca || id->tipo == T::Cafe ||
                               (id->tipo == T::Tablero && id->Index == 1);
        // (Drawn at the screen's density, a picture's size rounds to whole
        // device pixels.)
        const qreal pixel = 1.0 / (view.transform().m11() * view.devicePixelRatioF());
        const auto casi = [&](qreal a, qreal b) { return std::abs(a - b) <= std::max(0.5, pixel); };
        if (aSuTamano && (!casi(r.width(), m->Width) || !casi(r.height(), m->Height)))
            return n + " is drawn " + std::to_string(r.width()) + "x" + std::to_string(r.height()) + " but is " +
                   std::to_string(m->Width) + "x" + std::to_string(m->Height);
        if (item->zValue() != m->Z)
            return n + " is drawn at depth " + std::to_string(item->zValue()) + " but the model says " +
                   std::to_string(m->Z);
        if (id->tipo == T::Dado) {
            const auto* pixmap = dynamic_cast<const QGraphicsPixmapItem*>(item);
            const int cara = pixmap != nullptr ? Cara(pixmap->pixmap()) : 0;
            const int16_t modelo = board.estado().Dado[id->Index].Cara;
            if (cara != modelo) return n + " shows " + std::to_string(cara) + " but the model says " + std::to_string(modelo);
        }
    }
    const std::pair<T, int> cuantos[] = {{T::Estuche, 1}, {T::Tablero, 2}, {T::Triangle, 24}, {T::Dado, 2},
                                         {T::Adios, 2},   {T::Blanca, 15}, {T::Cafe, 15}};
    for (auto [tipo, n] : cuantos)
        for (int i = 0; i < n; ++i) {
            const int veces = vistos[{static_cast<int>(tipo), i}];
            if (veces != 1)
                return Nombre({tipo, static_cast<int16_t>(i)}) + " is drawn by " + std::to_string(veces) + " items";
        }
    return {};
}

}  // namespace dorvane::test
