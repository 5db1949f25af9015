// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardView.h"

#include <QApplication>
#include <QBitmap>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "assets/Assets.h"
#include "ui/Guias.h"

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

// A picture of the board that takes clicks only where it is not transparent.
// Qt's own mask shape is measured in the pixmap's device pixels, while the
// picture is drawn at its device-independent size: with any pixel density but
// 1 (a fitted board, a high-density screen) the two part, and a press on a
// chip's centre could miss it. This shape is the mask at the drawn size.
class Figura : public QGraphicsPixmapItem {
    // How many device pixels a picture may be from its place's size, each way,
    // and still be copied (see paint).
    static constexpr int kBorde = 12;

public:
    QPainterPath shape() const override {
        const QPixmap& p = pixmap();
        if (p.cacheKey() != clave_) {
            clave_ = p.cacheKey();
            forma_ = QPainterPath();
            const QBitmap mascara = p.mask();
            if (mascara.isNull()) {
                forma_.addRect(QRectF(QPointF(0, 0), p.deviceIndependentSize()));
            } else {
                QPainterPath enPixeles;
                enPixeles.addRegion(QRegion(mascara));
                const qreal r = p.devicePixelRatio();
                forma_ = QTransform::fromScale(1 / r, 1 / r).map(enPixeles);
            }
        }
        return forma_;
    }
    bool contains(const QPointF& punto) const override { return shape().contains(punto); }
    // A picture drawn for the size it is shown at (within half a device pixel)
    // is copied pixel for pixel onto whole device pixels. Filtering it would
    // only blur it by the case's fraction of a pixel, at several times the
    // cost: the whole board at 1280 x 1024 renders in 1.6 ms, against 7.5 to
    // 14 ms when the points were filtered.
    //
    // A picture shown a few pixels larger or smaller (the right half, which
    // shares the left half's picture and is a pixel or so larger each way at
    // the plain size) is copied too, in two parts each way: all but its last
    // kBorde pixels from its start, its last kBorde pixels at the end of the
    // place, so that its frame lands on the place's edges and the few pixels
    // in between repeat the frame. A filtered picture would not do: Qt's
    // scaled drawing depends on where the repainted area starts, and a chip
    // moved away and back (an Undo) would leave it a few pixels different
    // from what a whole repaint draws. Pictures further from their size (any
    // while a new window size settles) are filtered.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
        const QPixmap& p = pixmap();
        const QTransform t = painter->deviceTransform();
        const QRectF destino = t.mapRect(QRectF(offset(), p.deviceIndependentSize()));
        const int x0 = qRound(destino.left()), y0 = qRound(destino.top());
        const int ancho = qRound(destino.right()) - x0, alto = qRound(destino.bottom()) - y0;
        const auto cerca = [](int lugar, int dibujo) { return std::abs(lugar - dibujo) <= std::min(kBorde, dibujo / 4); };
        const bool exacta = std::abs(destino.width() - p.width()) < 0.5 && std::abs(destino.height() - p.height()) < 0.5;
        if (p.isNull() || t.type() > QTransform::TxScale || (!exacta && (!cerca(ancho, p.width()) || !cerca(alto, p.height())))) {
            QGraphicsPixmapItem::paint(painter, option, widget);
            return;
        }
        // Drawn in device pixels: the world transform that makes the device one
        // the identity, and a target the size of the picture, is a plain copy.
        const QTransform base = painter->worldTransform().inverted() * t;  // what the device adds
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->setWorldTransform(base.inverted());
        if (exacta) {
            painter->drawPixmap(QRectF(std::round(destino.x()), std::round(destino.y()), p.width(), p.height()), p,
                                QRectF(p.rect()));
        } else {
            // Each way: the picture's first `lugar - borde` pixels, then its last `borde`.
            struct Tramo {
                int desde, largo, en;
            };
            const auto tramos = [](int lugar, int dibujo) {
                const int borde = std::min({kBorde, lugar, dibujo});
                return std::array<Tramo, 2>{Tramo{0, lugar - borde, 0}, Tramo{dibujo - borde, borde, lugar - borde}};
            };
            for (const Tramo& h : tramos(ancho, p.width()))
                for (const Tramo& v : tramos(alto, p.height()))
                    if (h.largo > 0 && v.largo > 0)
                        painter->drawPixmap(QRectF(x0 + h.en, y0 + v.en, h.largo, v.largo), p,
                                            QRectF(h.desde, v.desde, h.largo, v.largo));
        }
        painter->restore();
    }

private:
    mutable qint64 clave_ = -1;
    mutable QPainterPath forma_;
};

}  // namespace

QPixmap Dibujo(const QString& nombre) { return Dibujo(nombre, qApp != nullptr ? qApp->devicePixelRatio() : 1.0); }

BoardView::BoardView(const Board& board, QWidget* parent)
    : QGraphicsView(parent), board_(board), scene_(new QGraphicsScene(this)) {
    scene_->setSceneRect(0, 0, kAncho, kAlto);
    setScene(scene_);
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

    using T = ImagenId::Tipo;
    estuche_ = Agregar({T::Estuche, 0});
    for (int16_t i = 0; i < 2; ++i) tablero_[i] = Agregar({T::Tablero, i});
    for (int16_t i = 0; i < 24; ++i) triangle_[i] = Agregar({T::Triangle, i});
    for (int16_t i = 0; i < 2; ++i) dado_[i] = Agregar({T::Dado, i});
    for (int16_t i = 0; i < 2; ++i) adios_[i] = Agregar({T::Adios, i});
    for (int16_t i = 0; i < 15; ++i) {
        blanca_[i] = Agregar({T::Blanca, i});
        cafe_[i] = Agregar({T::Cafe, i});
        blanca_[i]->setCursor(pinza_);
        cafe_[i]->setCursor(pinza_);
    }
    estuche_->setZValue(-1);
    recarga_.setSingleShot(true);
    connect(&recarga_, &QTimer::timeout, this, [this] {
        ultimaCarga_.invalidate();
        SetEscala(escala_);
    });
    guias_ = std::make_unique<Guias>(scene_, board_);
    SetEscala(kEscalaFija);
}

BoardView::~BoardView() = default;

void BoardView::SetGuias(bool on) {
    if (arrastre_) Item(*arrastre_)->setOpacity(on ? 0.45 : 1.0);
    guias_->SetActivas(on);
    Sync();
}

QGraphicsPixmapItem* BoardView::Item(Ficha_Ref chip) const {
    return chip.arreglo == Arreglo::Blanca ? blanca_[chip.Index] : cafe_[chip.Index];
}

void BoardView::SetEscala(qreal pixelesPorTwip) {
    if (!(pixelesPorTwip > 0)) return;
    if (pixelesPorTwip != escala_) {
        escala_ = pixelesPorTwip;
        setTransform(QTransform::fromScale(escala_, escala_));
        // The case's last partial pixel is drawn too; a hair of rounding noise
        // does not add a column.
        setFixedSize(qCeil(kAncho * escala_ - 1e-6), qCeil(kAlto * escala_ - 1e-6));
    }
    // Device pixels per pixel of a plain picture, which is 15 twips.
    const qreal densidad = escala_ * kTwipsPorPixel * devicePixelRatioF();
    if (std::abs(densidad - densidad_) <= 1e-9) {
        recarga_.stop();
        return;
    }
    // One change (maximising, restoring, the menu) is drawn at once. While the
    // window's edge is being dragged the pictures are drawn once the size has
    // rested: until then the painter scales the ones there are.
    if (isVisible() && ultimaCarga_.isValid() && ultimaCarga_.elapsed() < reposoMs_) {
        recarga_.start(reposoMs_);
        return;
    }
    densidad_ = densidad;
    CargarDibujos();
}

void BoardView::CargarDibujos() {
    recarga_.stop();
    // The old pictures go first, and the largest new one is made first: at no
    // time are two sets held, and each drawing read is let go before the next.
    auto soltar = [](auto& items) {
        for (QGraphicsPixmapItem* item : items) item->setPixmap(QPixmap());
    };
    estuche_->setPixmap(QPixmap());
    soltar(tablero_);
    soltar(triangle_);
    soltar(dado_);
    soltar(adios_);
    soltar(blanca_);
    soltar(cafe_);
    caras_ = {};
    estiradas_.clear();  // the stretched pictures are drawn by Sync, for their sizes
    auto dibujo = [this](const QString& nombre) { return QPixmap::fromImage(Dibujo_Escalado(nombre, densidad_)); };
    estuche_->setPixmap(dibujo(QStringLiteral("estuche")));
    tablero_[0]->setPixmap(dibujo(QStringLiteral("tablero")));  // Sync gives the right half the same
    for (int k = 0; k < 6; ++k) caras_[k] = dibujo(QStringLiteral("dado%1").arg(k + 1));
    for (auto* d : dado_) d->setPixmap(QPixmap());  // Sync gives each die its face again
    const QPixmap bandeja = dibujo(QStringLiteral("bandeja"));
    for (auto* a : adios_) a->setPixmap(bandeja);
    const QPixmap blanca = dibujo(QStringLiteral("blanca")), cafe = dibujo(QStringLiteral("cafe"));
    for (auto* b : blanca_) b->setPixmap(blanca);
    for (auto* c : cafe_) c->setPixmap(cafe);
    guias_->FijarFichas(blanca, cafe);
    Sync();
    ultimaCarga_.start();
#ifdef __GLIBC__
    // The drawings just read and the pictures let go leave freed blocks in the
    // heap that the allocator would keep: hand them back.
    malloc_trim(0);
#endif
}

QGraphicsPixmapItem* BoardView::Agregar(ImagenId id) {
    auto* item = new Figura;  // transparent corners take no clicks
    scene_->addItem(item);
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setData(kTipo, static_cast<int>(id.tipo));
    item->setData(kIndice, id.Index);
    // A picture's pixels are its plain size whatever its density (the pixmap's
    // device pixel ratio), 15 twips each.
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

void BoardView::Colocar(QGraphicsPixmapItem* item, const Imagen& imagen, bool estirada, const QString* propia) {
    item->setPos(imagen.Left, imagen.Top);
    item->setVisible(imagen.Visible);
    item->setEnabled(imagen.Enabled);
    item->setZValue(imagen.Z);
    if (estirada) {
        if (propia != nullptr) {
            const QPixmap& dibujo = Estirada(*propia, imagen);
            if (item->pixmap().cacheKey() != dibujo.cacheKey()) item->setPixmap(dibujo);
        }
        const QSizeF natural = item->pixmap().deviceIndependentSize();
        if (!natural.isEmpty())
            item->setTransform(QTransform::fromScale(imagen.Width / natural.width(), imagen.Height / natural.height()));
    }
}

const QPixmap& BoardView::Estirada(const QString& nombre, const Imagen& imagen) {
    // Drawn for the density the pictures now hold, not the view's scale: while a
    // live resize settles they are scaled by the painter like the others.
    const QSize pixeles(std::max(1, qRound(imagen.Width / kTwipsPorPixel * densidad_)),
                        std::max(1, qRound(imagen.Height / kTwipsPorPixel * densidad_)));
    const auto clave = std::make_tuple(nombre, pixeles.width(), pixeles.height());
    auto hallada = estiradas_.find(clave);
    if (hallada == estiradas_.end())
        hallada = estiradas_.emplace(clave, QPixmap::fromImage(Dibujo_Estirado(nombre, pixeles, densidad_))).first;
    return hallada->second;
}

void BoardView::Sync() {
    if (arrastre_ && !board_.ArrastreVigente(*arrastre_)) TerminarArrastre();
    // The right half shares the left one's picture and stretches it (by a few
    // pixels: a picture of its own would cost as much memory as the half); the
    // points, small, get theirs drawn at their sizes.
    static const QString puntos[4] = {QStringLiteral("punto_oscuro_abajo"), QStringLiteral("punto_claro_abajo"),
                                      QStringLiteral("punto_oscuro_arriba"), QStringLiteral("punto_claro_arriba")};
    if (tablero_[1]->pixmap().cacheKey() != tablero_[0]->pixmap().cacheKey()) tablero_[1]->setPixmap(tablero_[0]->pixmap());
    Colocar(tablero_[0], board_.estado().Tablero[0], false);
    Colocar(tablero_[1], board_.estado().Tablero[1], true);
    const size_t antes = estiradas_.size();
    for (int i = 0; i < 24; ++i) Colocar(triangle_[i], board_.estado().Triangle[i], true, &puntos[(i < 12 ? 0 : 2) + i % 2]);
    if (estiradas_.size() != antes) {
        // A size no point has any more is let go.
        for (auto it = estiradas_.begin(); it != estiradas_.end();) {
            const bool usada = std::any_of(triangle_.begin(), triangle_.end(),
                                           [&](const QGraphicsPixmapItem* t) { return t->pixmap().cacheKey() == it->second.cacheKey(); });
            it = usada ? std::next(it) : estiradas_.erase(it);
        }
    }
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
    guias_->Sync(arrastre_);
}

std::optional<ImagenId> BoardView::IdDe(const QGraphicsItem* item) {
    const QVariant tipo = item->data(kTipo);
    if (!tipo.isValid()) return std::nullopt;
    return ImagenId{static_cast<ImagenId::Tipo>(tipo.toInt()), static_cast<int16_t>(item->data(kIndice).toInt())};
}

std::optional<ImagenId> BoardView::ImagenEn(const QPoint& viewportPos) const {
    using T = ImagenId::Tipo;
    for (QGraphicsItem* item : items(viewportPos)) {
        if (!item->data(kTipo).isValid()) continue;  // a hint arrow or a help drawn over the board
        const ImagenId id{static_cast<T>(item->data(kTipo).toInt()), static_cast<int16_t>(item->data(kIndice).toInt())};
        const Imagen& m = Modelo(id);
        if (!m.Visible || !m.Enabled) continue;  // a borne-off chip takes nothing
        return id;
    }
    return std::nullopt;
}

const QGraphicsPixmapItem* BoardView::Item(ImagenId id) const {
    using T = ImagenId::Tipo;
    switch (id.tipo) {
        case T::Estuche: return estuche_;
        case T::Tablero: return tablero_[id.Index];
        case T::Triangle: return triangle_[id.Index];
        case T::Dado: return dado_[id.Index];
        case T::Adios: return adios_[id.Index];
        case T::Blanca: return blanca_[id.Index];
        case T::Cafe: return cafe_[id.Index];
    }
    return estuche_;
}

QPoint BoardView::Centro(ImagenId id) const { return mapFromScene(Item(id)->sceneBoundingRect().center()); }

QPixmap BoardView::DibujoDe(ImagenId id) const { return Item(id)->pixmap(); }

// ---- The hint ----------------------------------------------------------------------

void BoardView::MostrarPista(const std::vector<PasoTurno>& pasos, int16_t color) {
    LimpiarPista();
    const Estado& e = board_.estado();
    const Imagen& chip = e.Blanca[0];
    // Where a location's chips stand: the middle of a point, the bar's chips
    // beside the case, the side's tray.
    auto lugar = [&](int loc, bool origen) -> QPointF {
        if (loc == kOrigenBarraBlanca || loc == kOrigenBarraCafe) {
            const bool blanca = color == kBlanca;
            const float x = e.Tablero[0].Left - chip.Width / 2;
            const float y = blanca ? e.Tablero[0].Height / 2 - 1.5f * e.Cafe[0].Height + chip.Height / 2
                                   : e.Triangle[23].Top + chip.Height / 2;
            if (origen) return {x, y};
        }
        if (loc == kFueraBlanca || loc == kFueraCafe) {
            const Imagen& t = e.Adios[loc == kFueraBlanca ? 1 : 0];
            return {t.Left + t.Width / 2, t.Top + t.Height / 2};
        }
        const Imagen& t = e.Triangle[loc];
        const bool arriba = loc < 12;
        return {t.Left + t.Width / 2, arriba ? t.Top + 2.2f * chip.Height : t.Top + t.Height - 2.2f * chip.Height};
    };
    pasos_ = pasos;
    QPen pluma(QColor(255, 236, 150, 170), 75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (size_t i = 0; i < pasos.size(); ++i) {
        const PasoTurno& p = pasos[i];
        QLineF linea(lugar(p.desde, true), lugar(p.hasta, false));
        // Chips that go the same way (a double) get arrows side by side, one
        // per chip, not one over the other.
        const auto igual = std::count_if(pasos.begin(), pasos.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const PasoTurno& q) { return q.desde == p.desde && q.hasta == p.hasta; });
        if (igual > 0 && linea.length() > 0) {
            const double lado = static_cast<double>((igual + 1) / 2) * (igual % 2 == 1 ? 1 : -1) * 110;
            const QPointF normal(-linea.dy() / linea.length() * lado, linea.dx() / linea.length() * lado);
            linea.translate(normal);
        }
        lineas_.push_back(linea);
        QPainterPath camino(linea.p1());
        camino.lineTo(linea.p2());
        // The head: two short strokes back from the tip.
        const double angulo = std::atan2(linea.dy(), linea.dx());
        for (double lado : {-0.5, 0.5}) {
            camino.moveTo(linea.p2());
            camino.lineTo(linea.p2() - QPointF(std::cos(angulo + lado) * 260, std::sin(angulo + lado) * 260));
        }
        auto* item = scene_->addPath(camino, pluma);
        item->setZValue(1e9);
        item->setAcceptedMouseButtons(Qt::NoButton);
        flechas_.push_back(item);
    }
}

void BoardView::LimpiarPista() {
    for (auto* f : flechas_) {
        scene_->removeItem(f);
        delete f;
    }
    flechas_.clear();
    lineas_.clear();
    pasos_.clear();
}

std::vector<QLineF> BoardView::Pista() const { return lineas_; }

void BoardView::mousePressEvent(QMouseEvent* e) {
    using T = ImagenId::Tipo;
    if (arrastre_) return;
    const auto id = ImagenEn(e->position().toPoint());
    if (!id || (id->tipo != T::Blanca && id->tipo != T::Cafe) || !onPress) return;
    if (auto chip = onPress(*id, NumeroDeBoton(e->button()))) {
        arrastre_ = chip;
        QApplication::setOverrideCursor(anillo_);
        if (guias_->Activas()) {
            // The picture goes with the pointer; a faint chip stays where it stands.
            Item(*chip)->setOpacity(0.45);
            guias_->EmpezarArrastre(*Item(*chip), mapToScene(e->position().toPoint()));
        }
        guias_->Sync(arrastre_);
    }
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void BoardView::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastre_) {
        QGraphicsView::mouseMoveEvent(e);  // the pinching hand over chips
        return;
    }
    guias_->MoverArrastre(mapToScene(e->position().toPoint()));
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
    Item(*arrastre_)->setOpacity(1.0);
    arrastre_.reset();
    guias_->TerminarArrastre();
    guias_->Sync(arrastre_);
    QApplication::restoreOverrideCursor();
}

Encaje Encajar(QSize area, bool ajustar) {
    constexpr qreal ancho = BoardView::kAncho, alto = BoardView::kAlto;
    if (!ajustar) {
        // In twips, as the design centres the case; then to whole pixels.
        const qreal left = area.width() * kTwipsPorPixel / 2 - ancho / 2;
        const qreal top = (area.height() * kTwipsPorPixel - alto) * 0.5;
        return {BoardView::kEscalaFija, QPoint(qRound(left / kTwipsPorPixel), qRound(top / kTwipsPorPixel))};
    }
    // No smaller than a tenth of the design size: a window squeezed to nothing
    // keeps a board that can still be drawn.
    constexpr qreal kMinima = BoardView::kEscalaFija / 10;
    const qreal escala = std::max(kMinima, std::min(area.width() / qreal(kClienteAncho), area.height() / qreal(kClienteAlto)));
    return {escala, QPoint(qRound((area.width() - ancho * escala) / 2), qRound((area.height() - alto * escala) / 2))};
}

}  // namespace dorvane
