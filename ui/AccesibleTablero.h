// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as a screen reader sees it. The board's pictures are items of one
// scene, which assistive technology cannot see, so the view has an accessible
// interface of its own with one child per place and die: "Point 13: 5 white"
// (the points numbered as the player at the bottom, white, counts them), the
// two bars ("Bar: 1 white"), the trays ("Borne off: 3 brown"), the dice ("Die:
// 5", "Die: 5, used"), and last the announcements: a child whose name is the
// latest thing said about the game, which changes (NameChanged) as the game
// goes on. The focused place is the focused child.

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QString>

#include <array>

#include "game/Board.h"

namespace dorvane {

class BoardView;

class AccesibleTablero : public QAccessibleWidget {
    Q_DECLARE_TR_FUNCTIONS(AccesibleTablero)

public:
    // The children: the points 1 to 24, white's bar, brown's bar, white's
    // tray, brown's tray, the two dice, the announcements.
    static constexpr int kHijos = 31;
    static constexpr int kAnuncio = 30;

    explicit AccesibleTablero(BoardView* view);
    ~AccesibleTablero() override;

    // Registers the factory that gives every board this interface (once).
    static void Instalar();
    // The place (ui/Teclado.h) a child stands for, or -1 for a die or the announcements.
    static int LugarDeHijo(int hijo);
    static int HijoDeLugar(int lugar);

    // What a child says now.
    static QString NombreDeLugar(const Estado& e, int lugar);
    static QString NombreDeDado(const Estado& e, int dado);
    QString Nombre(int hijo) const;
    QRect Rect(int hijo) const;
    BoardView* view() const;

    // Tells the listeners what changed: the names that are not what they last
    // said, the focus, the announcement.
    void NotificarCambios();
    void NotificarFoco();
    void NotificarAnuncio();

    int childCount() const override { return kHijos; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* hijo) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    mutable std::array<QAccessible::Id, kHijos> ids_{};
    std::array<QString, kHijos> dichos_;  // the names last told
};

}  // namespace dorvane
