// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The about box's animation: an AVI file whose video frames are JPEG pictures
// (MJPEG), read by walking its RIFF chunks and played by painting one frame
// after the other on a timer. No media pipeline, no video output, no thread.
//
// The file lies beside the program and is read as untrusted input: whatever it
// holds, reading it allocates at most kMaxBytes for its contents plus one
// index entry per frame (at most kMaxFrames), and a frame whose picture cannot
// be decoded is skipped. A file without a single usable frame simply gives no
// animation.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QTimer;

namespace dorvane {

class AviMjpeg {
public:
    // A larger file is not read at all: the game's own is about half a megabyte.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
    // Frames past this number are ignored (an hour at 20 frames a second would be 72,000).
    static constexpr int kMaxFrames = 20'000;
    // A frame larger than this, in either direction, is not decoded.
    static constexpr int kMaxLado = 2048;
    // The pause between frames when the file gives none, or an absurd one.
    static constexpr int kIntervaloPorDefecto = 50;

    AviMjpeg() = default;
    // Reads a whole file; a missing, unreadable, oversized or malformed one
    // gives an animation without frames.
    static AviMjpeg Leer(const QString& archivo);
    // The same from the bytes of a file.
    static AviMjpeg Desde(QByteArray datos);

    int Cuadros() const { return static_cast<int>(cuadros_.size()); }
    bool Vacia() const { return cuadros_.empty(); }
    // Milliseconds from one frame to the next (10 to 1000).
    int Intervalo() const { return intervalo_; }
    // The frame size the header states; invalid when it states none.
    QSize Tamano() const { return tamano_; }
    // The compressed bytes of frame i (0 <= i < Cuadros()), a view into the file.
    QByteArray Bytes(int i) const;
    // Frame i decoded; a null image when it is not a JPEG picture of a sane size.
    QImage Cuadro(int i) const;

private:
    struct Trozo {
        qsizetype inicio;
        qsizetype largo;
    };
    void Recorrer(qsizetype desde, qsizetype hasta, int profundidad, bool enMovi);
    void Cabecera(qsizetype desde, qsizetype largo);

    QByteArray datos_;
    std::vector<Trozo> cuadros_;
    int intervalo_ = kIntervaloPorDefecto;
    QSize tamano_;
};

// The picture box that shows the animation: opened from a file, stopped until
// played, it paints the frames into its top-left 200 x 150 pixels and stops
// again after the last one, keeping that frame on screen. Its modes are those
// a media-control device reports.
class ReproductorAvi : public QWidget {
    Q_OBJECT

public:
    enum class Modo { Cerrado, Detenido, Reproduciendo };
    // Where the frames are drawn, pixels of this widget.
    static constexpr QRect kDestino{0, 0, 200, 150};

    explicit ReproductorAvi(QWidget* parent = nullptr);

    // Opens the file; false (and closed) when it has no frame to show.
    bool Abrir(const QString& archivo);
    // Moves to the first frame; the next Play starts there.
    void Seek_Inicio();
    void Play();
    // Stops and forgets the file; nothing waits.
    void Cerrar();

    Modo Estado() const { return modo_; }
    // The frame shown, or to be shown next when stopped: 0 before the first
    // play, Cuadros() once it has run to its end; -1 when closed.
    int Posicion() const { return modo_ == Modo::Cerrado ? -1 : posicion_; }
    // How many frames have been shown since the file was opened (a frame the
    // same as the one before it is shown without being painted again).
    int Pintados() const { return pintados_; }
    const AviMjpeg& Animacion() const { return avi_; }
    const QImage& Imagen() const { return imagen_; }

signals:
    // A new frame is on screen.
    void Cuadro(int indice);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Siguiente();
    // Decodes frame i into the picture; false when that frame cannot be shown.
    bool Mostrar(int i);

    AviMjpeg avi_;
    std::vector<bool> malos_;  // frames that failed to decode, not tried again
    int cuantosMalos_ = 0;
    QImage imagen_;
    int mostrado_ = -1;  // the frame whose picture imagen_ holds
    QTimer* reloj_ = nullptr;
    Modo modo_ = Modo::Cerrado;
    int posicion_ = 0;
    int pintados_ = 0;
};

}  // namespace dorvane
