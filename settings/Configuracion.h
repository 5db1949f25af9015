// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's stored preferences: sound on or off, the computer's level and
// the computer's speed, whether the board is fitted to the window and whether
// the board's guides are shown.
//
// They live in a per-user INI file, one per installation folder, section
// "Config", keys "Sonido", "Nivel", "Velocidad", "Ajustar" and "Guias" (the
// last two older files lack: they read as on), "Jugadas", "Estandar" and "Tutor" (which
// older files lack too: they read as off), all kept as text. They are
// read once at start-up and written once, when the player confirms leaving.
// Nothing is ever written into the program's own folder.
//
// The file is the player's: whatever else it holds (other sections, other keys,
// comments, lines the game does not understand) is written back byte for byte,
// and only the game's own key lines change. A file that is not settings at all
// (binary bytes) or is too large to be settings is not parsed; it is kept beside
// the new one as a backup. Only a regular file is ever read or replaced: a
// symbolic link is followed to the regular file it names, and a device, a pipe,
// a socket or a folder in the file's place is never opened.

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dorvane {

// What the window shows when the settings could not be saved on exit; the full
// message, with the file's path, comes from Configuracion::MensajeNoSeGuardo().
inline constexpr const char* kNoSeGuardo = QT_TRANSLATE_NOOP("dorvane::Configuracion", "The settings could not be saved.");
// The same when the statistics, or both, could not be saved.
inline constexpr const char* kNoSeGuardoEstadisticas =
    QT_TRANSLATE_NOOP("dorvane::Configuracion", "The statistics could not be saved.");
inline constexpr const char* kNoSeGuardoNada =
    QT_TRANSLATE_NOOP("dorvane::Configuracion", "The settings and the statistics could not be saved.");

// How long a write waits for another copy of the game to finish its own
// (milliseconds), and how old a lock must be to be taken as left by a copy
// that died while holding it.
inline constexpr int kEsperaCerrojo = 3000;
inline constexpr int kCerrojoViejo = 10000;

// The largest settings file that is read; a larger one cannot be the game's.
inline constexpr qint64 kTamanoMaximoAjustes = 64 * 1024;

// The numeric value of a text, read the way classic BASIC's Val reads it: the
// number at the start of the text, an optional sign, digits and an optional
// fraction after a point. Blanks (space, tab, line feed, carriage return) are
// skipped wherever they are, so " 7" is 7, " - 4" is -4 and "1 2" is 12.
// Reading stops at the first other character: "-3x" is -3, "12,5" is 12,
// "1.2.3" is 1.2, "1e3" is 1 (no exponents, no "&H" prefixes). A text without
// a digit before that point ("abc", "", "-", ".") is 0. A number too large for
// a double is +/- infinity, one too small is 0.
double Val(QStringView text);

// The nearest integer, halves going to the even neighbour (12.5 -> 12,
// 13.5 -> 14, -2.5 -> -2), limited to -32768..32767. Not-a-number gives 0.
int16_t Redondear(double value);

struct Ajustes {
    bool sonido = true;        // "&Sound" is checked
    bool principiante = true;  // "&Beginner" is checked (otherwise "&Advanced")
    int16_t velocidad = 100;   // Velocidad
    bool ajustar = true;       // "&Fit Board to Window" is checked ("Ajustar", like "Sonido")

    bool experto = false;      // "&Expert" is checked instead (stored as "Experto")
    bool guias = true;         // "Show &Guides" is checked ("Guias", like "Sonido")
    bool jugadas = false;      // "&Move List" is checked ("Jugadas", like "Sonido"; older files lack it: off)
    bool estandar = false;     // "&Standard Move Rule" is checked ("Estandar", likewise)
    bool tutor = false;        // "&Tutor" is checked ("Tutor", likewise)
    bool operator==(const Ajustes&) const = default;
};

// The folder that holds the per-user settings files, always an absolute path:
// Qt's user-scope INI folder ($XDG_CONFIG_HOME, else ~/.config, or the folder
// set with QSettings::setPath), except that a relative $XDG_CONFIG_HOME is
// ignored and, with HOME unset, the home folder comes from the user database.
// Empty when no home folder can be found at all.
QString CarpetaAjustes();

// The settings file, read and written safely as described above; the game's
// preferences and any other store that keeps a section in the same file use
// these two.
//
// The values of section `seccion` of the INI file `archivo`, by key (a value
// unquoted and unescaped as INI files write it). Empty when the file is
// missing, cannot be read, is not settings, is too large or is not a regular
// file. The section's keys are read even when other lines are malformed.
QHash<QString, QString> LeerSeccion(const QString& archivo, QStringView seccion);

// Keys and their texts, in the order new ones are added to the file.
using ValoresDeSeccion = std::vector<std::pair<QString, QString>>;

// Sets `valores` in section `seccion` of `archivo`, changing only those key
// lines (a missing key or section is added) and replacing the file atomically.
// A file that is not settings or is too large is first renamed to a backup
// beside it, whose path `respaldo` then receives (else it is cleared). False
// when nothing could be saved, the file (or whatever stands in its place) left
// as it was: a file that exists but cannot be read or written, a link that
// leads nowhere or to something other than a regular file, anything but a
// regular file, a folder that cannot be made.
bool EscribirSeccion(const QString& archivo, QStringView seccion, const ValoresDeSeccion& valores,
                     QString* respaldo = nullptr);

// What to set in a section, given the values the file holds there at the
// moment of writing (none for a file that is missing or is not settings);
// nothing to set leaves the file untouched.
using CambioDeSeccion = std::function<ValoresDeSeccion(const QHash<QString, QString>& enDisco)>;

// As EscribirSeccion, with the values made by `cambio` from the section as it
// is on disk, read, changed and written under a lock beside the file
// (<file>.lock, QLockFile), so that two copies of the game writing at once
// both keep their changes; false, and nothing written, while another copy
// holds the lock past kEsperaCerrojo. Temporary files an interrupted write left beside
// the file are removed first; the new file's data and the folder are flushed
// to the disk around the rename.
bool ActualizarSeccion(const QString& archivo, QStringView seccion, const CambioDeSeccion& cambio,
                       QString* respaldo = nullptr);

class Configuracion {
public:
    // programDir: the folder the game runs from. Each folder has its own file,
    // <CarpetaAjustes()>/Dorvane/<folder name>-<8 hex digits>.ini, the digits
    // being a hash of the folder's canonical path.
    explicit Configuracion(const QString& programDir);

    // The stored settings; anything missing reads as its default ("-1",
    // "Principiante", "100"). The keys of section "Config" are read even when
    // other lines of the file are malformed. A file that cannot be read, is
    // not settings, is larger than kTamanoMaximoAjustes or is not a regular
    // file reads as all defaults.
    Ajustes Leer() const;

    // Writes "Sonido" ("-1"/"0"), "Nivel" ("Principiante"/"Avanzado") and
    // "Velocidad" (decimal), changing only those lines of the file; the file is
    // replaced atomically. After a Leer (or an Escribir), only the keys whose
    // value changed since (and any the file lacks) are written, into the file
    // as it is then: another copy of the game that changed other keys meanwhile
    // keeps them. A file that is not settings or is too large is first
    // renamed to a backup beside it (Respaldo() then names it). False when the
    // settings could not be saved: the file (or whatever stands in its place)
    // is then left as it was. That is also the answer for a file that exists
    // but cannot be read or written, a link that leads nowhere or to something
    // other than a regular file, and anything but a regular file.
    bool Escribir(const Ajustes& ajustes) const;

    // The backup the last Escribir made of an unusable file, empty if none.
    const QString& Respaldo() const { return respaldo_; }

    // The settings file's full path.
    QString Archivo() const { return archivo_; }

    // kNoSeGuardo followed by the path of the file that could not be written.
    QString MensajeNoSeGuardo() const;
    // The same naming what failed: the settings, the statistics, or both.
    QString MensajeNoSeGuardo(bool ajustes, bool estadisticas) const;

    // Tells the player where the unusable old file was kept (Respaldo()).
    QString MensajeRespaldo() const;

private:
    QString archivo_;
    mutable QString respaldo_;
    mutable std::optional<Ajustes> leido_;  // as last read or written
};

}  // namespace dorvane
