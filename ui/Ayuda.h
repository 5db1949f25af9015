// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window (ui/help/HelpWindow) comes from a module of its own,
// dorvane-ayuda.so beside the program, loaded the first time help is asked
// for: Qt Help and Qt Sql are not loaded by a game that never opens it.

#include <QString>

#include <memory>

namespace dorvane {

class Visor_Ayuda {
public:
    virtual ~Visor_Ayuda() = default;
    // As HelpWindow's: each returns false after telling the player when the
    // help cannot be shown.
    virtual bool ShowContents() = 0;
    virtual bool ShowIndex() = 0;
    virtual bool ShowTopic(int context) = 0;
    virtual void Close() = 0;
};

namespace ayuda {

// The help window for a collection file (empty: the one installed beside the
// program). Without the module, a viewer that says so in a warning box titled
// "Dorvane Help".
std::unique_ptr<Visor_Ayuda> Crear(const QString& collectionFile);

}  // namespace ayuda
}  // namespace dorvane
