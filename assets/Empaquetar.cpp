// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-empaquetar: run by the build, turns each PNG drawing into the packed
// pixels the program carries (assets/Pixeles.h).
//
//   dorvane-empaquetar IN.png OUT.dvpx [IN.png OUT.dvpx ...]

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

#include "assets/Pixeles.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s IN.png OUT.dvpx [IN.png OUT.dvpx ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        QImageReader lector(QFile::decodeName(argv[i]), "png");
        const QByteArray paquete = dorvane::pixeles::Empaquetar(lector.read());
        if (paquete.isEmpty()) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[i], qPrintable(lector.errorString()));
            return 1;
        }
        QSaveFile salida(QFile::decodeName(argv[i + 1]));
        if (!salida.open(QIODevice::WriteOnly) || salida.write(paquete) != paquete.size() || !salida.commit()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
