// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules speak English: their message texts and titles are the game's own
// and stay exactly as they stand, so the rules need no toolkit. The window
// shows them in the player's language through this table.

#include <QString>

#include <string_view>

namespace dorvane {

// A text the rules hand to a message box, translated; a text the table does
// not know comes back unchanged.
QString TraducirMensaje(std::string_view texto);

}  // namespace dorvane
