#include "ui/BoardView.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>

#include "assets/Assets.h"

namespace dorvane {

namespace {

constexpr int kTipo = 0;   // item data keys
constexpr int kIndice = 1;
constexpr qreal kTwipsPorPixel = 15;

int16_t NumeroDeBoton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

}  // namespace

QPixmap Dibujo(const QString& nombre) { return Dibujo(nombre, qApp != nullptr ? qApp->devicePixelRatio() : 1.0); }

BoardView::BoardView(const Board& board, QWidget* parent)
    : QGraphicsView(parent), board_(board), scene_(new QGraphicsScene(this)) {
    scene_->setSceneRect(0, 0, kAncho, kAlto);
    setScene(scene_);
    setTransform(QTransform::fromScale(1 / kTwipsPorPixel, 1 / kTwipsPorPixel));
    setFixedSize(static_cast<int>(kAncho / kTwipsPorPixel), static_cast<int>(kAlto / kTwipsPorPixel));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; }"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(true);

    pinza_ = QCursor(Dibujo(QStringLiteral("cursor_pinza")), kCursorPinzaHotSpot.x, kCursorPinzaHotSpot.y);
    anillo_ = QCursor(Dibujo(QStringLiteral("cursor_anillo")), kCursorAnilloHotSpot.x, kCursorAnilloHotSpot.y);
    for (int k = 0; k < 6; ++k) caras_[k] = Dibujo(QStringLiteral("dado%1").arg(k + 1));

    using T = ImagenId::Tipo;
    estuche_ = Agregar(Dibujo(QStringLiteral("estuche")), {T::Estuche, 0});
    const QPixmap mitad = Dibujo(QStringLiteral("tablero"));
    for (int16_t i = 0; i < 2; ++i) tablero_[i] = Agregar(mitad, {T::Tablero, i});
    const QPixmap puntos[4] = {Dibujo(QStringLiteral("punto_oscuro_abajo")), Dibujo(QStringLiteral("punto_claro_abajo")),
                               Dibujo(QStringLiteral("punto_oscuro_arriba")), Dibujo(QStringLiteral("punto_claro_arriba"))};
    for (int16_t i = 0; i < 24; ++i) triangle_[i] = Agregar(puntos[(i < 12 ? 0 : 2) + i % 2], {T::Triangle, i});
    for (int16_t i = 0; i < 2; ++i) dado_[i] = Agregar(QPixmap(), {T::Dado, i});
    const QPixmap bandeja = Dibujo(QStringLiteral("bandeja"));
    for (int16_t i = 0; i < 2; ++i) adios_[i] = Agregar(bandeja, {T::Adios, i});
    const QPixmap blanca = Dibujo(QStringLiteral("blanca")), cafe = Dibujo(QStringLiteral("cafe"));
    for (int16_t i = 0; i < 15; ++i) {
        blanca_[i] = Agregar(blanca, {T::Blanca, i});
        cafe_[i] = Agregar(cafe, {T::Cafe, i});
        blanca_[i]->setCursor(pinza_);
        cafe_[i]->setCursor(pinza_);
    }
    estuche_->setZValue(-1);
    Sync();
}

QGraphicsPixmapItem* BoardView::Agregar(const QPixmap& pixmap, ImagenId id) {
    auto* item = scene_->addPixmap(pixmap);
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setShapeMode(QGraphicsPixmapItem::MaskShape);  // transparent corners take no clicks
    item->setData(kTipo, static_cast<int>(id.tipo));
    item->setData(kIndice, id.Index);
    item->setTransform(QTransform::fromScale(kTwipsPorPixel, kTwipsPorPixel));
    return item;
}

const Imagen& BoardView::Modelo(ImagenId id) const {
    using T = ImagenId::Tipo;
    switch (id.tipo) {
        case T::Tablero: return board_.estado().Tablero[id.Index];
        case T::Triangle: return board_.estado().Triangle[id.Index];
        case T::Dado: return board_.estado().Dado[id.Index];
        case T::Adios: return board_.estado().Adios[id.Index];
        case T::Blanca: return board_.estado().Blanca[id.Index];
        case T::Cafe: return board_.estado().Cafe[id.Index];
        case T::Estuche: break;
    }
    static const Imagen estuche = [] {
        Imagen i;
        i.Width = kAncho;
        i.Height = kAlto;
        i.Z = -1;
        return i;
    }();
    return estuche;
}

void BoardView::Colocar(QGraphicsPixmapItem* item, const Imagen& imagen, bool estirada) {
    item->setPos(imagen.Left, imagen.Top);
    item->setVisible(imagen.Visible);
    item->setEnabled(imagen.Enabled);
    item->setZValue(imagen.Z);
    if (estirada) {
        const QSizeF natural = item->pixmap().deviceIndependentSize();
        if (!natural.isEmpty())
            item->setTransform(QTransform::fromScale(imagen.Width / natural.width(), imagen.Height / natural.height()));
    }
}

void BoardView::Sync() {
    if (arrastre_ && !board_.ArrastreVigente(*arrastre_)) TerminarArrastre();
    Colocar(tablero_[0], board_.estado().Tablero[0], false);
    Colocar(tablero_[1], board_.estado().Tablero[1], true);
    for (int i = 0; i < 24; ++i) Colocar(triangle_[i], board_.estado().Triangle[i], true);
    for (int i = 0; i < 2; ++i) {
        const ImagenDado& d = board_.estado().Dado[i];
        if (d.Cara >= 1 && d.Cara <= 6 && dado_[i]->pixmap().cacheKey() != caras_[d.Cara - 1].cacheKey())
            dado_[i]->setPixmap(caras_[d.Cara - 1]);
        Colocar(dado_[i], d, false);
        Colocar(adios_[i], board_.estado().Adios[i], false);
    }
    for (int i = 0; i < 15; ++i) {
        Colocar(blanca_[i], board_.estado().Blanca[i], false);
        Colocar(cafe_[i], board_.estado().Cafe[i], false);
    }
}

std::optional<ImagenId> BoardView::IdDe(const QGraphicsItem* item) {
    const QVariant tipo = item->data(kTipo);
    if (!tipo.isValid()) return std::nullopt;
    return ImagenId{static_cast<ImagenId::Tipo>(tipo.toInt()), static_cast<int16_t>(item->data(kIndice).toInt())};
}

std::optional<ImagenId> BoardView::ImagenEn(const QPoint& viewportPos) const {
    using T = ImagenId::Tipo;
    for (QGraphicsItem* item : items(viewportPos)) {
        const ImagenId id{static_cast<T>(item->data(kTipo).toInt()), static_cast<int16_t>(item->data(kIndice).toInt())};
        const Imagen& m = Modelo(id);
        if (!m.Visible || !m.Enabled) continue;  // a borne-off chip takes nothing
        return id;
    }
    return std::nullopt;
}

QPoint BoardView::Centro(ImagenId id) const {
    using T = ImagenId::Tipo;
    const QGraphicsPixmapItem* item = nullptr;
    switch (id.tipo) {
        case T::Estuche: item = estuche_; break;
        case T::Tablero: item = tablero_[id.Index]; break;
        case T::Triangle: item = triangle_[id.Index]; break;
        case T::Dado: item = dado_[id.Index]; break;
        case T::Adios: item = adios_[id.Index]; break;
        case T::Blanca: item = blanca_[id.Index]; break;
        case T::Cafe: item = cafe_[id.Index]; break;
    }
    return mapFromScene(item->sceneBoundingRect().center());
}

void BoardView::mousePressEvent(QMouseEvent* e) {
    using T = ImagenId::Tipo;
    if (arrastre_) return;
    const auto id = ImagenEn(e->position().toPoint());
    if (!id || (id->tipo != T::Blanca && id->tipo != T::Cafe) || !onPress) return;
    if (auto chip = onPress(*id, NumeroDeBoton(e->button()))) {
        arrastre_ = chip;
        QApplication::setOverrideCursor(anillo_);
    }
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void BoardView::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastre_) QGraphicsView::mouseMoveEvent(e);  // the pinching hand over chips
}

void BoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (!arrastre_ || e->button() != Qt::LeftButton) return;
    const Ficha_Ref chip = *arrastre_;
    const auto destino = ImagenEn(e->position().toPoint());
    TerminarArrastre();
    if (onDrop) onDrop(chip, destino);
}

void BoardView::TerminarArrastre() {
    if (!arrastre_) return;
    arrastre_.reset();
    QApplication::restoreOverrideCursor();
}

}  // namespace dorvane
