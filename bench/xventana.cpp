// SPDX-License-Identifier: GPL-3.0-or-later
// xventana: waits for a program's top-level window to be drawn on an X display
// and tells when, for bench/startup.sh.
//
//   xventana PID NAME TIMEOUT_MS [settle] [click X Y]
//
// It looks only at the top-level windows (children of the root window: the
// benchmark's display runs no window manager) whose _NET_WM_PID is PID and
// whose title is exactly NAME, so no embedded or helper window is taken for
// the one wanted. The display is started with a black root (-br), so a window
// that nothing has drawn into yet is black; the window counts as drawn at the
// first look that finds a pixel that is not black in a set of sampled rows.
// With "settle" it then keeps looking until those rows have not changed for
// 250 ms, so a window that draws in two steps is seen complete.
//
// With "click X Y" it first clicks the left button at X, Y of the screen
// (through the XTEST extension, libXtst.so.6, loaded at run time) and prints
// the time the release was sent before the rest: a click closes the splash on
// its release.
//
// Prints three times, in milliseconds of the real-time clock (as `date +%s%3N`):
// when the window was first seen mapped, when it was first drawn, and when its
// picture settled (without "settle": when it was first drawn); then the
// window's id. Exits 1 on timeout.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long Ahora_Ms() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

void Dormir_Ms(long ms) {
    timespec t{ms / 1000, (ms % 1000) * 1'000'000};
    nanosleep(&t, nullptr);
}

int Ignorar(Display*, XErrorEvent*) { return 0; }  // a window may vanish while we look

long Pid(Display* d, Window w, Atom atomoPid) {
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* datos = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, atomoPid, 0, 1, False, XA_CARDINAL, &tipo, &formato, &n, &resto, &datos) ==
            Success &&
        datos && n == 1 && formato == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(datos));
    if (datos) XFree(datos);
    return pid;
}

std::string Titulo(Display* d, Window w, Atom atomoNombre, Atom utf8) {
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* datos = nullptr;
    std::string titulo;
    if (XGetWindowProperty(d, w, atomoNombre, 0, 1024, False, utf8, &tipo, &formato, &n, &resto, &datos) ==
            Success &&
        datos && formato == 8)
        titulo.assign(reinterpret_cast<char*>(datos), n);
    if (datos) XFree(datos);
    if (titulo.empty()) {
        char* viejo = nullptr;
        if (XFetchName(d, w, &viejo) && viejo) titulo = viejo;
        if (viejo) XFree(viejo);
    }
    return titulo;
}

// The wanted window, if mapped now; its size in *ancho, *alto.
Window Buscar(Display* d, long pid, const std::string& nombre, int* ancho, int* alto) {
    static const Atom atomoPid = XInternAtom(d, "_NET_WM_PID", False);
    static const Atom atomoNombre = XInternAtom(d, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Window raiz = DefaultRootWindow(d), padre = 0, *hijos = nullptr;
    unsigned int n = 0;
    Window hallada = 0;
    if (!XQueryTree(d, raiz, &raiz, &padre, &hijos, &n)) return 0;
    for (unsigned int i = 0; i < n && !hallada; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, hijos[i], &a) || a.map_state != IsViewable) continue;
        if (Pid(d, hijos[i], atomoPid) != pid || Titulo(d, hijos[i], atomoNombre, utf8) != nombre) continue;
        hallada = hijos[i];
        *ancho = a.width;
        *alto = a.height;
    }
    if (hijos) XFree(hijos);
    return hallada;
}

// Nine rows across the window, one pixel high; false if the window went away.
bool Muestra(Display* d, Window w, int ancho, int alto, std::vector<uint32_t>* pixeles) {
    pixeles->clear();
    for (int k = 1; k <= 9; ++k) {
        const int y = alto * k / 10;
        XImage* fila = XGetImage(d, w, 0, y, static_cast<unsigned>(ancho), 1, AllPlanes, ZPixmap);
        if (!fila) return false;
        for (int x = 0; x < ancho; ++x) pixeles->push_back(static_cast<uint32_t>(XGetPixel(fila, x, 0)) & 0xFFFFFFu);
        XDestroyImage(fila);
    }
    return true;
}

// Presses and releases the left button at x, y; the time of the release, or -1.
long long Clic(Display* d, int x, int y) {
    using Boton = int (*)(Display*, unsigned int, Bool, unsigned long);
    using Mover = int (*)(Display*, int, int, int, unsigned long);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!xtst) return -1;
    auto boton = reinterpret_cast<Boton>(dlsym(xtst, "XTestFakeButtonEvent"));
    auto mover = reinterpret_cast<Mover>(dlsym(xtst, "XTestFakeMotionEvent"));
    if (!boton || !mover) return -1;
    mover(d, -1, x, y, CurrentTime);
    boton(d, 1, True, CurrentTime);
    XSync(d, False);
    Dormir_Ms(20);
    const long long t = Ahora_Ms();
    boton(d, 1, False, CurrentTime);
    XSync(d, False);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    bool asentar = false;
    int clicX = -1, clicY = -1;
    bool bien = argc >= 4;
    for (int i = 4; bien && i < argc; ++i) {
        if (std::strcmp(argv[i], "settle") == 0) {
            asentar = true;
        } else if (std::strcmp(argv[i], "click") == 0 && i + 2 < argc) {
            clicX = std::atoi(argv[i + 1]);
            clicY = std::atoi(argv[i + 2]);
            i += 2;
        } else {
            bien = false;
        }
    }
    if (!bien) {
        std::fprintf(stderr, "usage: %s PID NAME TIMEOUT_MS [settle] [click X Y]\n", argv[0]);
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const std::string nombre = argv[2];
    const long long limite = Ahora_Ms() + std::strtol(argv[3], nullptr, 10);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xventana: no display\n");
        return 2;
    }
    XSetErrorHandler(Ignorar);
    if (clicX >= 0) {
        const long long t = Clic(d, clicX, clicY);
        if (t < 0) {
            std::fprintf(stderr, "xventana: no XTEST (libXtst.so.6)\n");
            return 2;
        }
        std::printf("%lld ", t);
    }

    long long mapeada = 0, dibujada = 0, asentada = 0;
    std::vector<uint32_t> antes, ahora;
    while (Ahora_Ms() < limite) {
        int ancho = 0, alto = 0;
        const Window w = Buscar(d, pid, nombre, &ancho, &alto);
        const long long t = Ahora_Ms();
        if (!w || !Muestra(d, w, ancho, alto, &ahora)) {
            mapeada = dibujada = 0;
            Dormir_Ms(1);
            continue;
        }
        if (!mapeada) mapeada = t;
        if (!dibujada) {
            bool negra = true;
            for (uint32_t p : ahora) negra = negra && p == 0;
            if (!negra) dibujada = asentada = t;
            if (dibujada && !asentar) {
                std::printf("%lld %lld %lld %lu\n", mapeada, dibujada, asentada, static_cast<unsigned long>(w));
                return 0;
            }
        } else if (ahora != antes) {
            asentada = t;
        } else if (t - asentada >= 250) {
            std::printf("%lld %lld %lld %lu\n", mapeada, dibujada, asentada, static_cast<unsigned long>(w));
            return 0;
        }
        antes.swap(ahora);
        Dormir_Ms(2);
    }
    return 1;
}
