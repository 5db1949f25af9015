// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Ayuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMessageBox>

#include "ui/Modulo.h"

namespace dorvane::ayuda {

namespace {

using Fabrica = Visor_Ayuda* (*)(const QString*);

// Stands in for the help window when the module cannot be used, so callers need no null check.
// Each request to show something warns again and returns false; Close has no window to close.
class Sin_Modulo final : public Visor_Ayuda {
public:
    explicit Sin_Modulo(QString modulo) : modulo_(std::move(modulo)) {}
    bool ShowContents() override { return Avisar(); }
    bool ShowIndex() override { return Avisar(); }
    bool ShowTopic(int) override { return Avisar(); }
    void Close() override {}

private:
    bool Avisar() {
        QMessageBox::warning(nullptr, QCoreApplication::translate("dorvane::HelpWindow", "Dorvane Help"),
                             QCoreApplication::translate("Ayuda", "The help viewer %1 could not be loaded.")
                                 .arg(QDir::toNativeSeparators(modulo_)));
        return false;
    }
    QString modulo_;
};

}  // namespace

std::unique_ptr<Visor_Ayuda> Crear(const QString& collectionFile) {
    // Loaded once and never unloaded.
    static const QString modulo = QCoreApplication::applicationDirPath() + QStringLiteral("/dorvane-ayuda.so");
    // Initialised on the first call, after the path above, which the lambda reads. A failed load
    // or a missing function leaves null, and that result is kept too: later calls do not try again
    // until the program restarts.
    static const Fabrica crear = [] {
        QLibrary biblioteca;  // a damaged module is left alone, as a missing one
        return dorvane::modulo::Cargar(modulo, biblioteca) ? reinterpret_cast<Fabrica>(biblioteca.resolve("dorvane_ayuda_crear")) : nullptr;
    }();
    // Each call makes a new viewer, owned by the caller; only the module and its function are
    // shared.
    if (crear) return std::unique_ptr<Visor_Ayuda>(crear(&collectionFile));
    return std::make_unique<Sin_Modulo>(modulo);
}

}  // namespace dorvane::ayuda
