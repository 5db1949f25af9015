// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line: --help and --version are answered on standard output
// before any display is opened; the options every Qt program takes
// (-platform, -style, -display ...) are left to Qt.

namespace dorvane {

// Reads the arguments. Returns -1 when the game is to start, else the exit
// status: 0 after the usage or the version, 2 after an unknown option or an
// argument the game does not take (the usage then goes to standard error).
int Leer_Argumentos(int argc, char** argv);

}  // namespace dorvane
