// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's language: the game's texts are written in English, and each
// translation is a Qt Linguist file compiled into the program. The game
// follows the system locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and falls
// back to the English texts.

#include <QString>

class QCoreApplication;

namespace dorvane {

// The language of the player's first choice that the game has a translation
// for ("es"), or an empty text for English: a choice of English, or of no
// language the game speaks, keeps the English texts.
QString Idioma();

// The file in the player's language beside the given one: for
// ".../dorvane.qhc" under Spanish ".../dorvane_es.qhc" when it is there, else
// the given file.
QString EnElIdioma(const QString& archivo);

// Installs the translation of Idioma() (and Qt's own for its standard
// dialogs, when the system has it); returns false, changing nothing, for
// English.
bool InstalarTraducciones(QCoreApplication& app);

}  // namespace dorvane
