// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Mensajes.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

namespace dorvane {

namespace {

constexpr const char* kContexto = "dorvane::Reglas";

// Every text and title the rules show, for the translators (lupdate reads
// them here); each must be the rules' English text to the byte.
[[maybe_unused]] constexpr const char* kTextos[] = {
    QT_TRANSLATE_NOOP("dorvane::Reglas", "The player with White Chips Won"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "The player with Brown Chips won"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "\xC2\xA1 You Win !"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "The player with brown chips passed"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "The player with the white chips passed"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "The player with the brown chips passed"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "Dorvane :"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "Dorvane"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "You can't do that move, it is already occupied by other player."),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "It is not your turn."),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "You need to start a new game to move."),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "You can't move backwards."),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "\xC2\xA1 Invalid Movement !"),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "Information :"),
};

// Texts the rules end with the number of a die ("You have to play the 5").
// The first (two spaces: a move on the board) must be tried before the second
// (one space: entering from the bar), which it begins with.
constexpr const char* kPrefijos[] = {
    QT_TRANSLATE_NOOP("dorvane::Reglas", "You have to play the  "),
    QT_TRANSLATE_NOOP("dorvane::Reglas", "You have to play the "),
};

bool SoloCifras(QByteArrayView texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

QString TraducirMensaje(std::string_view texto) {
    const QByteArray utf8(texto.data(), static_cast<qsizetype>(texto.size()));
    for (const char* prefijo : kPrefijos) {
        const QByteArrayView inicio(prefijo);
        if (utf8.startsWith(inicio) && SoloCifras(QByteArrayView(utf8).sliced(inicio.size())))
            return QCoreApplication::translate(kContexto, prefijo) + QString::fromLatin1(utf8.sliced(inicio.size()));
    }
    return QCoreApplication::translate(kContexto, utf8.constData());
}

}  // namespace dorvane
