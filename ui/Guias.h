// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the board shows beyond its pictures, to help the player follow the game:
// the chip being dragged following the pointer, a soft glow on every place the
// dragged chip would be accepted, rings on the computer's last step, the
// number of chips on a point or bar whose column cannot show them all, a mark
// in the case's right edge beside the half of the side to move (white's the
// bottom one, brown's the top one), and a burst round each point where a chip
// was just hit.
//
// Every item lives in the board's scene, in twips, above the pictures; none of
// them takes a click or a drop. All of it can be switched off, which gives back
// the plain board.

#include <QPixmap>
#include <QPointF>

#include <array>
#include <optional>

#include "game/Board.h"
#include "ui/Narrador.h"

class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsPixmapItem;
class QGraphicsScene;

namespace dorvane {

class Anillo;
class Cifra;
class FichaDeTurno;

class Guias {
public:
    Guias(QGraphicsScene* scene, const Board& board);

    // The chips' pictures, once they are drawn: the counts are written in a
    // colour that stands out on them.
    void FijarFichas(const QPixmap& blanca, const QPixmap& cafe);

    void SetActivas(bool activas);
    bool Activas() const { return activas_; }

    // Brings everything up to the model's state; `arrastre` is the chip being
    // dragged, if one is.
    void Sync(const std::optional<Ficha_Ref>& arrastre);

    // The dragged chip's picture (as the chip's item draws it) follows the
    // pointer, given in scene twips.
    void EmpezarArrastre(const QGraphicsPixmapItem& chip, QPointF puntero);
    void MoverArrastre(QPointF puntero);
    void TerminarArrastre();

    // The hits to mark (Narrador::Golpes()).
    void SetGolpes(const std::vector<Golpe>& golpes);

    // ---- What is shown (for tests and tools) -----------------------------------
    Destinos Resaltados() const;
    // The figure on a location's top chip (points 0..23, bars 24 and 25), empty
    // when none is shown.
    QString CifraEn(int loc) const;
    // The rings on the computer's last step: where the chip was, where it is.
    std::optional<QRectF> MarcaDesde() const;
    std::optional<QRectF> MarcaHasta() const;
    // Where the dragged chip's picture is drawn, while it is.
    std::optional<QRectF> Fantasma() const;
    // The mark of the side to move, while one is to move, and whose it is.
    std::optional<QRectF> MarcaTurno() const;
    int16_t LadoMarcado() const { return ladoMarcado_; }
    // The bursts of the hits shown.
    std::vector<QRectF> MarcasGolpe() const;

private:
    void SyncResaltes(const std::optional<Ficha_Ref>& arrastre);
    void SyncCifras();
    void SyncMarcas();
    void SyncTurno();

    const Board& board_;
    bool activas_ = true;
    std::array<bool, 2> claras_{true, true};  // the white and the brown chip are light pictures
    bool fichasVistas_ = false;
    std::array<QGraphicsPathItem*, 24> puntos_{};
    std::array<QGraphicsPathItem*, 2> bandejas_{};
    std::array<Cifra*, 26> cifras_{};
    Anillo* desde_ = nullptr;
    Anillo* hasta_ = nullptr;
    QGraphicsPixmapItem* fantasma_ = nullptr;
    FichaDeTurno* turno_ = nullptr;
    QPixmap fichaBlanca_, fichaCafe_;
    int16_t ladoMarcado_ = 0;
    QGraphicsScene* scene_ = nullptr;
    std::vector<Golpe> golpes_;
    std::vector<QGraphicsItem*> estallidos_;
};

}  // namespace dorvane
