// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop the game runs on does for its windows.

namespace dorvane {

// False only where it is known that nobody manages the windows: an X display
// on which no window manager has announced itself (the EWMH check window on
// the root), as on a bare X server. There a window asked to show maximised
// stays at its restored size unless it fills the screen itself. True on every
// other platform, and whenever it cannot be told.
bool GestorDeVentanas();

}  // namespace dorvane
