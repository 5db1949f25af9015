// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Escritorio.h"

#include <QGuiApplication>

#ifdef DORVANE_CON_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace dorvane {

#ifdef DORVANE_CON_XCB
namespace {

xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre) {
    const auto cookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(nombre)), nombre);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// The window that `ventana`'s _NET_SUPPORTING_WM_CHECK names, or none.
xcb_window_t Comprobante(xcb_connection_t* c, xcb_window_t ventana, xcb_atom_t propiedad) {
    const auto cookie = xcb_get_property(c, 0, ventana, propiedad, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t w = XCB_WINDOW_NONE;
    if (r != nullptr && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        std::memcpy(&w, xcb_get_property_value(r), sizeof w);
    std::free(r);
    return w;
}

}  // namespace
#endif

bool GestorDeVentanas() {
#ifdef DORVANE_CON_XCB
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr || xcb_connection_has_error(c)) return true;
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (pantalla == nullptr) return true;
    const xcb_atom_t propiedad = Atomo(c, "_NET_SUPPORTING_WM_CHECK");
    if (propiedad == XCB_ATOM_NONE) return false;  // never interned: nobody set it
    // A manager names a window of its own on the root and names it again on
    // that window; a stale name left by a manager that has gone fails the second.
    const xcb_window_t w = Comprobante(c, pantalla->root, propiedad);
    return w != XCB_WINDOW_NONE && Comprobante(c, w, propiedad) == w;
#else
    return true;
#endif
}

}  // namespace dorvane
