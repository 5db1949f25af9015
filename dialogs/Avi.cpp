// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Avi.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace dorvane {

namespace {

// A RIFF chunk starts with a four-character id and a 32-bit little-endian size
// of the data that follows; odd sizes are padded to an even byte.
constexpr qsizetype kCabeceraTrozo = 8;
// LIST chunks nest; the game's file goes three deep (RIFF, movi, frames).
constexpr int kProfundidadMaxima = 4;

uint32_t Leer32(const QByteArray& datos, qsizetype en) {
    const auto* p = reinterpret_cast<const unsigned char*>(datos.constData() + en);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool Es(const QByteArray& datos, qsizetype en, const char (&id)[5]) {
    return std::memcmp(datos.constData() + en, id, 4) == 0;
}

// "00dc" (compressed video) or "00db" (uncompressed) for stream 00: the first
// stream, the only one the game's files have.
bool Es_Video(const QByteArray& datos, qsizetype en) {
    const char* id = datos.constData() + en;
    return id[0] == '0' && id[1] == '0' && id[2] == 'd' && (id[3] == 'c' || id[3] == 'b');
}

}  // namespace

AviMjpeg AviMjpeg::Leer(const QString& archivo) {
    // Only a regular file: a pipe or a device under that name would block or never end.
    const QFileInfo info(archivo);
    if (!info.isFile() || info.size() <= 0 || info.size() > kMaxBytes) return {};
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // As much as the file holds, not the most it may hold: a buffer the size
    // of the limit would be reserved for a file a thirtieth of it. Bounded
    // even if the file grows between the check and the read.
    QByteArray datos = f.read(info.size() + 1);
    if (datos.size() > info.size()) datos += f.read(kMaxBytes + 1 - datos.size());
    if (datos.size() > kMaxBytes) return {};
    return Desde(std::move(datos));
}

AviMjpeg AviMjpeg::Desde(QByteArray datos) {
    AviMjpeg avi;
    if (datos.size() < 12 || !Es(datos, 0, "RIFF") || std::memcmp(datos.constData() + 8, "AVI ", 4) != 0)
        return avi;
    avi.datos_ = std::move(datos);
    // A RIFF size past the end of the file is a truncated file: read what is there.
    const qsizetype fin = std::min<qsizetype>(avi.datos_.size(), qsizetype{8} + Leer32(avi.datos_, 4));
    avi.Recorrer(12, fin, 1, false);
    if (avi.cuadros_.empty()) return {};
    return avi;
}

void AviMjpeg::Recorrer(qsizetype desde, qsizetype hasta, int profundidad, bool enMovi) {
    qsizetype en = desde;
    while (hasta - en >= kCabeceraTrozo && Cuadros() < kMaxFrames) {
        qsizetype largo = Leer32(datos_, en + 4);
        const qsizetype datos = en + kCabeceraTrozo;
        const bool lista = Es(datos_, en, "LIST");
        if (largo > hasta - datos) {
            // A chunk that claims more than its list holds: the file was cut
            // short. A list is read as far as it goes; any other chunk ends the
            // walk, and what was read before it stays.
            if (!lista) return;
            largo = hasta - datos;
        }
        if (lista && largo >= 4) {
            if (profundidad < kProfundidadMaxima) {
                const bool movi = enMovi || Es(datos_, datos, "movi");
                if (movi || Es(datos_, datos, "hdrl")) Recorrer(datos + 4, datos + largo, profundidad + 1, movi);
            }
        } else if (enMovi && Es_Video(datos_, en)) {
            // An empty frame chunk repeats the previous picture; it is simply skipped.
            if (largo > 0) cuadros_.push_back({datos, largo});
        } else if (Es(datos_, en, "avih")) {
            Cabecera(datos, largo);
        }
        en = datos + largo + (largo & 1);
    }
}

void AviMjpeg::Cabecera(qsizetype desde, qsizetype largo) {
    // The main AVI header: microseconds per frame first, width and height at 32 and 36.
    if (largo < 40) return;
    const uint32_t micro = Leer32(datos_, desde);
    if (micro >= 10'000 && micro <= 1'000'000) intervalo_ = static_cast<int>((micro + 500) / 1000);
    const uint32_t ancho = Leer32(datos_, desde + 32);
    const uint32_t alto = Leer32(datos_, desde + 36);
    if (ancho > 0 && alto > 0 && ancho <= kMaxLado && alto <= kMaxLado)
        tamano_ = QSize(static_cast<int>(ancho), static_cast<int>(alto));
}

QByteArray AviMjpeg::Bytes(int i) const {
    if (i < 0 || i >= Cuadros()) return {};
    const Trozo& t = cuadros_[static_cast<std::size_t>(i)];
    return QByteArray::fromRawData(datos_.constData() + t.inicio, t.largo);
}

QImage AviMjpeg::Cuadro(int i) const {
    QByteArray bytes = Bytes(i);
    if (bytes.isEmpty()) return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer, "jpeg");
    lector.setAutoDetectImageFormat(false);  // JPEG only: no other picture plugin is offered the bytes
    // The picture's size comes from its header, before anything is allocated:
    // a frame of at most kMaxLado on a side is all the decoder is let allocate.
    // (The reader's allocation limit is not the tool here: it is one setting for
    // the whole program, and the board's finest drawings need more than a frame.)
    const QSize tamano = lector.size();
    if (!tamano.isValid() || tamano.width() > kMaxLado || tamano.height() > kMaxLado) return {};
    return lector.read();
}

// ---------------------------------------------------------------- ReproductorAvi

ReproductorAvi::ReproductorAvi(QWidget* parent) : QWidget(parent), reloj_(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(reloj_, &QTimer::timeout, this, &ReproductorAvi::Siguiente);
}

bool ReproductorAvi::Abrir(const QString& archivo) {
    Cerrar();
    avi_ = AviMjpeg::Leer(archivo);
    if (avi_.Vacia()) return false;
    malos_.assign(static_cast<std::size_t>(avi_.Cuadros()), false);
    cuantosMalos_ = 0;
    reloj_->setInterval(avi_.Intervalo());
    modo_ = Modo::Detenido;
    posicion_ = 0;
    mostrado_ = -1;
    pintados_ = 0;
    return true;
}

void ReproductorAvi::Seek_Inicio() {
    if (modo_ == Modo::Cerrado) return;
    reloj_->stop();
    modo_ = Modo::Detenido;
    posicion_ = 0;
}

void ReproductorAvi::Play() {
    if (modo_ != Modo::Detenido) return;
    if (posicion_ >= avi_.Cuadros()) posicion_ = 0;
    modo_ = Modo::Reproduciendo;
    Mostrar(posicion_);
    if (modo_ == Modo::Reproduciendo) reloj_->start();
}

void ReproductorAvi::Cerrar() {
    reloj_->stop();
    modo_ = Modo::Cerrado;
    avi_ = {};
    malos_.clear();
    imagen_ = {};
    mostrado_ = -1;
    posicion_ = 0;
    update();
}

void ReproductorAvi::Siguiente() {
    if (modo_ != Modo::Reproduciendo) return;
    if (posicion_ + 1 >= avi_.Cuadros()) {
        // Run to its end: stopped on the last frame, which stays on screen.
        reloj_->stop();
        modo_ = Modo::Detenido;
        posicion_ = avi_.Cuadros();
        return;
    }
    Mostrar(++posicion_);
}

bool ReproductorAvi::Mostrar(int i) {
    const auto k = static_cast<std::size_t>(i);
    if (malos_[k]) return false;
    if (mostrado_ >= 0 && avi_.Bytes(mostrado_) == avi_.Bytes(i)) {
        // The same picture as the one on screen (the dice at rest, the empty
        // board): nothing to decode or to paint again.
        mostrado_ = i;
        ++pintados_;
        emit Cuadro(i);
        return true;
    }
    QImage cuadro = avi_.Cuadro(i);
    if (cuadro.isNull()) {
        malos_[k] = true;
        // Not one frame can be shown: no animation at all, as without the file.
        if (++cuantosMalos_ == avi_.Cuadros()) Cerrar();
        return false;
    }
    imagen_ = std::move(cuadro);
    mostrado_ = i;
    ++pintados_;
    update(kDestino);
    emit Cuadro(i);
    return true;
}

void ReproductorAvi::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().window());
    if (!imagen_.isNull()) p.drawImage(kDestino, imagen_);
}

}  // namespace dorvane
