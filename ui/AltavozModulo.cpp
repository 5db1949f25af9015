// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-sonido.so: the game's sound player (settings/Sonidos) behind the
// small interface of ui/Altavoz.h, so that only this module needs Qt Multimedia.
#include <QString>

#include "settings/Sonidos.h"
#include "ui/Altavoz.h"

namespace {

class AltavozQt final : public dorvane::Altavoz {
public:
    explicit AltavozQt(const QString& programDir) : sonidos_(programDir) {}
    void Play(std::string_view file) override { sonidos_.Play(file); }

private:
    dorvane::Sonidos sonidos_;
};

}  // namespace

extern "C" Q_DECL_EXPORT dorvane::Altavoz* dorvane_altavoz_crear(const QString* programDir) {
    return new AltavozQt(*programDir);
}

extern "C" Q_DECL_EXPORT bool dorvane_altavoz_hay_dispositivo() { return dorvane::Sonidos::HayDispositivo(); }
