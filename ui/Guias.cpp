// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Guias.h"

#include "ui/BoardView.h"

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace dorvane {

namespace {

// Above every picture of the board: the model's front-to-back order only grows
// by one a move, and never comes near these.
constexpr qreal kZResalte = 1e8;
// A double holds 1e8 + 1 exactly, whereas a float would round it back to 1e8 and the layers would
// merge. From the bottom up they are the bursts at 1e8 - 1, the glows, the rings with the turn
// mark, and the dragged picture.
constexpr qreal kZMarca = 1e8 + 1;
constexpr qreal kZFantasma = 1e8 + 2;

// A warm gold that reads as lamplight on the wood.
const QColor kOro(255, 206, 110);

// With no accepted button, a press passes through to the chip or point beneath. The item is also
// left hidden, so whatever is prepared here stays unseen until a sync or a drag shows it.
void Pasivo(QGraphicsItem* item) {
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    item->setVisible(false);
}

QRectF Rect(const Imagen& i) { return {i.Left, i.Top, i.Width, i.Height}; }

// A shape lit from within: a wide soft halo, the fill, and a bright edge.
class Resalte : public QGraphicsPathItem {
public:
    using QGraphicsPathItem::QGraphicsPathItem;
    // The widest stroke is 170, so it reaches 85 beyond the path, and the round joins add no
    // spikes; 90 covers it. A smaller margin would clip the halo and leave traces of it when the
    // glow goes out.
    QRectF boundingRect() const override { return QGraphicsPathItem::boundingRect().adjusted(-90, -90, 90, 90); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setBrush(Qt::NoBrush);
        // Wide and faint first, then narrower and stronger: the strokes overlap, so the light
        // builds up towards the edge.
        for (const auto& [ancho, alfa] : {std::pair{170, 40}, std::pair{100, 70}}) {
            p->setPen(QPen(QColor(kOro.red(), kOro.green(), kOro.blue(), alfa), ancho, Qt::SolidLine, Qt::RoundCap,
                           Qt::RoundJoin));
            p->drawPath(path());
        }
        p->setPen(QPen(QColor(255, 240, 196, 230), 36, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The fill is whatever brush the item was given when built; the item's own pen is not
        // used.
        p->setBrush(brush());
        p->drawPath(path());
    }
};

// A point's triangle, its base on the board's edge, brightest there.
QGraphicsPathItem* ResaltePunto(const Imagen& punto, bool arriba) {
    const QRectF r = Rect(punto);
    QPainterPath p;
    // The triangle hangs from the top edge or stands on the bottom one, so base and tip swap ends.
    // The path and the gradient below both follow from these two values.
    const qreal base = arriba ? r.top() : r.bottom(), punta = arriba ? r.bottom() : r.top();
    p.moveTo(r.left(), base);
    p.lineTo(r.right(), base);
    p.lineTo(r.center().x(), punta);
    p.closeSubpath();
    auto* item = new Resalte(p);
    // The gradient is in the same coordinates as the path, which are also the scene's because the
    // item stays at position (0, 0).
    QLinearGradient g(0, base, 0, punta);
    g.setColorAt(0, QColor(kOro.red(), kOro.green(), kOro.blue(), 190));
    g.setColorAt(1, QColor(kOro.red(), kOro.green(), kOro.blue(), 90));
    item->setBrush(g);
    return item;
}

QGraphicsPathItem* ResalteBandeja(const Imagen& bandeja) {
    QPainterPath p;
    // Inset by 15: the bright edge, 36 wide and so 18 to each side, then passes the tray's picture
    // by 3 twips, while the halo spreads further.
    p.addRoundedRect(Rect(bandeja).adjusted(15, 15, -15, -15), 90, 90);
    auto* item = new Resalte(p);
    item->setBrush(QColor(kOro.red(), kOro.green(), kOro.blue(), 110));
    return item;
}

// Whether a chip's picture is light at its centre, where its figure is written.
bool Claro(const QPixmap& chip) {
    const QImage img = chip.toImage();
    // A missing picture counts as light, which is also the starting value of claras_.
    if (img.isNull()) return true;
    const int w = img.width(), h = img.height();
    double suma = 0;
    int n = 0;
    // The middle four tenths each way: a 100 by 100 picture is sampled from 30 to 69.
    for (int y = h * 3 / 10; y < h * 7 / 10; ++y)
        for (int x = w * 3 / 10; x < w * 7 / 10; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Mostly transparent pixels have no colour worth counting and would pull the mean off.
            if (c.alpha() < 128) continue;
            // The weights add up to 1, so the mean stays within 0 to 255. A pixel of (255, 206,
            // 110) gives 76.2 + 120.9 + 12.5 = 209.7, well on the light side of 140.
            suma += 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
            ++n;
        }
    // Testing n first avoids dividing by zero when the sampled part is transparent or the picture
    // is too small to have one.
    return n == 0 || suma / n > 140;
}

}  // namespace

// A soft ring around a chip-sized place: a glow that fades outwards and inwards.
class Anillo : public QGraphicsItem {
public:
    explicit Anillo(bool lleno) : lleno_(lleno) {}
    void Poner(const QRectF& chip) {
        if (chip == chip_) return;  // the board is synced at every yield: repaint only on a change
        // Must come before chip_ changes, because boundingRect() is computed from it: the scene
        // needs the old area to erase the ring there and keep its index right. It also schedules
        // the repaint.
        prepareGeometryChange();
        chip_ = chip;
    }
    QRectF Chip() const { return chip_; }
    QRectF boundingRect() const override { return chip_.adjusted(-kHalo, -kHalo, kHalo, kHalo); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QPointF c = chip_.center();
        const qreal r = std::max(chip_.width(), chip_.height()) / 2;
        QRadialGradient g(c, r + kHalo);
        // Gradient stops are fractions of the full radius, r + 150. For a chip 300 wide, r is 150
        // and borde 0.5: the light starts at 0.4 (120 twips from the centre), peaks at 0.5 on the
        // chip's rim and is gone at 1 (300 twips).
        const qreal borde = r / (r + kHalo);
        const int fuerza = lleno_ ? 235 : 190;
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(borde * 0.80, Qt::transparent);
        g.setColorAt(borde * 0.93, QColor(kOro.red(), kOro.green(), kOro.blue(), fuerza / 3));
        g.setColorAt(borde, QColor(255, 236, 180, fuerza));
        g.setColorAt(borde + (1 - borde) * 0.45, QColor(kOro.red(), kOro.green(), kOro.blue(), fuerza / 3));
        g.setColorAt(1, Qt::transparent);
        p->setPen(Qt::NoPen);
        p->setBrush(g);
        p->drawEllipse(c, r + kHalo, r + kHalo);
    }

private:
    static constexpr qreal kHalo = 150;
    QRectF chip_;
    bool lleno_;
};

// The number of chips of a location, on its top chip.
class Cifra : public QGraphicsItem {
public:
    void Poner(const QRectF& chip, const QString& texto, bool sobreClaro) {
        if (chip == chip_ && texto == texto_ && sobreClaro == sobreClaro_) return;
        prepareGeometryChange();
        chip_ = chip;
        texto_ = texto;
        sobreClaro_ = sobreClaro;
        update();
    }
    const QString& Texto() const { return texto_; }
    QRectF boundingRect() const override { return chip_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        // Written in device pixels, so the figure is hinted and cached at the size
        // it is seen at, whatever the view's scale.
        const QRectF r = p->worldTransform().mapRect(chip_);
        p->save();
        // The rectangle was mapped to pixels above, while the view's transform was still set.
        // Drawing it without this reset would apply the scale twice; restore() brings the
        // transform back for the items that follow.
        p->resetTransform();
        QFont f = p->font();
        f.setBold(true);
        // A chip seen 40 pixels high gets an 18-pixel figure; one 10 pixels high would get 5 and
        // is raised to 6.
        f.setPixelSize(std::max(6, qRound(r.height() * 0.46)));
        p->setFont(f);
        // A thin contrasting edge keeps the figure clear on the chip's shading.
        const QColor tinta = sobreClaro_ ? QColor(70, 32, 12) : QColor(255, 244, 222);
        const QColor borde = sobreClaro_ ? QColor(255, 255, 255, 160) : QColor(40, 16, 4, 170);
        const qreal e = std::max(1.0, r.height() / 35);
        p->setPen(borde);
        // Four copies, each shifted by e to one side, go down first; the figure drawn over them
        // leaves just their rims showing. At 70 pixels high e is 2, and below 35 it stays at 1.
        for (const QPointF d : {QPointF(-e, 0), QPointF(e, 0), QPointF(0, -e), QPointF(0, e)})
            p->drawText(r.translated(d), Qt::AlignCenter, texto_);
        p->setPen(tinta);
        p->drawText(r, Qt::AlignCenter, texto_);
        p->restore();
    }

private:
    QRectF chip_;
    QString texto_;
    bool sobreClaro_ = true;
};

// The side to move: its chip, small, in a ring of light, in the case's right
// edge beside its half of the board.
class FichaDeTurno : public QGraphicsItem {
public:
    void Poner(const QRectF& donde, const QPixmap& chip) {
        if (donde != donde_) {
            prepareGeometryChange();
            donde_ = donde;
        }
        // The key identifies the picture's data without comparing pixels: copies of one pixmap
        // share it, a redrawn one has another. This keeps repeated syncs from repainting.
        if (chip.cacheKey() != chip_.cacheKey()) {
            chip_ = chip;
            update();
        }
    }
    QRectF Donde() const { return donde_; }
    QRectF boundingRect() const override { return donde_.adjusted(-120, -120, 120, 120); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QPointF c = donde_.center();
        const qreal r = donde_.width() / 2;
        // The halo stays inside the case's edge.
        const qreal halo = r + 45;
        QRadialGradient g(c, halo);
        g.setColorAt(0, QColor(kOro.red(), kOro.green(), kOro.blue(), 240));
        // With a side of 300, r is 150 and halo 195, so the gold stays nearly even up to 0.77 of
        // the radius and fades over the last 45 twips.
        g.setColorAt(r / halo, QColor(kOro.red(), kOro.green(), kOro.blue(), 220));
        g.setColorAt(1, Qt::transparent);
        p->setPen(Qt::NoPen);
        p->setBrush(g);
        p->drawEllipse(c, halo, halo);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        // Until FijarFichas has supplied a picture, the light and the ring are drawn without a
        // chip.
        if (!chip_.isNull()) p->drawPixmap(donde_.adjusted(25, 25, -25, -25), chip_, QRectF(chip_.rect()));
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(QColor(60, 24, 0), 22));
        // A 22-wide line centred on r - 12 runs from r - 23 to r - 1, just outside the chip, which
        // was inset by 25.
        p->drawEllipse(c, r - 12, r - 12);
    }

private:
    QRectF donde_;
    QPixmap chip_;
};

namespace {

// A burst round the chip that hit: a ring of red points, as a star.
class Estallido : public QGraphicsItem {
public:
    explicit Estallido(const QRectF& chip) : chip_(chip) {}
    QRectF Chip() const { return chip_; }
    QRectF boundingRect() const override {
        // Measured from the centre of a square chip this reaches 1.25 widths. The star's points go
        // to 1.05 widths plus 15 for half the outline, so it fits for chips wider than 75 twips.
        const qreal m = chip_.width() * 0.75;
        return chip_.adjusted(-m, -m, m, m);
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QPointF c = chip_.center();
        const qreal dentro = chip_.width() * 0.62, fuera = chip_.width() * 1.05;
        QPainterPath estrella;
        constexpr int kPuntas = 12;
        for (int k = 0; k < 2 * kPuntas; ++k) {
            // There are 24 corners, 15 degrees apart: even ones lie on the outer radius and odd
            // ones on the inner, which makes 12 points.
            const qreal a = k * M_PI / kPuntas;
            const qreal r = k % 2 == 0 ? fuera : dentro;
            const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            if (k == 0) estrella.moveTo(q);
            else estrella.lineTo(q);
        }
        estrella.closeSubpath();
        // A circle of the chip's own radius is cut out so the chip stays visible. The star's inner
        // corners lie at 0.62 widths against the hole's 0.5, so the band is unbroken all round.
        QPainterPath anillo = estrella.subtracted([&] {
            QPainterPath hueco;
            hueco.addEllipse(c, chip_.width() * 0.5, chip_.width() * 0.5);
            return hueco;
        }());
        p->setPen(QPen(QColor(60, 0, 0, 230), 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(QColor(235, 40, 20, 215));
        p->drawPath(anillo);
    }

private:
    QRectF chip_;
};

}  // namespace

// The scene owns the items added here and this class keeps plain pointers to them, so scene and
// board must both outlive it. The glows take their shapes from the board's layout now and are not
// reshaped later, so the triangles and trays must already be in place.
Guias::Guias(QGraphicsScene* scene, const Board& board) : board_(board), scene_(scene) {
    for (int i = 0; i < 24; ++i) {
        puntos_[i] = ResaltePunto(board_.estado().Triangle[i], i < 12);
        puntos_[i]->setZValue(kZResalte);
        Pasivo(puntos_[i]);
        scene->addItem(puntos_[i]);
    }
    for (int t = 0; t < 2; ++t) {
        bandejas_[t] = ResalteBandeja(board_.estado().Adios[t]);
        bandejas_[t]->setZValue(kZResalte);
        Pasivo(bandejas_[t]);
        scene->addItem(bandejas_[t]);
    }
    for (auto& c : cifras_) {
        // No depth is set here: SyncCifras gives each figure one that depends on the chip it is
        // written on.
        c = new Cifra;
        Pasivo(c);
        scene->addItem(c);
    }
    desde_ = new Anillo(false);
    hasta_ = new Anillo(true);
    for (Anillo* a : {desde_, hasta_}) {
        a->setZValue(kZMarca);
        Pasivo(a);
        scene->addItem(a);
    }
    turno_ = new FichaDeTurno;
    turno_->setZValue(kZMarca);
    Pasivo(turno_);
    scene->addItem(turno_);
    // Starts with an empty picture, replaced at the start of each drag. addPixmap already puts the
    // item in the scene.
    fantasma_ = scene->addPixmap(QPixmap());
    fantasma_->setTransformationMode(Qt::SmoothTransformation);
    fantasma_->setZValue(kZFantasma);
    fantasma_->setOpacity(0.92);
    Pasivo(fantasma_);
}

void Guias::FijarFichas(const QPixmap& blanca, const QPixmap& cafe) {
    // Only the colours matter, and a redrawing at another size keeps them.
    fichaBlanca_ = blanca;
    fichaCafe_ = cafe;
    // The pictures are stored on every call for the turn mark, but their lightness is measured
    // once, the first time both are present. The result reaches the screen at the next Sync.
    if (fichasVistas_ || blanca.isNull() || cafe.isNull()) return;
    claras_ = {Claro(blanca), Claro(cafe)};
    fichasVistas_ = true;
}

void Guias::SetGolpes(const std::vector<Golpe>& golpes) {
    // Comparing the lists is not enough, since the switch may have changed. With two hits stored
    // and the guides just turned off, two bursts exist where none should, so the work goes on and
    // removes them.
    if (golpes == golpes_ && estallidos_.size() == (activas_ ? golpes_.size() : 0)) return;
    // Stored even while the guides are off, so that switching them on can bring the bursts back.
    golpes_ = golpes;
    for (QGraphicsItem* e : estallidos_) {
        // Removing an item hands its ownership back to the caller, hence the delete after it.
        scene_->removeItem(e);
        delete e;
    }
    estallidos_.clear();
    if (!activas_) return;
    const Estado& e = board_.estado();
    for (const Golpe& g : golpes_) {
        // Round the chip that hit, on the first place of its point; the place
        // itself when the point has been left since.
        QRectF lugar;
        const Pila& pila = e.LST[g.punto];
        // The two colours are opposite numbers, so -victima is the side that hit. An empty point,
        // or one the victim's side has taken since, fails the test.
        if (!pila.Empty() && e.Puntos[g.punto].Color == -g.victima) {
            lugar = Rect(board_.Chip({g.victima == kBlanca ? Arreglo::Cafe : Arreglo::Blanca, pila[pila.Count() - 1]}));
        } else {
            const bool arriba = g.punto < 12;
            const Imagen& t = e.Triangle[g.punto];
            const float lado = e.Cafe[0].Height;
            const float top = arriba ? e.Tablero[0].Top + 120 : e.Triangle[23].Top + e.Triangle[23].Height - lado - 120;
            // Centred across the triangle: one 700 wide with a chip of 500 leaves 100 on each
            // side.
            lugar = QRectF(t.Left + (t.Width - lado) / 2, top, lado, lado);
        }
        auto* item = new Estallido(lugar);
        item->setZValue(kZResalte - 1);  // under the glow of a drag's targets
        // Pasivo is not used here because it would also hide the burst, which no sync shows again.
        item->setAcceptedMouseButtons(Qt::NoButton);
        scene_->addItem(item);
        estallidos_.push_back(item);
    }
}

void Guias::SetActivas(bool activas) {
    // Set before the calls below, which all read it.
    activas_ = activas;
    // Passed as a copy, so that SetGolpes does not assign to golpes_ from a reference to itself.
    SetGolpes(std::vector<Golpe>(golpes_));
    if (!activas_) TerminarArrastre();
    // No dragged chip is given, so the target glows go out here; a later Sync during the drag
    // lights them again.
    Sync(std::nullopt);
}

// Safe to repeat at will, since each part works from the board's present state. The bursts and the
// dragged picture are not touched: SetGolpes and the drag calls govern those.
void Guias::Sync(const std::optional<Ficha_Ref>& arrastre) {
    SyncResaltes(arrastre);
    SyncCifras();
    SyncMarcas();
    SyncTurno();
}

void Guias::SyncTurno() {
    const Estado& e = board_.estado();
    // A finished game is recognised by all 15 chips being off, so the mark goes out even if Turno
    // still names a side.
    const bool ganado = e.LST[kFueraBlanca].Count() == 15 || e.LST[kFueraCafe].Count() == 15;
    ladoMarcado_ = activas_ && e.Turno != 0 && !ganado ? e.Turno : 0;
    turno_->setVisible(ladoMarcado_ != 0);
    if (ladoMarcado_ == 0) return;
    // In the case's right edge, level with the middle of the mover's half.
    const Imagen& derecha = e.Tablero[1];
    const qreal borde = derecha.Left + derecha.Width;
    const qreal ancho = BoardView::kAncho - borde;
    // A strip 200 wide gives a mark of 170 with 15 free on each side; one of 500 is held to 300,
    // and one of 100 is raised to 120, overlapping its surroundings a little.
    const qreal lado = std::min<qreal>(300, std::max<qreal>(120, ancho - 30));
    // Point 12 is in the bottom row and 11 in the top one; just their vertical middle is used.
    const Imagen& punto = e.Triangle[ladoMarcado_ == kBlanca ? 12 : 11];
    const qreal y = punto.Top + punto.Height / 2;
    turno_->Poner(QRectF(borde + (ancho - lado) / 2, y - lado / 2, lado, lado),
                  ladoMarcado_ == kBlanca ? fichaBlanca_ : fichaCafe_);
}

void Guias::SyncResaltes(const std::optional<Ficha_Ref>& arrastre) {
    // Without a drag, or with the guides off, the empty set makes the same two loops put every
    // glow out.
    const Destinos d = activas_ && arrastre ? board_.DestinosDe(*arrastre) : Destinos{};
    for (int i = 0; i < 24; ++i) puntos_[i]->setVisible(d.puntos[i]);
    for (int t = 0; t < 2; ++t) bandejas_[t]->setVisible(d.bandejas[t]);
}

void Guias::SyncCifras() {
    for (int loc = 0; loc < 26; ++loc) {
        Cifra* c = cifras_[loc];
        const Pila& pila = board_.estado().LST[loc];
        // A point's owner is its colour; a bar's follows from its number. An empty point may come
        // out as brown, harmlessly, because a count of 0 hides the figure.
        const bool blanca = loc < 24 ? board_.estado().Puntos[loc].Color == kBlanca : loc == kBarraBlanca;
        // A column shows as many chips as it has distinct places; the rest are
        // drawn over the first ones.
        const Arreglo arreglo = blanca ? Arreglo::Blanca : Arreglo::Cafe;
        int lugares = 0;
        for (int k = 0; k < pila.Count(); ++k) {
            const Imagen& chip = board_.Chip({arreglo, pila[k]});
            bool nuevo = true;
            // A chip adds a place when no earlier chip of the pile has the same corner. Seven
            // chips on five places give lugares 5, so "7" is written; five chips on five places
            // need no figure.
            for (int j = 0; j < k && nuevo; ++j) {
                const Imagen& otro = board_.Chip({arreglo, pila[j]});
                nuevo = otro.Left != chip.Left || otro.Top != chip.Top;
            }
            lugares += nuevo;
        }
        if (!activas_ || pila.Count() <= lugares) {
            c->setVisible(false);
            continue;
        }
        // The pile cannot be empty here, since its count is greater than lugares, which is at
        // least 0.
        const Imagen& top = board_.Chip({arreglo, pila.Top()});
        c->Poner(Rect(top), QString::number(pila.Count()), claras_[blanca ? 0 : 1]);
        c->setZValue(top.Z + 0.5);  // just in front of its chip, behind anything in front of it
        // The figure goes with its chip: while that picture is hidden, no number is left floating.
        c->setVisible(top.Visible);
    }
}

void Guias::SyncMarcas() {
    const auto& paso = board_.UltimoPasoComputadora();
    const bool ver = activas_ && paso.has_value();
    desde_->setVisible(ver);
    hasta_->setVisible(ver);
    if (!ver) return;
    // The start is the place recorded with the step, as the chip has left it. The end is looked up
    // from the chip itself, so that ring follows it at each sync.
    desde_->Poner(Rect(paso->desde));
    hasta_->Poner(Rect(board_.Chip(paso->ficha)));
}

void Guias::EmpezarArrastre(const QGraphicsPixmapItem& chip, QPointF puntero) {
    if (!activas_) return;
    fantasma_->setPixmap(chip.pixmap());
    fantasma_->setTransform(chip.transform());
    // Must precede MoverArrastre, which ignores calls while the picture is hidden.
    fantasma_->setVisible(true);
    MoverArrastre(puntero);
}

void Guias::MoverArrastre(QPointF puntero) {
    if (!fantasma_->isVisible()) return;
    // The position is applied after the transform, so the centre has to be measured on the scaled
    // picture. A 100 by 100 picture scaled by 5 has its centre at (250, 250); with the pointer at
    // (1000, 800) it is placed at (750, 550).
    const QRectF r = fantasma_->transform().mapRect(fantasma_->boundingRect());
    fantasma_->setPos(puntero - r.center());
}

void Guias::TerminarArrastre() { fantasma_->setVisible(false); }

Destinos Guias::Resaltados() const {
    Destinos d;
    for (int i = 0; i < 24; ++i) d.puntos[i] = puntos_[i]->isVisible();
    for (int t = 0; t < 2; ++t) d.bandejas[t] = bandejas_[t]->isVisible();
    return d;
}

QString Guias::CifraEn(int loc) const {
    // at() throws for a location outside 0 to 25; a negative one becomes a huge index and throws
    // too.
    const Cifra* c = cifras_.at(static_cast<size_t>(loc));
    return c->isVisible() ? c->Texto() : QString();
}

std::optional<QRectF> Guias::MarcaDesde() const {
    if (!desde_->isVisible()) return std::nullopt;
    return desde_->Chip();
}

std::optional<QRectF> Guias::MarcaHasta() const {
    if (!hasta_->isVisible()) return std::nullopt;
    return hasta_->Chip();
}

std::optional<QRectF> Guias::MarcaTurno() const {
    if (!turno_->isVisible()) return std::nullopt;
    return turno_->Donde();
}

std::vector<QRectF> Guias::MarcasGolpe() const {
    std::vector<QRectF> r;
    // The cast holds because SetGolpes, which alone fills this list, puts nothing but Estallido
    // items in it.
    for (const QGraphicsItem* e : estallidos_) r.push_back(static_cast<const Estallido*>(e)->Chip());
    return r;
}

std::optional<QRectF> Guias::Fantasma() const {
    if (!fantasma_->isVisible()) return std::nullopt;
    return fantasma_->sceneBoundingRect();
}

}  // namespace dorvane
