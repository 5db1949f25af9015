// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's modules (dorvane-sonido.so, dorvane-ayuda.so) lie in its folder,
// where anything may have happened to them: a module is looked at before the
// dynamic loader maps it, since a file cut short is mapped all the same and
// the first touch of a page past its end kills the program (SIGBUS).

#include <QString>

class QLibrary;

namespace dorvane::modulo {

// True when `ruta` is (or a link leads to) a regular file holding a shared
// object of this machine's kind whose program headers, every segment they
// describe and its section headers lie within the file. Reads the headers
// only; never maps the file.
bool Sano(const QString& ruta);

// Loads `ruta` into `biblioteca` when Sano(ruta); false otherwise, and when
// the loader refuses it. A refused module is one the caller goes on without,
// as if it were missing.
bool Cargar(const QString& ruta, QLibrary& biblioteca);

}  // namespace dorvane::modulo
