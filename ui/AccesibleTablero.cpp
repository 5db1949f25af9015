// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccesibleTablero.h"

#include <QAccessible>

#include "ui/BoardView.h"
#include "ui/Narrador.h"
#include "ui/Teclado.h"

namespace dorvane {

namespace {

// One place, die or the announcements: no object of its own, its parent says
// everything.
class HijoDelTablero : public QAccessibleInterface {
public:
    // A child keeps only its parent and its index and asks the board afresh on each call, so it
    // has no copy of the game to go stale. The parent must outlive it, and deletes it in its own
    // destructor.
    HijoDelTablero(AccesibleTablero* padre, int indice) : padre_(padre), indice_(indice) {}
    bool isValid() const override { return padre_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return padre_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return padre_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? padre_->Nombre(indice_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return padre_->Rect(indice_); }
    QAccessible::Role role() const override {
        if (AccesibleTablero::LugarDeHijo(indice_) >= 0) return QAccessible::ListItem;
        return indice_ == AccesibleTablero::kAnuncio ? QAccessible::StatusBar : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const int lugar = AccesibleTablero::LugarDeHijo(indice_);
        // Dice and announcements keep the default state: they can be neither focused nor selected.
        if (lugar < 0) return s;
        s.focusable = true;
        s.selectable = true;
        const BoardView* v = padre_->view();
        s.focused = v->hasFocus() && v->Foco() == lugar;
        // The current place stays selected while the keyboard is elsewhere; focused also needs the
        // view itself to hold the focus.
        s.selected = v->Foco() == lugar;
        return s;
    }
    int Indice() const { return indice_; }

private:
    AccesibleTablero* padre_;
    int indice_;
};

// Qt passes the object's class name, so the string must match it exactly, namespace included.
// Returning null leaves the object to other factories. The widget test stands before the
// static_cast, which checks nothing when it runs.
QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("dorvane::BoardView") && objeto != nullptr && objeto->isWidgetType())
        return new AccesibleTablero(static_cast<BoardView*>(objeto));
    return nullptr;
}

}  // namespace

AccesibleTablero::AccesibleTablero(BoardView* view) : QAccessibleWidget(view, QAccessible::List) {}

// The children have no QObject whose end would remove them from Qt's cache, so they are deleted
// here by id. An id of 0 marks a child nobody has asked for.
AccesibleTablero::~AccesibleTablero() {
    for (QAccessible::Id id : ids_)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

void AccesibleTablero::Instalar() {
    // A local static is initialised once, so later boards calling this install nothing more.
    static const bool instalada = [] {
        QAccessible::installFactory(Fabrica);
        return true;
    }();
    (void)instalada;
}

int AccesibleTablero::LugarDeHijo(int hijo) {
    // The points run backwards through the places: child 0 is place 23, and child 12, point 13, is
    // place 11.
    if (hijo >= 0 && hijo < 24) return 23 - hijo;  // point 1 first
    switch (hijo) {
        case 24: return kBarraBlanca;
        case 25: return kBarraCafe;
        case 26: return kFueraBlanca;
        case 27: return kFueraCafe;
        default: return -1;
    }
}

// Searches LugarDeHijo for its inverse, so the two directions cannot disagree. A place without a
// child gives -1, which child() turns into null.
int AccesibleTablero::HijoDeLugar(int lugar) {
    for (int h = 0; h < 28; ++h)
        if (LugarDeHijo(h) == lugar) return h;
    return -1;
}

QString AccesibleTablero::NombreDeLugar(const Estado& e, int lugar) {
    const int n = e.LST[lugar].Count();
    if (lugar < 24) {
        const int punto = NumeroDePunto(lugar);
        // Emptiness is settled first, so the point's colour is read only when chips stand on it.
        if (n == 0) return tr("Point %1: empty").arg(punto);
        return e.Puntos[lugar].Color == kBlanca ? tr("Point %1: %2 white").arg(punto).arg(n)
                                                : tr("Point %1: %2 brown").arg(punto).arg(n);
    }
    switch (lugar) {
        case kBarraBlanca: return tr("Bar: %1 white").arg(n);
        case kBarraCafe: return tr("Bar: %1 brown").arg(n);
        case kFueraBlanca: return tr("Borne off: %1 white").arg(n);
        default: return tr("Borne off: %1 brown").arg(n);
    }
}

QString AccesibleTablero::NombreDeDado(const Estado& e, int dado) {
    const ImagenDado& d = e.Dado[dado];
    if (d.Cara < 1 || d.Cara > 6) return tr("Die: not rolled");
    // A die still shown is still to play; one hidden after it was shown is used.
    return d.Visible ? tr("Die: %1").arg(d.Cara) : tr("Die: %1, used").arg(d.Cara);
}

BoardView* AccesibleTablero::view() const { return static_cast<BoardView*>(widget()); }

QString AccesibleTablero::Nombre(int hijo) const {
    const Estado& e = view()->board().estado();
    const int lugar = LugarDeHijo(hijo);
    if (lugar >= 0) return NombreDeLugar(e, lugar);
    // Children 28 and 29 are dice 0 and 1. Whatever is left falls through to the announcement
    // text.
    if (hijo == 28 || hijo == 29) return NombreDeDado(e, hijo - 28);
    return view()->Anuncio();
}

// Gives screen coordinates, as Qt's accessibility interfaces expect. Places and dice are measured
// in scene units and converted; the announcements have no picture and take the whole view's
// rectangle.
QRect AccesibleTablero::Rect(int hijo) const {
    const BoardView* v = view();
    const Estado& e = v->board().estado();
    const int lugar = LugarDeHijo(hijo);
    QRectF escena;
    if (lugar >= 0) {
        escena = RectDeLugar(e, lugar);
    } else if (hijo == 28 || hijo == 29) {
        const Imagen& dado = e.Dado[hijo - 28];
        escena = QRectF(dado.Left, dado.Top, dado.Width, dado.Height);
    } else {
        return rect();
    }
    // mapFromScene answers in viewport coordinates with the view's scale applied, so it is the
    // viewport, not the view, that maps the corner to the screen.
    const QRect r = v->mapFromScene(escena).boundingRect();
    return QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size());
}

// Children are made on first request and registered with Qt, which then owns them; the id kept in
// ids_ makes later requests return the same object. This is why ids_ is mutable.
QAccessibleInterface* AccesibleTablero::child(int index) const {
    if (index < 0 || index >= kHijos) return nullptr;
    if (ids_[index] == 0)
        ids_[index] = QAccessible::registerAccessibleInterface(new HijoDelTablero(const_cast<AccesibleTablero*>(this), index));
    return QAccessible::accessibleInterface(ids_[index]);
}

// Compares only children already made: a pointer to any other cannot exist yet, and looking must
// not create them.
int AccesibleTablero::indexOfChild(const QAccessibleInterface* hijo) const {
    for (int i = 0; i < kHijos; ++i)
        if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == hijo) return i;
    return -1;
}

QAccessibleInterface* AccesibleTablero::childAt(int x, int y) const {
    // The announcements are left out because their rectangle covers the whole view and would claim
    // every spot between the places. Where rectangles overlap, the lower index wins.
    for (int i = 0; i < kHijos; ++i)
        if (i != kAnuncio && Rect(i).contains(x, y)) return child(i);
    return nullptr;
}

QAccessibleInterface* AccesibleTablero::focusChild() const {
    if (!view()->hasFocus()) return nullptr;
    return child(HijoDeLugar(view()->Foco()));
}

QString AccesibleTablero::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return tr("Board");
    if (t == QAccessible::Description) return view()->Anuncio();
    return QAccessibleWidget::text(t);
}

// Compares each name with the one last told and raises an event only for a difference. The
// announcements are skipped, since NotificarAnuncio reports them.
void AccesibleTablero::NotificarCambios() {
    for (int i = 0; i < kHijos; ++i) {
        if (i == kAnuncio) continue;
        const QString nombre = Nombre(i);
        if (nombre == dichos_[i]) continue;
        // A null string means the name was never recorded. The first pass only stores the names,
        // so a board just opened does not read out every place.
        const bool primera = dichos_[i].isNull();
        dichos_[i] = nombre;
        if (primera) continue;
        // The event is built from the interface because a child has no QObject to name as its
        // source.
        QAccessibleEvent cambio(child(i), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&cambio);
    }
}

void AccesibleTablero::NotificarFoco() {
    // Without this test, a change of place would pull the reader's focus to a board that does not
    // have the keyboard.
    if (!view()->hasFocus()) return;
    QAccessibleEvent foco(child(HijoDeLugar(view()->Foco())), QAccessible::Focus);
    QAccessible::updateAccessibility(&foco);
}

// The announcement is readable in two ways, as the last child's name and as the board's
// description, so both changes are told. The view must hold the new text before this call, as
// listeners may read it at once.
void AccesibleTablero::NotificarAnuncio() {
    QAccessibleEvent nombre(child(kAnuncio), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nombre);
    QAccessibleEvent descripcion(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&descripcion);
}

}  // namespace dorvane
