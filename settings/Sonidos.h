// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound effects: WAV files in the "Sonidos" folder beside the program,
// started without waiting. Which sound plays when, and whether sound is on at
// all, is the rules' business; this player only plays what it is asked.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <string_view>

class QSoundEffect;

namespace dorvane {

// The six sound files, exactly as they are named in the "Sonidos" folder.
inline constexpr std::string_view kSonidosDelJuego[] = {
    "strike.Wav", "bounce.Wav", "cannon.Wav", "click1.Wav", "Pop2.Wav", "applaus.Wav",
};

// The largest sound file that is played; the game's own are far smaller.
inline constexpr qint64 kTamanoMaximoSonido = 8 * 1024 * 1024;

// Whether `ruta` is a sound file the player can be trusted with: a regular file
// of at most kTamanoMaximoSonido bytes holding a RIFF/WAVE header, a "fmt "
// chunk of plain PCM (1 to 8 channels, 8, 16, 24 or 32 bits, 1 000 to
// 384 000 frames a second, consistent block size and byte rate) and, after
// it, a "data" chunk with at least one whole frame; every chunk lies within
// the file, those before the data have even sizes and the data chunk begins
// within the first 64 KiB (only those are read). Anything else (a header alone, a claimed size past the end, no
// channels, random bytes) is refused before it reaches the sound library.
bool WavValido(const QString& ruta);

class Sonidos : public QObject {
    Q_OBJECT

public:
    // Starts loading those of the six files in <programDir>/Sonidos that pass
    // WavValido.
    explicit Sonidos(const QString& programDir, QObject* parent = nullptr);
    ~Sonidos() override;

    // Plays <programDir>/Sonidos/<file> and returns at once; the sound cuts off
    // the one still playing. A file that is missing, unreadable or refused by
    // WavValido gives the system beep instead, and so does one the sound
    // library cannot decode after all (for a file still loading, as soon as
    // its load fails). Only plain file names are played: a
    // name with '/', '\' or ".." gives the beep too. Without an output device
    // the sound plays nowhere; that is not a failure.
    void Play(std::string_view file);

    // At least one audio output device exists.
    static bool HayDispositivo();

    // What sounds in place of a file that cannot be played: the system beep
    // unless replaced (the tests count the fallbacks with it). An empty
    // function restores the system beep.
    void SetBeep(std::function<void()> beep);

    // The effect loaded for a file, or nullptr while it has not been loaded
    // (missing and refused files are never loaded). Lets the caller see its status.
    const QSoundEffect* Efecto(std::string_view file) const;

    // <programDir>/Sonidos
    const QString& Carpeta() const { return carpeta_; }

private:
    QSoundEffect* Cargar(const QString& nombre);
    void Cortar();
    void Beep();
    void CambioDeEstado(QSoundEffect* efecto);

    QString carpeta_;
    QHash<QString, QSoundEffect*> efectos_;  // children of this object
    QSoundEffect* sonando_ = nullptr;        // the last effect started
    std::function<void()> beep_;
};

}  // namespace dorvane
