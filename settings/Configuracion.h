#pragma once
// The game's three stored preferences: sound on or off, the computer's level and
// the computer's speed.
//
// They live in a per-user INI file, one per installation folder, section
// "Config", keys "Sonido", "Nivel" and "Velocidad", all kept as text. They are
// read once at start-up and written once, when the player confirms leaving.
// Nothing is ever written into the program's own folder.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace dorvane {

// What the window shows when the settings could not be saved on exit; the full
// message, with the file's path, comes from Configuracion::MensajeNoSeGuardo().
inline constexpr const char* kNoSeGuardo = QT_TRANSLATE_NOOP("dorvane::Configuracion", "The settings could not be saved.");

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

    bool operator==(const Ajustes&) const = default;
};

class Configuracion {
public:
    // programDir: the folder the game runs from. Each folder has its own file,
    // $XDG_CONFIG_HOME/Dorvane/<folder name>-<8 hex digits>.ini, the digits
    // being a hash of the folder's canonical path.
    explicit Configuracion(const QString& programDir);

    // The stored settings; anything missing reads as its default ("-1",
    // "Principiante", "100"). A file that cannot be read, is not a valid INI
    // file or is a folder reads as all defaults.
    Ajustes Leer() const;

    // Writes "Sonido" ("-1"/"0"), "Nivel" ("Principiante"/"Avanzado") and
    // "Velocidad" (decimal) in one go. False when they could not be saved; the
    // previous file is then left as it was (the file is replaced atomically).
    bool Escribir(const Ajustes& ajustes) const;

    // The settings file's full path.
    QString Archivo() const;

    // kNoSeGuardo followed by the path of the file that could not be written.
    QString MensajeNoSeGuardo() const;

private:
    QString aplicacion_;  // the application name handed to QSettings
};

}  // namespace dorvane
