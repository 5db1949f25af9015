// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Comun.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"

namespace dorvane::dialogs {

QPixmap Cargar_Imagen(const QString& nombre, const QWidget* para) {
    return Dibujo(nombre, para ? para->devicePixelRatioF() : 1.0);
}

namespace {

// The room a text takes in a font: the advance of its widest line or its ink,
// whichever is wider (an italic letter leans beyond its advance), and its lines.
QSize Tamano_Texto(const QFontMetrics& fm, const QString& texto, int flags) {
    const QRect caja = fm.boundingRect(QRect(0, 0, 100000, 100000), flags, texto);
    int ancho = caja.width();
    for (const QString& linea : texto.split(u'\n'))
        ancho = std::max(ancho, fm.boundingRect(linea).width() + 1);
    return {ancho, caja.height()};
}

// A button shows its caption inside the style's contents rectangle, within
// its bevel: the size it needs for each caption.
QSize Cabe_Boton(const QPushButton* boton, const QStringList& textos) {
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    opcion.features = boton->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    const QRect dentro = boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton);
    const QSize bisel = boton->size() - dentro.size();
    const QFontMetrics fm(boton->font());
    QSize necesita(0, 0);
    for (const QString& texto : textos)
        necesita = necesita.expandedTo(Tamano_Texto(fm, texto, Qt::TextShowMnemonic) + bisel);
    return necesita;
}

}  // namespace

QSize Cabe(const QLabel* label, const QStringList& textos) {
    const int margen = 2 * label->margin();
    const QSize marco = label->size() - label->contentsRect().size() + QSize(margen, margen);
    const QFontMetrics fm(label->font());
    QSize necesita(0, 0);
    for (const QString& texto : textos) {
        if (texto.isEmpty()) continue;
        if (label->wordWrap()) {
            const int ancho = label->contentsRect().width() - margen;
            const QRect caja =
                fm.boundingRect(QRect(0, 0, ancho, 100000), int(label->alignment()) | Qt::TextWordWrap, texto);
            necesita = necesita.expandedTo(QSize(label->width(), caja.height() + marco.height()));
        } else {
            necesita = necesita.expandedTo(Tamano_Texto(fm, texto, int(label->alignment())) + marco);
        }
    }
    return necesita;
}

double Crecer_Para_Textos(QWidget* dialogo, const Otros_Textos& otros) {
    auto textos = [&otros](const QWidget* w, const QString& propio) {
        QStringList todos{propio};
        for (const auto& [cual, suyos] : otros)
            if (cual == w) todos += suyos;
        return todos;
    };
    double factor = 1.0;
    auto medir = [&factor](const QWidget* w, QSize necesita) {
        if (w->width() > 0) factor = std::max(factor, double(necesita.width()) / w->width());
        if (w->height() > 0) factor = std::max(factor, double(necesita.height()) / w->height());
    };
    const QList<QWidget*> hijos = dialogo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* w : hijos) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QSize necesita = Cabe(label, textos(w, label->text()));
            // A label that wraps grows in height only: it needs more lines.
            medir(w, label->wordWrap() ? QSize(0, necesita.height()) : necesita);
            // A label whose box reaches under a control beside it (as laid
            // out) has for its text only the part left clear.
            if (!label->wordWrap() && necesita.width() > 0) {
                int izquierda = w->x(), derecha = w->x() + w->width();
                for (const QWidget* otro : hijos) {
                    if (otro == w || otro->isHidden() || qobject_cast<const QLabel*>(otro)) continue;
                    const QRect o = otro->geometry();
                    if (o.top() > w->geometry().bottom() || o.bottom() < w->y()) continue;
                    if (o.x() > w->x() && o.x() < derecha) derecha = o.x();
                    if (o.right() < w->geometry().right() && o.right() + 1 > izquierda) izquierda = o.right() + 1;
                }
                const int libre = derecha - izquierda;
                const int marco = w->width() - label->contentsRect().width();
                if (libre > marco && libre < w->width())
                    factor = std::max(factor, double(necesita.width()) / libre);
            }
        } else if (const auto* boton = qobject_cast<const QPushButton*>(w)) {
            medir(w, Cabe_Boton(boton, textos(w, boton->text())));
        }
    }
    if (factor <= 1.0) return 1.0;
    // The grown layout: the same in every part, only larger.
    factor = std::ceil(factor * 100.0) / 100.0;
    auto escalar = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    for (QWidget* w : hijos) {
        const QRect g = w->geometry();
        w->setGeometry(escalar(g.x()), escalar(g.y()), escalar(g.width()), escalar(g.height()));
    }
    dialogo->setFixedSize(escalar(dialogo->width()), escalar(dialogo->height()));
    return factor;
}

}  // namespace dorvane::dialogs
