// SPDX-License-Identifier: GPL-3.0-or-later
// The form the pictures are packed into the program in: their pixels as the
// screen takes them, so that showing one decodes nothing. Decoding the PNG
// drawings took most of the time between the splash's click and the board and
// most of a redraw at a new window size; the pixels themselves are read in
// place from the program's own read-only data.
//
// Layout: "DVPX", then five 32-bit words in the machine's own byte order (the
// build writes the file on the machine it runs on): version (1), width,
// height, QImage format (RGB32 for opaque pictures, premultiplied ARGB32 for
// the others), 0; then the rows, top first, 4 * width bytes each.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>

namespace dorvane::pixeles {

inline constexpr char kFirma[4] = {'D', 'V', 'P', 'X'};
inline constexpr uint32_t kVersion = 1;
inline constexpr qsizetype kCabecera = 24;
// Larger than any drawing of the game (the largest is 3045 x 2025).
inline constexpr uint32_t kLadoMaximo = 8192;

// The picture in packed form: opaque pictures as RGB32, the others with their
// colours premultiplied, which is how the screen's pixmaps keep them.
inline QByteArray Empaquetar(const QImage& dibujo) {
    if (dibujo.isNull() || dibujo.width() > static_cast<int>(kLadoMaximo) || dibujo.height() > static_cast<int>(kLadoMaximo))
        return {};
    const QImage::Format formato = dibujo.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage img = dibujo.convertToFormat(formato);
    const uint32_t campos[5] = {kVersion, static_cast<uint32_t>(img.width()), static_cast<uint32_t>(img.height()),
                                static_cast<uint32_t>(formato), 0};
    QByteArray out(kCabecera + qsizetype(img.width()) * img.height() * 4, Qt::Uninitialized);
    std::memcpy(out.data(), kFirma, 4);
    std::memcpy(out.data() + 4, campos, sizeof campos);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.data() + kCabecera + qsizetype(y) * img.width() * 4, img.constScanLine(y), size_t(img.width()) * 4);
    return out;
}

// The picture in `datos`, which must stay alive and unchanged as long as the
// image and its copies are used: the image reads the pixels in place (they are
// copied, once, only if they do not lie on a 4-byte boundary). Null for
// anything that is not a complete packed picture.
inline QImage Leer(const uchar* datos, qsizetype n) {
    if (datos == nullptr || n < kCabecera || std::memcmp(datos, kFirma, 4) != 0) return {};
    uint32_t campos[5];
    std::memcpy(campos, datos + 4, sizeof campos);
    const uint32_t ancho = campos[1], alto = campos[2];
    const auto formato = static_cast<QImage::Format>(campos[3]);
    if (campos[0] != kVersion || campos[4] != 0 || ancho == 0 || alto == 0 || ancho > kLadoMaximo ||
        alto > kLadoMaximo || (formato != QImage::Format_RGB32 && formato != QImage::Format_ARGB32_Premultiplied))
        return {};
    const qsizetype linea = qsizetype(ancho) * 4;
    if (n != kCabecera + linea * alto) return {};
    const uchar* filas = datos + kCabecera;
    if (reinterpret_cast<uintptr_t>(filas) % 4 == 0)
        return QImage(filas, static_cast<int>(ancho), static_cast<int>(alto), linea, formato);
    QImage copia(static_cast<int>(ancho), static_cast<int>(alto), formato);
    if (copia.isNull()) return {};
    for (int y = 0; y < copia.height(); ++y) std::memcpy(copia.scanLine(y), filas + y * linea, size_t(linea));
    return copia;
}

}  // namespace dorvane::pixeles
