// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardView.h"

#include <QAccessible>
#include <QApplication>
#include <QBitmap>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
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
#include "ui/AccesibleTablero.h"
#include "ui/Guias.h"
#include "ui/Narrador.h"
#include "ui/Teclado.h"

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
    AccesibleTablero::Instalar();
    scene_->setSceneRect(0, 0, kAncho, kAlto);
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; }"));
    // Tab reaches the board, and a click on it gives it the keys.
    setFocusPolicy(Qt::StrongFocus);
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
    narrador_ = std::make_unique<Narrador>(board_);
    anilloFoco_ = new AnilloDeFoco;
    anilloFoco_->setZValue(1e8 + 1.5);  // over the glow and the rings, under the dragged chip
    scene_->addItem(anilloFoco_);
    jugada_.setSingleShot(true);
    connect(&jugada_, &QTimer::timeout, this, [this] { LimpiarJugada(); });
    SetEscala(kEscalaFija);
}

BoardView::~BoardView() {
    TerminarArrastre();  // the ring pointer goes with the board
}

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
    // What changed: told to a screen reader, and shown for a moment.
    if (narrador_) {
        Narrador::Novedades novedades = narrador_->Observar();
        if (!lineasJugada_.empty() && (board_.Generacion() != generacionJugada_ || board_.Vuelta() != vueltaJugada_))
            LimpiarJugada();  // a new game, or the turn after it has begun
        if (novedades.jugada) MostrarJugada(*novedades.jugada, kCafe);
        guias_->SetGolpes(narrador_->Golpes());
        for (const QString& a : novedades.anuncios) Anunciar(a);
    }
    guias_->Sync(arrastre_);
    SyncFoco();
    // Names are compared only while someone listens.
    if (QAccessible::isActive())
        if (AccesibleTablero* a = Accesible()) a->NotificarCambios();
}

AccesibleTablero* BoardView::Accesible() {
    if (!isVisible()) return nullptr;
    return dynamic_cast<AccesibleTablero*>(QAccessible::queryAccessibleInterface(this));
}

void BoardView::Anunciar(const QString& texto) {
    anuncio_ = texto;
    if (AccesibleTablero* a = Accesible()) a->NotificarAnuncio();
    emit Anunciado(texto);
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

std::vector<QLineF> BoardView::Lineas(const std::vector<PasoTurno>& pasos, int16_t color) const {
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
    std::vector<QLineF> lineas;
    for (size_t i = 0; i < pasos.size(); ++i) {
        const PasoTurno& p = pasos[i];
        QLineF linea(lugar(p.desde, true), lugar(p.hasta, false));
        // Chips that go the same way (a double) get arrows side by side, one
        // per chip, not one over the other.
        const auto igual = std::count_if(pasos.begin(), pasos.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const PasoTurno& q) { return q.desde == p.desde && q.hasta == p.hasta; });
        if (igual > 0 && linea.length() > 0) {
            const double lado = static_cast<double>((igual + 1) / 2) * (igual % 2 == 1 ? 1 : -1) * 160;
            const QPointF normal(-linea.dy() / linea.length() * lado, linea.dx() / linea.length() * lado);
            linea.translate(normal);
        }
        lineas.push_back(linea);
    }
    return lineas;
}

namespace {

// An arrow as a path: the shaft and two short strokes back from the tip.
QPainterPath Flecha(const QLineF& linea) {
    QPainterPath camino(linea.p1());
    camino.lineTo(linea.p2());
    const double angulo = std::atan2(linea.dy(), linea.dx());
    for (double lado : {-0.5, 0.5}) {
        camino.moveTo(linea.p2());
        camino.lineTo(linea.p2() - QPointF(std::cos(angulo + lado) * 280, std::sin(angulo + lado) * 280));
    }
    return camino;
}

// A bold arrow that reads over the light and the dark wood and over either
// chip: a dark edge under a bright, nearly opaque stroke.
class Trazo : public QGraphicsPathItem {
public:
    Trazo(const QPainterPath& camino, QColor color) : QGraphicsPathItem(camino), color_(color) {
        setAcceptedMouseButtons(Qt::NoButton);
        setZValue(1e9);
    }
    QRectF boundingRect() const override { return QGraphicsPathItem::boundingRect().adjusted(-90, -90, 90, 90); }
    // The stroke as drawn. The view repaints an item where its shape meets the
    // area to paint, so an empty shape would leave an arrow off the screen
    // until a whole repaint, and a cleared one on it. The pointer and clicks
    // pass through all the same: the board takes only its pictures.
    QPainterPath shape() const override {
        QPainterPathStroker trazo;
        trazo.setWidth(kAncho);
        trazo.setCapStyle(Qt::RoundCap);
        trazo.setJoinStyle(Qt::RoundJoin);
        return trazo.createStroke(path());
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(QColor(30, 12, 0, 215), kAncho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(path());
        p->setPen(QPen(color_, 90, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(path());
    }

private:
    static constexpr qreal kAncho = 150;  // the dark edge, twips
    QColor color_;
};

}  // namespace

void BoardView::MostrarPista(const std::vector<PasoTurno>& pasos, int16_t color) {
    LimpiarPista();
    pasos_ = pasos;
    lineas_ = Lineas(pasos, color);
    for (const QLineF& linea : lineas_) {
        auto* item = new Trazo(Flecha(linea), QColor(255, 226, 110, 245));
        scene_->addItem(item);
        flechas_.push_back(item);
    }
}

void BoardView::MostrarJugada(const std::vector<PasoTurno>& pasos, int16_t color, int milisegundos,
                              qreal haciaElBorde) {
    LimpiarJugada();
    if (!guias_->Activas() || pasos.empty()) return;
    lineasJugada_ = Lineas(pasos, color);
    if (haciaElBorde != 0) {
        const auto mover = [&](QPointF p) { return QPointF(p.x(), p.y() + (p.y() < kAlto / 2 ? -haciaElBorde : haciaElBorde)); };
        for (QLineF& l : lineasJugada_) l = QLineF(mover(l.p1()), mover(l.p2()));
    }
    generacionJugada_ = board_.Generacion();
    vueltaJugada_ = board_.Vuelta();
    for (const QLineF& linea : lineasJugada_) {
        // The computer's arrows in a cool blue, apart from the hint's gold.
        auto* item = new Trazo(Flecha(linea), QColor(140, 215, 255, 245));
        scene_->addItem(item);
        flechasJugada_.push_back(item);
    }
    jugada_.start(milisegundos);
}

void BoardView::LimpiarJugada() {
    jugada_.stop();
    for (auto* f : flechasJugada_) {
        scene_->removeItem(f);
        delete f;
    }
    flechasJugada_.clear();
    lineasJugada_.clear();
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

bool BoardView::Tomar(ImagenId chip, int16_t boton) {
    if (!onPress) return false;
    LimpiarJugada();  // the person acts: the computer's arrows have done their part
    const auto tomada = onPress(chip, boton);
    if (!tomada) return false;
    arrastre_ = tomada;
    levantada_ = false;
    movida_ = false;
    QApplication::setOverrideCursor(anillo_);
    // A faint chip stays where it stands while another is carried.
    if (guias_->Activas()) Item(*tomada)->setOpacity(0.45);
    guias_->Sync(arrastre_);
    return true;
}

void BoardView::Soltar(std::optional<ImagenId> destino) {
    if (!arrastre_) return;
    const Ficha_Ref chip = *arrastre_;
    TerminarArrastre();
    if (onDrop) onDrop(chip, destino);
}

bool BoardView::Acepta(ImagenId id) const {
    using T = ImagenId::Tipo;
    if (!arrastre_) return false;
    const Destinos d = board_.DestinosDe(*arrastre_);
    switch (id.tipo) {
        case T::Triangle: return d.puntos[id.Index];
        case T::Adios: return d.bandejas[id.Index];
        case T::Blanca:
        case T::Cafe: {
            // A chip on a point stands for its point; one on a bar or a tray for nothing.
            const Estado& e = board_.estado();
            const bool blanca = id.tipo == T::Blanca;
            for (int s : {blanca ? kBarraBlanca : kBarraCafe, blanca ? kFueraBlanca : kFueraCafe})
                if (e.LST[s].Contains(id.Index)) return false;
            const Imagen& img = blanca ? e.Blanca[id.Index] : e.Cafe[id.Index];
            const int16_t punto = board_.GetNumber(img);
            return punto >= 0 && punto < 24 && d.puntos[punto];
        }
        default: return false;
    }
}

void BoardView::mousePressEvent(QMouseEvent* e) {
    using T = ImagenId::Tipo;
    if (conTeclas_) {
        conTeclas_ = false;  // the mouse is used again: the ring goes
        SyncFoco();
    }
    const auto id = ImagenEn(e->position().toPoint());
    if (arrastre_) {
        // A chip taken up by a click or a key: this click drops it on a lit
        // target, and anywhere else puts it back.
        if (!levantada_ || e->button() != Qt::LeftButton) return;
        if (id && Acepta(*id))
            Soltar(id);
        else
            TerminarArrastre();
        return;
    }
    if (!id || (id->tipo != T::Blanca && id->tipo != T::Cafe)) return;
    if (Tomar(*id, NumeroDeBoton(e->button()))) {
        prensa_ = e->position().toPoint();
        // The picture goes with the pointer.
        if (guias_->Activas()) guias_->EmpezarArrastre(*Item(*arrastre_), mapToScene(prensa_));
    }
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second click of a double-click on a chip: it is taken up afresh (its
    // first click may have taken it up or, on some platforms, a second press
    // put it back) and borne off when it may go to its side's tray, with the
    // die the tray's rules choose. Otherwise it is a press like any other.
    using T = ImagenId::Tipo;
    const auto id = ImagenEn(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !id || (id->tipo != T::Blanca && id->tipo != T::Cafe) ||
        (arrastre_ && !levantada_)) {
        mousePressEvent(e);
        return;
    }
    TerminarArrastre();
    if (!Tomar(*id, 1)) return;
    const int16_t bandeja = arrastre_->arreglo == Arreglo::Blanca ? 1 : 0;
    if (board_.DestinosDe(*arrastre_).bandejas[bandeja]) {
        Soltar(ImagenId{T::Adios, bandeja});
        return;
    }
    prensa_ = e->position().toPoint();
    if (guias_->Activas()) guias_->EmpezarArrastre(*Item(*arrastre_), mapToScene(prensa_));
}

void BoardView::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastre_) {
        QGraphicsView::mouseMoveEvent(e);  // the pinching hand over chips
        return;
    }
    if ((e->position().toPoint() - prensa_).manhattanLength() >= QApplication::startDragDistance()) movida_ = true;
    guias_->MoverArrastre(mapToScene(e->position().toPoint()));
}

void BoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (!arrastre_ || e->button() != Qt::LeftButton || levantada_) return;
    if (!movida_ && (e->position().toPoint() - prensa_).manhattanLength() < QApplication::startDragDistance()) {
        // A click, not a drag: the chip stays taken up until the next click.
        levantada_ = true;
        return;
    }
    Soltar(ImagenEn(e->position().toPoint()));
}

void BoardView::TerminarArrastre() {
    if (!arrastre_) return;
    Item(*arrastre_)->setOpacity(1.0);
    arrastre_.reset();
    levantada_ = false;
    guias_->TerminarArrastre();
    guias_->Sync(arrastre_);
    QApplication::restoreOverrideCursor();
}

// ---- The keyboard -------------------------------------------------------------------

void BoardView::SetFoco(int lugar) {
    if (lugar < 0 || lugar >= kLugares || lugar == foco_) return;
    foco_ = lugar;
    SyncFoco();
    if (AccesibleTablero* a = Accesible()) a->NotificarFoco();
    emit FocoCambiado(foco_);
}

std::optional<QRectF> BoardView::AnilloFoco() const {
    if (!anilloFoco_->isVisible()) return std::nullopt;
    return anilloFoco_->Lugar();
}

void BoardView::SyncFoco() {
    anilloFoco_->Poner(RectDeLugar(board_.estado(), foco_));
    anilloFoco_->setVisible(hasFocus() && conTeclas_);
}

void BoardView::focusInEvent(QFocusEvent* e) {
    QGraphicsView::focusInEvent(e);
    // The ring shows once the keyboard is used on the board, as a focus reached
    // by Tab is: a board played with the mouse stays as it is drawn.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) conTeclas_ = true;
    SyncFoco();
    if (AccesibleTablero* a = Accesible()) a->NotificarFoco();
    emit FocoCambiado(foco_);
}

void BoardView::focusOutEvent(QFocusEvent* e) {
    QGraphicsView::focusOutEvent(e);
    SyncFoco();
}

void BoardView::keyPressEvent(QKeyEvent* e) {
    // The board's own keys show the ring; a shortcut (Ctrl+Z, F9) does not.
    const bool propia = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                        (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up ||
                         e->key() == Qt::Key_Down || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                         e->key() == Qt::Key_Space || e->key() == Qt::Key_Escape);
    if (propia && !conTeclas_) {
        conTeclas_ = true;
        SyncFoco();
    }
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            SetFoco(LugarVecino(foco_, e->key()));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (e->isAutoRepeat()) break;
            if (arrastre_) {
                // A bar takes no chip: a drop there is a drop on nothing.
                Soltar(DestinoDeLugar(foco_));
            } else if (const auto chip = FichaDeLugar(board_.estado(), foco_)) {
                if (Tomar(*chip, 1)) levantada_ = true;
            } else {
                QApplication::beep();  // nothing here to take up
            }
            break;
        case Qt::Key_Escape:
            if (!arrastre_) {
                e->ignore();
                return;
            }
            TerminarArrastre();
            break;
        default:
            QGraphicsView::keyPressEvent(e);
            return;
    }
    e->accept();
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
