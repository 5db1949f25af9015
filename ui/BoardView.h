// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wooden case and everything on it, drawn from the board model.
//
// One scene in twips (the model's own unit) shown through a view scaled 1/15
// at the window's design size, so one screen pixel is 15 twips; the window
// may scale it to fit (SetEscala), and everything in the scene scales with it.
// The view draws exactly what the model says (positions, shown and enabled
// flags, the front-to-back order, the die faces) each time Sync() is called,
// and turns mouse presses and releases, and keys, into the image names the
// rules' input handlers take.
//
// A chip is moved by dragging it; or by a click on it, which takes it up (its
// targets glow as in a drag), and a click on a lit target, which drops it there
// (a click anywhere else puts it back); or by a double-click, which bears it off
// when it may be. With the keyboard the focus walks the places (ui/Teclado.h);
// Enter or Space takes up the focused place's top chip and, on another place,
// drops it there as a drop would; Escape puts it back.

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "game/Turnos.h"
#include "game/Board.h"

class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsPixmapItem;
class QLineF;
class QGraphicsScene;

namespace dorvane {

class AccesibleTablero;
class AnilloDeFoco;
class Guias;
class Narrador;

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
    static constexpr qreal kEscalaFija = 1.0 / 15;  // screen pixels per twip at the design size

    explicit BoardView(const Board& board, QWidget* parent = nullptr);
    ~BoardView() override;

    // Shows the case at `pixelesPorTwip` screen pixels per twip: the view takes
    // the case's size at that scale, and when the scale or the screen's pixel
    // ratio asks for other device pixels than the pictures have, they are drawn
    // again at the density that paints them one to one: at once, or, when the
    // last drawing is less than Reposo() old (the window's edge being
    // dragged), Reposo() after the last change.
    void SetEscala(qreal pixelesPorTwip);
    qreal Escala() const { return escala_; }
    // Device pixels per pixel of a plain picture that the pictures now hold.
    qreal Densidad() const { return densidad_; }
    // How long a size must rest before a live resize draws the pictures. A
    // rest already being waited for is timed anew with the new length.
    int Reposo() const { return reposoMs_; }
    void SetReposo(int milliseconds) {
        reposoMs_ = milliseconds;
        if (recarga_.isActive()) recarga_.start(reposoMs_);
    }
    // The next change of scale is one jump, not an edge being dragged: it is
    // drawn at once whenever the last drawing was made.
    void SinReposo() { ultimaCarga_.invalidate(); }

    // A press on a chip; returns the chip to drag, if the rules start a drag.
    std::function<std::optional<Ficha_Ref>(ImagenId chip, int16_t button)> onPress;
    // A drag ended on `target` (none when nothing that takes drops lay there).
    std::function<void(Ficha_Ref dragged, std::optional<ImagenId> target)> onDrop;

    const Board& board() const { return board_; }

    // Tells a screen reader `texto` (the board's announcements, see
    // ui/AccesibleTablero.h); the latest stays readable.
    void Anunciar(const QString& texto);
    const QString& Anuncio() const { return anuncio_; }

    // Draws the model's current state. A drag whose turn is over ends here.
    void Sync();
    // Ends the drag in progress, if any: the pointer is restored and the chip
    // stays where it stands. A new game, a turn change or a modal box ends it.
    void CancelarArrastre() { TerminarArrastre(); }
    // The chip being dragged, while a drag lasts, or held after a click or a key.
    const std::optional<Ficha_Ref>& Arrastre() const { return arrastre_; }
    // The chip is held, not dragged: a click or a key took it up and the next
    // one drops it.
    bool Levantada() const { return arrastre_.has_value() && levantada_; }

    // The place (ui/Teclado.h) the keyboard is on. It is drawn with a ring
    // while the board has the focus and the keyboard was used on it (Tab
    // reached it or a key was pressed there) since the last click.
    int Foco() const { return foco_; }
    void SetFoco(int lugar);
    // Where the focus ring is drawn, while it is (scene twips).
    std::optional<QRectF> AnilloFoco() const;
    // Which image of the case a scene item draws (none for an item that is not one).
    static std::optional<ImagenId> IdDe(const QGraphicsItem* item);
    // The topmost shown, enabled image under a point of the viewport.
    std::optional<ImagenId> ImagenEn(const QPoint& viewportPos) const;
    // Where an image's centre is drawn, in viewport pixels (for tests and tools).
    QPoint Centro(ImagenId id) const;
    // The picture an image shows now, at the density the view drew it for.
    QPixmap DibujoDe(ImagenId id) const;

    // The hint: one soft arrow per chip step, from where the chip leaves to
    // where it lands, over everything else; they take no clicks.
    void MostrarPista(const std::vector<PasoTurno>& pasos, int16_t color);
    void LimpiarPista();
    // The arrows shown, as scene lines in twips, and the steps they show.
    std::vector<QLineF> Pista() const;
    const std::vector<PasoTurno>& PistaPasos() const { return pasos_; }
    // The computer's turn just played, as arrows (with the guides on) for
    // `milisegundos`; then the rings on its last step stay as before. A new
    // game or the person's next press ends them sooner. `haciaElBorde` (twips)
    // moves each end toward the edge of the case its half is on, so that they
    // lie apart from the hint's arrows of the same steps.
    void MostrarJugada(const std::vector<PasoTurno>& pasos, int16_t color, int milisegundos = 1500,
                       qreal haciaElBorde = 0);
    void LimpiarJugada();
    std::vector<QLineF> Jugada() const { return lineasJugada_; }
    // The helps drawn over the board (the dragged chip following the pointer,
    // where it may go, the computer's last step, the counts of tall stacks).
    // Off, the board is drawn from its pictures alone.
    void SetGuias(bool on);
    const Guias& guias() const { return *guias_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

signals:
    // The keyboard's place changed.
    void FocoCambiado(int lugar);
    // Something was told (Anunciar).
    void Anunciado(const QString& texto);

private:
    // A press on `chip` through the rules; true when it is taken up.
    bool Tomar(ImagenId chip, int16_t boton);
    // Drops the chip held on `destino` through the rules.
    void Soltar(std::optional<ImagenId> destino);
    // Whether the chip held may go where `id` lies (a lit target of a drag).
    bool Acepta(ImagenId id) const;
    // Arrows from where each step's chip leaves to where it lands.
    std::vector<QLineF> Lineas(const std::vector<PasoTurno>& pasos, int16_t color) const;
    void SyncFoco();
    // The board's accessible interface, once the board is shown.
    AccesibleTablero* Accesible();
    QGraphicsPixmapItem* Agregar(ImagenId id);
    void CargarDibujos();
    const Imagen& Modelo(ImagenId id) const;
    const QGraphicsPixmapItem* Item(ImagenId id) const;
    // Places an item as its model says, stretching its picture to the control's
    // size if `estirada`; with `propia` (a picture's name) the item gets that
    // picture drawn for the control's size.
    void Colocar(QGraphicsPixmapItem* item, const Imagen& imagen, bool estirada, const QString* propia = nullptr);
    const QPixmap& Estirada(const QString& nombre, const Imagen& imagen);
    void TerminarArrastre();
    QGraphicsPixmapItem* Item(Ficha_Ref chip) const;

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
    // The stretched pictures at the density the pictures hold, by name and size
    // in device pixels.
    std::map<std::tuple<QString, int, int>, QPixmap> estiradas_;
    QCursor pinza_;
    QCursor anillo_;
    std::optional<Ficha_Ref> arrastre_;
    bool levantada_ = false;  // held after a click or a key, not dragged
    bool movida_ = false;     // the pointer went past the drag distance
    QPoint prensa_;           // where the press that took the chip up was
    int foco_ = 23;           // the bottom row's first point
    bool conTeclas_ = false;
    QString anuncio_;  // the keyboard was used on the board since the last click
    AnilloDeFoco* anilloFoco_ = nullptr;
    std::vector<QGraphicsPathItem*> flechasJugada_;
    std::vector<QLineF> lineasJugada_;
    QTimer jugada_;
    uint32_t generacionJugada_ = 0;  // the game and the turn the arrows were drawn in
    uint32_t vueltaJugada_ = 0;
    std::unique_ptr<Narrador> narrador_;
    qreal escala_ = 0;
    qreal densidad_ = 0;
    int reposoMs_ = 150;
    QTimer recarga_;             // draws the pictures once a live resize rests
    QElapsedTimer ultimaCarga_;  // since the pictures were last drawn
    std::vector<QGraphicsPathItem*> flechas_;
    std::vector<QLineF> lineas_;
    std::vector<PasoTurno> pasos_;
    std::unique_ptr<Guias> guias_;
};

// Where the window puts the case in the area it has for the board (its client
// area less what stands under the board), and at what scale.
struct Encaje {
    qreal escala;   // screen pixels per twip
    QPoint origen;  // the case's top-left corner in the area, pixels
    friend bool operator==(const Encaje&, const Encaje&) = default;
};

// The client area of the restored window, twips: the case and its margins.
inline constexpr int kClienteAncho = 10215;
inline constexpr int kClienteAlto = 6495;

// Fitting (`ajustar`): the largest scale at which the restored client area,
// the case with its margins, fits in `area`, the case centred; an area of the
// restored size gives exactly the fixed scale 1/15. Not fitting: the fixed
// scale, the case centred (left = area width / 2 - case width / 2, top =
// (area height - case height) / 2, in twips), negative where the area is
// smaller than the case.
Encaje Encajar(QSize area, bool ajustar);

// A picture of the game by name ("blanca", "dado3"), at the screen's pixel
// density when a finer drawing of it exists.
QPixmap Dibujo(const QString& nombre);

}  // namespace dorvane
