// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window manager runs, as the game tells it on a real X display
// (tests/en_x11.sh starts one with none); the managers are played by windows
// that announce themselves the way managers do.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "ui/Escritorio.h"

namespace {

xcb_connection_t* Conexion() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_window_t Raiz() { return xcb_setup_roots_iterator(xcb_get_setup(Conexion())).data->root; }

xcb_atom_t Atomo(const char* nombre) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        Conexion(), xcb_intern_atom(Conexion(), 0, static_cast<uint16_t>(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

xcb_window_t Ventana() {
    xcb_connection_t* c = Conexion();
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, Raiz(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    return w;
}

void Nombrar(xcb_window_t en, xcb_window_t nombrada) {
    xcb_change_property(Conexion(), XCB_PROP_MODE_REPLACE, en, Atomo("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1,
                        &nombrada);
}

void Borrar(xcb_window_t en) { xcb_delete_property(Conexion(), en, Atomo("_NET_SUPPORTING_WM_CHECK")); }

void Sincronizar() { std::free(xcb_get_input_focus_reply(Conexion(), xcb_get_input_focus(Conexion()), nullptr)); }

TEST(GestorDeVentanasTest, OnlyAManagerThatAnnouncesItselfCounts) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_FALSE(dorvane::GestorDeVentanas()) << "a bare X server";

    // A manager names its check window on the root and on the window itself.
    const xcb_window_t gestor = Ventana();
    Nombrar(gestor, gestor);
    Nombrar(Raiz(), gestor);
    Sincronizar();
    EXPECT_TRUE(dorvane::GestorDeVentanas()) << "a running manager";

    // One that has gone leaves the root naming a window that names nothing.
    Borrar(gestor);
    Sincronizar();
    EXPECT_FALSE(dorvane::GestorDeVentanas()) << "the check window no longer answers";
    xcb_destroy_window(Conexion(), gestor);
    Sincronizar();
    EXPECT_FALSE(dorvane::GestorDeVentanas()) << "the root names a window that is gone";

    Borrar(Raiz());
    Sincronizar();
    EXPECT_FALSE(dorvane::GestorDeVentanas());
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
