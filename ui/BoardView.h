#pragma once
// The wooden case and everything on it, drawn from the board model.
//
// One scene in twips (the model's own unit) shown through a view scaled 1/15,
// so one screen pixel is 15 twips. The view draws exactly what the model says
// (positions, shown and enabled flags, the front-to-back order, the die faces)
// each time Sync() is called, and turns mouse presses and releases into the
// image names the rules' input handlers take.

#include <QGraphicsView>
#include <QPixmap>

#include <array>
#include <functional>
#include <optional>

#include "game/Board.h"

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;

namespace dorvane {

// An image of the case, by its array and index.
struct ImagenId {
    enum class Tipo : uint8_t { Estuche, Tablero, Triangle, Dado, Adios, Blanca, Cafe };
    Tipo tipo;
    int16_t Index;
    friend bool operator==(const ImagenId&, const ImagenId&) = default;
};

class BoardView : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr float kAncho = 9135;  // the case, twips
    static constexpr float kAlto = 6075;

    explicit BoardView(const Board& board, QWidget* parent = nullptr);

    // A press on a chip; returns the chip to drag, if the rules start a drag.
    std::function<std::optional<Ficha_Ref>(ImagenId chip, int16_t button)> onPress;
    // A drag ended on `target` (none when nothing that takes drops lay there).
    std::function<void(Ficha_Ref dragged, std::optional<ImagenId> target)> onDrop;

    // Draws the model's current state. A drag whose turn is over ends here.
    void Sync();
    // Ends the drag in progress, if any: the pointer is restored and the chip
    // stays where it stands. A new game, a turn change or a modal box ends it.
    void CancelarArrastre() { TerminarArrastre(); }
    // The chip being dragged, while a drag lasts.
    const std::optional<Ficha_Ref>& Arrastre() const { return arrastre_; }
    // Which image of the case a scene item draws (none for an item that is not one).
    static std::optional<ImagenId> IdDe(const QGraphicsItem* item);
    // The topmost shown, enabled image under a point of the viewport.
    std::optional<ImagenId> ImagenEn(const QPoint& viewportPos) const;
    // Where an image's centre is drawn, in viewport pixels (for tests and tools).
    QPoint Centro(ImagenId id) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QGraphicsPixmapItem* Agregar(const QPixmap& pixmap, ImagenId id);
    const Imagen& Modelo(ImagenId id) const;
    void Colocar(QGraphicsPixmapItem* item, const Imagen& imagen, bool estirada);
    void TerminarArrastre();

    const Board& board_;
    QGraphicsScene* scene_;
    QGraphicsPixmapItem* estuche_ = nullptr;
    std::array<QGraphicsPixmapItem*, 2> tablero_{};
    std::array<QGraphicsPixmapItem*, 24> triangle_{};
    std::array<QGraphicsPixmapItem*, 15> blanca_{};
    std::array<QGraphicsPixmapItem*, 15> cafe_{};
    std::array<QGraphicsPixmapItem*, 2> adios_{};
    std::array<QGraphicsPixmapItem*, 2> dado_{};
    std::array<QPixmap, 6> caras_;
    QCursor pinza_;
    QCursor anillo_;
    std::optional<Ficha_Ref> arrastre_;
};

// A picture of the game by name ("blanca", "dado3"), at the screen's pixel
// density when a finer drawing of it exists.
QPixmap Dibujo(const QString& nombre);

}  // namespace dorvane
