// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's sound effects come from a module of their own, dorvane-sonido.so
// beside the program: Qt Multimedia and the libraries it brings (PulseAudio,
// Qt Network, libsndfile and its codecs) are loaded only when the module is,
// not before the splash is drawn. Precargar() loads it once the splash is on
// screen; Crear() at the latest.

#include <QString>

#include <memory>
#include <string_view>

namespace dorvane {

// Plays the game's sound files (see settings/Sonidos.h, which the module wraps).
class Altavoz {
public:
    virtual ~Altavoz() = default;
    virtual void Play(std::string_view file) = 0;
};

namespace altavoz {

// Loads the module if it is not loaded yet; true when it is there.
bool Precargar();
// The player of <programDir>/Sonidos. Without the module every sound is the
// system beep, as for a sound file that cannot be played.
std::unique_ptr<Altavoz> Crear(const QString& programDir);
// At least one audio output device exists (false without the module).
bool HayDispositivo();

}  // namespace altavoz
}  // namespace dorvane
