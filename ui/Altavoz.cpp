// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Altavoz.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibrary>

#include "ui/Modulo.h"

namespace dorvane::altavoz {

namespace {

using Fabrica = Altavoz* (*)(const QString*);
using Consulta = bool (*)();

// The two functions are either both set or both null once Cargado() has run, so testing crear is
// enough to know whether the module is usable.
struct Modulo {
    bool intentado = false;
    Fabrica crear = nullptr;
    Consulta hayDispositivo = nullptr;
};

Modulo& Cargado() {
    static Modulo modulo;
    if (!modulo.intentado) {
        // Set before loading, so a failure is remembered and not tried again. The first call
        // therefore needs the application object to exist already, since the module's path comes
        // from it.
        modulo.intentado = true;
        // Never unloaded: the players it makes live until the program ends.
        // A damaged module is left alone, as a missing one.
        QLibrary biblioteca;
        if (dorvane::modulo::Cargar(QCoreApplication::applicationDirPath() + QStringLiteral("/dorvane-sonido.so"), biblioteca)) {
            modulo.crear = reinterpret_cast<Fabrica>(biblioteca.resolve("dorvane_altavoz_crear"));
            modulo.hayDispositivo = reinterpret_cast<Consulta>(biblioteca.resolve("dorvane_altavoz_hay_dispositivo"));
            // A module with only one of the two functions counts as missing; the first field stays
            // true to prevent another attempt.
            if (!modulo.crear || !modulo.hayDispositivo) modulo = {true, nullptr, nullptr};
        }
    }
    return modulo;
}

class Pitido final : public Altavoz {
public:
    void Play(std::string_view) override { QApplication::beep(); }
};

}  // namespace

bool Precargar() { return Cargado().crear != nullptr; }

std::unique_ptr<Altavoz> Crear(const QString& programDir) {
    // The module returns a plain pointer made with new, and the unique_ptr takes ownership of it
    // here.
    if (Modulo& m = Cargado(); m.crear) return std::unique_ptr<Altavoz>(m.crear(&programDir));
    return std::make_unique<Pitido>();
}

bool HayDispositivo() {
    const Modulo& m = Cargado();
    // Without the module the pointer is null and the test stops there, giving false.
    return m.hayDispositivo && m.hayDispositivo();
}

}  // namespace dorvane::altavoz
