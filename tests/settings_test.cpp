// SPDX-License-Identifier: GPL-3.0-or-later
// The stored preferences (Configuracion) and the sound-effect player (Sonidos).
#include "settings/Configuracion.h"
#include "settings/Sonidos.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace dorvane {

// Printed by gtest when a comparison of settings fails.
void PrintTo(const Ajustes& a, std::ostream* os) {
    *os << "{sonido=" << a.sonido << ", principiante=" << a.principiante << ", velocidad=" << a.velocidad
        << ", ajustar=" << a.ajustar << ", guias=" << a.guias << "}";
}

namespace {

// ---------------------------------------------------------------------------
// Val and Redondear

struct CasoNumero {
    // Plain pointers into UTF-16 text, nul-terminated. The rows for very long numbers point into
    // local strings of the test, so those strings must live as long as the table.
    const char16_t* texto;
    double val;
    int16_t redondeado;  // Redondear(Val(texto))
};

// The number ends at the first character that cannot continue it, and text with no digit at its
// start gives 0. So "1.2.3" stops at the second point and gives 1.2, "1e3" stops at the letter
// because exponents are not read, and "12,5" stops at the comma and gives 12.
TEST(ValTest, ReadsTheNumberAtTheStartOfTheText) {
    const double inf = std::numeric_limits<double>::infinity();
    // Four hundred zeros push both numbers out of the range of a double. A 1 followed by them is
    // 1e400, above the largest finite value of about 1.8e308, so it becomes infinity. The tiny one
    // is 1e-401, below the smallest positive double of about 4.9e-324, so it becomes 0.
    const std::u16string mil(400, u'0');
    const std::u16string enorme = u"1" + mil;
    const std::u16string diminuto = u"0." + mil + u"1";
    const std::vector<CasoNumero> casos = {
        {u"12.5", 12.5, 12},
        {u"13.5", 13.5, 14},
        {u" 7", 7, 7},
        {u"\t8\r\n", 8, 8},
        {u"100", 100, 100},
        {u"-1", -1, -1},
        {u"+5", 5, 5},
        {u"-3x", -3, -3},
        {u" - 4", -4, -4},  // blanks between sign and digits are skipped
        {u"1 2", 12, 12},    // and so are blanks between digits
        {u".5", 0.5, 0},
        {u"1.5", 1.5, 2},
        {u"2.5", 2.5, 2},
        {u"-2.5", -2.5, -2},
        {u"-3.5", -3.5, -4},
        {u"0.5000001", 0.5000001, 1},
        {u"7.", 7, 7},
        {u"1.2.3", 1.2, 1},
        {u"12,5", 12, 12},
        {u"1e3", 1, 1},
        {u"5-3", 5, 5},
        {u"007", 7, 7},
        {u"abc", 0, 0},
        {u"", 0, 0},
        {u"   ", 0, 0},
        {u"-", 0, 0},
        {u".", 0, 0},
        {u"--5", 0, 0},
        {u"x5", 0, 0},
        {u"\u0667", 0, 0},  // only the digits 0..9 are digits
        {u"99999", 99999, 32767},
        {u"-99999", -99999, -32768},
        {u"32767.5", 32767.5, 32767},
        {u"-32768.5", -32768.5, -32768},
        {enorme.c_str(), inf, 32767},
        {diminuto.c_str(), 0, 0},
    };
    for (const CasoNumero& c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        SCOPED_TRACE(texto.toStdString());
        // This comparison allows a few units in the last place, so a decimal such as 0.5000001
        // need not match the compiler's own conversion bit for bit. Two infinities of the same
        // sign compare equal.
        EXPECT_DOUBLE_EQ(Val(texto), c.val);
        EXPECT_EQ(Redondear(Val(texto)), c.redondeado);
    }
    // Minus zero compares equal to zero, so a row in the table could not catch it. Only the sign
    // bit shows that "-0" gives a plain positive zero.
    EXPECT_FALSE(std::signbit(Val(u"-0")));
    EXPECT_EQ(Val(QString::fromStdU16String(u"-" + enorme)), -inf);
}

// Redondear is fed doubles directly here, which reaches values that text cannot give, such as NaN.
// Anything beyond the 16-bit range stops at its nearest end: 40000 gives 32767 and minus infinity
// gives -32768. NaN gives 0.
TEST(RedondearTest, HalvesGoToTheEvenNeighbourWithinSixteenBits) {
    const double inf = std::numeric_limits<double>::infinity();
    // The halves are exact in binary, so they really are ties: 32766.5 lies between 32766 and
    // 32767 and goes to the even 32766, while -32767.5 goes to the even -32768. The neighbours
    // 0.49999999 and 0.50000001 show that only an exact half gets this treatment.
    const std::vector<std::pair<double, int16_t>> casos = {
        {0.5, 0},          {1.5, 2},         {-0.5, 0},        {-1.5, -2},       {0.49999999, 0},
        {0.50000001, 1},   {-7.2, -7},       {-7.7, -8},       {32766.5, 32766}, {32767.4, 32767},
        {40000, 32767},    {-32767.5, -32768}, {-40000, -32768}, {inf, 32767},     {-inf, -32768},
        {std::nan(""), 0},
    };
    for (const auto& [valor, esperado] : casos) {
        SCOPED_TRACE(valor);
        EXPECT_EQ(Redondear(valor), esperado);
    }
}

// ---------------------------------------------------------------------------
// Configuracion

const Ajustes kPorOmision{true, true, 100};

// A file that cannot be opened gives the same empty array as an empty file. Where that difference
// matters a test must compare with bytes that are not empty, or look at the file in another way.
QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Makes the missing parent folders, then replaces what the file held. The result of mkpath is not
// looked at, since a folder that could not be made shows up as a failed open. The file is closed
// on return, so the caller can read it straight away.
bool Guardar(const QString& ruta, const QByteArray& contenido) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenido) == contenido.size();
}

// True when this process can write into a folder whose permissions forbid it
// (run as root): permission cases cannot be tested then.
bool PermisosNoCuentan(const QString& carpeta) {
    // Permission bits say nothing about a process that may ignore them, so the answer comes from
    // really creating a file. The probe is removed again, which matters because a later check
    // lists the folder and expects one entry.
    QFile prueba(QDir(carpeta).filePath(QStringLiteral(".prueba")));
    const bool abierto = prueba.open(QIODevice::WriteOnly);
    if (abierto)
        prueba.remove();
    return abierto;
}

// Every test gets its own settings root (standing for $XDG_CONFIG_HOME) and its
// own program folder.
class ConfiguracionTest : public ::testing::Test {
protected:
    // The QSettings path belongs to the whole process and outlives a test, so each test sets it
    // anew to its own temporary folder. It must be set before a Configuracion is asked for its
    // file, or the test would look into the folder of an earlier one.
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, raiz_.path());
        ASSERT_TRUE(QDir(raiz_.path()).mkpath(QStringLiteral("juego/bin")));
        // The last part of this path is "bin", which is why the settings files of the tests have
        // names beginning with "bin-".
        programa_ = raiz_.filePath(QStringLiteral("juego/bin"));
    }
    void TearDown() override {
        // Leave nothing read-only behind for QTemporaryDir to trip over.
        const QString carpeta = raiz_.filePath(QStringLiteral("Dorvane"));
        // The folder comes first: without the right to search it, the file inside cannot be
        // reached to change its mode. This also serves the tests that skip or fail halfway, since
        // they return before their own lines that give the permissions back. Where the folder or
        // file does not exist the calls just fail, and their results are ignored.
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(Configuracion(programa_).Archivo(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // gtest makes a new fixture object for each test, so this folder is new each time. Its
    // destructor deletes the whole tree, and it runs after TearDown has made things writable
    // again.
    QTemporaryDir raiz_;
    QString programa_;
};

// With no file in place Leer must answer from the defaults alone. The rest of the test pins how
// the file name is derived from the program folder.
TEST_F(ConfiguracionTest, FirstRunReadsTheDefaultsFromOneFilePerInstallation) {
    const Configuracion conf(programa_);
    EXPECT_EQ(conf.Leer(), kPorOmision);

    const QFileInfo archivo(conf.Archivo());
    EXPECT_FALSE(archivo.exists()) << "reading must not create the file";
    EXPECT_EQ(archivo.absolutePath(), QDir(raiz_.filePath(QStringLiteral("Dorvane"))).absolutePath());
    // The folder's own name keeps the file recognisable, and the eight hexadecimal digits after it
    // tell apart folders that share a name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^bin-[0-9a-f]{8}\\.ini$")).match(archivo.fileName()).hasMatch())
        << archivo.fileName().toStdString();

    // The same folder however it is spelled, or through a link, is the same
    // installation; another folder of the same name is another one.
    ASSERT_TRUE(QFile::link(programa_, raiz_.filePath(QStringLiteral("enlace"))));
    // A trailing slash, a detour up and down again, and a symbolic link all lead to the one real
    // folder. If the name were made from the text of the path as given, these three would get
    // files of their own and the player would seem to lose the settings.
    for (const QString& mismo : {programa_ + QStringLiteral("/"), programa_ + QStringLiteral("/../bin"),
                                 raiz_.filePath(QStringLiteral("enlace"))})
        EXPECT_EQ(Configuracion(mismo).Archivo(), conf.Archivo()) << mismo.toStdString();
    ASSERT_TRUE(QDir(raiz_.path()).mkpath(QStringLiteral("otro/bin")));
    // Both folders are called "bin", so the digits in the file name have to make the difference.
    EXPECT_NE(Configuracion(raiz_.filePath(QStringLiteral("otro/bin"))).Archivo(), conf.Archivo());

    // Odd folder names still give a plain file name.
    ASSERT_TRUE(QDir(raiz_.path()).mkpath(QStringLiteral("Mis juegos/.ñandú ¡2!")));
    // The folder name starts with a dot and holds accented letters, a blank and punctuation. The
    // pattern accepts only ASCII letters, digits, underscore, dot and hyphen, and its first
    // character may be neither dot nor hyphen, so the settings file is not a hidden one.
    const QString raro = QFileInfo(Configuracion(raiz_.filePath(QStringLiteral("Mis juegos/.ñandú ¡2!"))).Archivo()).fileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*-[0-9a-f]{8}\\.ini$")).match(raro).hasMatch())
        << raro.toStdString();
}

// QSettings, when built for an organisation and an application, falls back to a file of the whole
// organisation for keys it does not find. This test makes sure that no such fallback reaches an
// installation that has no file yet.
TEST_F(ConfiguracionTest, InstallationsDoNotShareSettings) {
    ASSERT_TRUE(QDir(raiz_.path()).mkpath(QStringLiteral("otro/bin")));
    const Configuracion otra(raiz_.filePath(QStringLiteral("otro/bin")));
    ASSERT_TRUE(otra.Escribir({false, false, 7}));
    // A Dorvane-wide file must not stand in for the installation's own.
    ASSERT_TRUE(Guardar(raiz_.filePath(QStringLiteral("Dorvane.ini")), "[Config]\nSonido=0\nNivel=X\nVelocidad=3\n"));

    // The three sources have different speeds, so a wrong result tells where it came from: 7 is
    // the other installation, 3 is the shared file and 100 is the default.
    EXPECT_EQ(Configuracion(programa_).Leer(), kPorOmision);
    EXPECT_EQ(otra.Leer(), (Ajustes{false, false, 7}));
}

// The text is raw bytes, so a row controls its line ends exactly. The expected Ajustes are given
// by position: sound, beginner, speed, fitted board, Expert, guides, move list and standard rule.
// Members left off at the end take the defaults of the type.
struct CasoLectura {
    const char* nombre;
    QByteArray ini;
    Ajustes esperado;
};

// A missing key keeps its default, but a key that is there and empty is read as a value: an empty
// Sonido is the number 0 and turns the sound off. Sound is on for any number other than 0 before
// rounding, which is why -0.5 counts as on although it would round to 0. The level must match
// Principiante or Experto letter for letter, and other text means neither of them.
TEST_F(ConfiguracionTest, ReadsEachKeyAsTheGameDoes) {
    const std::vector<CasoLectura> casos = {
        {"all three", "[Config]\nSonido=0\nNivel=Avanzado\nVelocidad=50\n", {false, false, 50}},
        {"the defaults as text", "[Config]\nSonido=-1\nNivel=Principiante\nVelocidad=100\n", kPorOmision},
        {"missing keys keep their defaults", "[Config]\nVelocidad=5\n", {true, true, 5}},
        {"another section only", "[Otra]\nSonido=0\nNivel=Avanzado\nVelocidad=5\n", kPorOmision},
        {"level in small letters", "[Config]\nNivel=principiante\n", {true, false, 100}},
        {"level with a trailing blank", "[Config]\nNivel=\"Principiante \"\n", {true, false, 100}},
        {"empty level", "[Config]\nNivel=\n", {true, false, 100}},
        {"the Expert", "[Config]\nNivel=Experto\n", {true, false, 100, true, true}},
        {"the Expert in small letters", "[Config]\nNivel=experto\n", {true, false, 100}},
        {"sound 1", "[Config]\nSonido=1\n", kPorOmision},
        {"sound -0.5", "[Config]\nSonido=-0.5\n", kPorOmision},
        {"sound 0.0 with blanks", "[Config]\nSonido=\" 0.0 \"\n", {false, true, 100}},
        {"sound not a number", "[Config]\nSonido=yes\n", {false, true, 100}},
        {"empty sound", "[Config]\nSonido=\n", {false, true, 100}},
        {"speed 12.5", "[Config]\nVelocidad=12.5\n", {true, true, 12}},
        {"speed 13.5", "[Config]\nVelocidad=13.5\n", {true, true, 14}},
        {"speed with a leading blank", "[Config]\nVelocidad=\" 7\"\n", {true, true, 7}},
        {"speed not a number", "[Config]\nVelocidad=fast\n", {true, true, 0}},
        {"speed with a comma", "[Config]\nVelocidad=12,5\n", {true, true, 12}},
        {"speed too large", "[Config]\nVelocidad=99999\n", {true, true, 32767}},
        {"speed too small", "[Config]\nVelocidad=-99999\n", {true, true, -32768}},
        {"speed negative", "[Config]\nVelocidad=-3x\n", {true, true, -3}},
        {"Windows line ends", "[Config]\r\nSonido=0\r\nVelocidad=9\r\n", {false, true, 9}},
        {"board not fitted", "[Config]\nAjustar=0\n", {true, true, 100, false}},
        {"board fitted", "[Config]\nAjustar=-1\n", kPorOmision},
        {"fit not a number", "[Config]\nAjustar=no\n", {true, true, 100, false}},
        {"guides off", "[Config]\nGuias=0\n", {true, true, 100, true, false, false}},
        {"guides on", "[Config]\nGuias=-1\n", kPorOmision},
        // The move list and the standard move rule: off unless the file turns them on.
        {"move list on", "[Config]\nJugadas=-1\n", {true, true, 100, true, false, true, true, false}},
        {"standard rule on", "[Config]\nEstandar=-1\nTutor=0\n", {true, true, 100, true, false, true, false, true}},
        {"both off", "[Config]\nJugadas=0\nEstandar=0\nTutor=0\n", kPorOmision},
        // A line that only ends like a header is no header: the keys after it stay where they are.
        {"a malformed line ending [Config]", "[Config]\nSonido=0\njunk [Config]\nNivel=Avanzado\nVelocidad=9\n",
         {false, false, 9}},
        {"a malformed line ending [Other]", "[Config]\nSonido=0\njunk [Other]\nVelocidad=9\n", {false, true, 9}},
        {"a value ending [Config] in another section", "[Other]\nx=a [Config]\nSonido=0\n", kPorOmision},
    };
    // Gives the folders caso1/bin, caso2/bin and so on, which share the last name and so depend on
    // the digits in the file name to stay apart.
    int n = 0;
    for (const CasoLectura& c : casos) {
        SCOPED_TRACE(c.nombre);
        // One installation per case, so that no case sees another's file.
        const QString programa = raiz_.filePath(QStringLiteral("caso%1/bin").arg(++n));
        ASSERT_TRUE(QDir().mkpath(programa));
        // Built before its file exists. The values expected below come from the file, so Leer has
        // to look at the disk when it is called and not when the object is made.
        const Configuracion conf(programa);
        ASSERT_TRUE(Guardar(conf.Archivo(), c.ini));
        EXPECT_EQ(conf.Leer(), c.esperado);
    }
}

struct CasoEscritura {
    Ajustes ajustes;
    const char* archivo;
};

// Truth values are stored as -1 and 0, the level as a word and the speed as a decimal number. The
// speeds -32768 and 32767 are the two ends of the 16-bit range. Settings equal to their defaults
// are written too, so the first row already gives the complete file.
TEST_F(ConfiguracionTest, WritesTheKeysAsText) {
    const std::vector<CasoEscritura> casos = {
        {kPorOmision, "[Config]\nSonido=-1\nNivel=Principiante\nVelocidad=100\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"},
        {{false, false, 0}, "[Config]\nSonido=0\nNivel=Avanzado\nVelocidad=0\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"},
        {{true, false, -32768}, "[Config]\nSonido=-1\nNivel=Avanzado\nVelocidad=-32768\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"},
        {{false, true, 32767, false}, "[Config]\nSonido=0\nNivel=Principiante\nVelocidad=32767\nAjustar=0\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"},
        {{true, false, 100, true, true}, "[Config]\nSonido=-1\nNivel=Experto\nVelocidad=100\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"},
        {{true, true, 100, true, false, false}, "[Config]\nSonido=-1\nNivel=Principiante\nVelocidad=100\nAjustar=-1\nGuias=0\nJugadas=0\nEstandar=0\nTutor=0\n"},
        {{true, true, 100, true, false, true, true, true},
         "[Config]\nSonido=-1\nNivel=Principiante\nVelocidad=100\nAjustar=-1\nGuias=-1\nJugadas=-1\nEstandar=-1\nTutor=0\n"},
    };
    // One object serves all rows, so from the second row on Escribir edits the file left by the
    // row before. The order of the keys stays the same because an existing line is changed where
    // it stands.
    const Configuracion conf(programa_);
    for (const CasoEscritura& c : casos) {
        SCOPED_TRACE(c.archivo);
        ASSERT_TRUE(conf.Escribir(c.ajustes));  // the first one creates the folder
        EXPECT_EQ(Contenido(conf.Archivo()), QByteArray(c.archivo));
        // Reading back closes the circle: the bytes above are not only as expected, they also mean
        // the same settings to Leer.
        EXPECT_EQ(conf.Leer(), c.ajustes);
    }
    EXPECT_TRUE(QDir(programa_).isEmpty()) << "nothing may be written beside the program";
}

// Sonido is changed in its own place and Otra stays untouched behind it. The keys that were
// missing are added at the end of [Config], before the blank line, so that they do not land in
// [Ventana], where Leer would not see them.
TEST_F(ConfiguracionTest, KeepsOtherEntriesOfTheFile) {
    const Configuracion conf(programa_);
    ASSERT_TRUE(Guardar(conf.Archivo(), "[Config]\nSonido=0\nOtra=1\n\n[Ventana]\nAncho=800\n"));
    ASSERT_TRUE(conf.Escribir({true, false, 42}));
    EXPECT_EQ(Contenido(conf.Archivo()),
              QByteArray("[Config]\nSonido=-1\nOtra=1\nNivel=Avanzado\nVelocidad=42\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n\n[Ventana]\nAncho=800\n"));
}

// Files the player (or someone else) left in the settings file's place. Each
// row builds what stands there, says what Leer gives and whether Escribir
// saves, and checks afterwards that nothing was lost and nothing but a regular
// file was replaced.
struct CasoArchivo {
    // The steps run in the order of the fields: preparar puts something at the path, Leer must
    // give leido, Escribir(kNuevos) must return guardado, and comprobar then looks at what the
    // save left behind.
    const char* nombre;
    std::function<void(const QString& archivo)> preparar;
    Ajustes leido;
    bool guardado;
    std::function<void(const Configuracion&)> comprobar;
};

// Builds the expected backup name on its own, so that it can be held against the one Configuracion
// reports.
QString Respaldo(const QString& archivo) { return archivo + QStringLiteral(".bak"); }

// Differs from the defaults in sound, level and speed, so reading it back cannot be mistaken for a
// fallback to the defaults.
const Ajustes kNuevos{false, false, 33};

TEST_F(ConfiguracionTest, UntrustedFilesLoseNothingAndOnlyRegularFilesAreReplaced) {
    // The header on the last line lacks its bracket. The keys before it must still count, and the
    // broken line itself must survive the save.
    const QByteArray roto = "[Config]\nNivel=Avanzado\nSonido=0\nVelocidad=37\n[Other\n";
    // A file edited by hand, with Windows line ends, comments, blanks around names and values, and
    // bytes that are not valid UTF-8. The section whose name has a stray byte in it is not Config,
    // so its Sonido=0 must not turn the sound off.
    const QByteArray ajeno =
        "; written by hand\r\n[Ventana]\r\n  Ancho = 800 ;px\r\n\r\n[Config]\r\nVelocidad= 12.5 \r\nOtra=\"a,b\"\r\n"
        "\r\n[C\xff" "onfig]\r\nSonido=0\r\n[Caf\xc3\xa9]\r\nclave=\xff\xfe\r\n";
    const QByteArray binario(300, '\0');
    // The text begins with valid keys that would give no sound and the advanced level. As the row
    // expects the defaults, it shows that a file over the limit is not read even in part.
    QByteArray enorme = "[Config]\nSonido=0\nNivel=Avanzado\n";
    enorme += QByteArray(kTamanoMaximoAjustes, ';') + "\n";
    const QString otroArchivo = raiz_.filePath(QStringLiteral("elsewhere/real.ini"));

    // The inner function keeps its own copy of the bytes, since it runs later in the loop, when a
    // temporary passed here is long gone. It returns nothing, as the ASSERT macros can only be
    // used in functions returning void.
    const auto guardar = [](const QByteArray& bytes) {
        return [bytes](const QString& a) { ASSERT_TRUE(Guardar(a, bytes)); };
    };
    // The folder is made first because creating a link does not create its parents. The target
    // need not exist, which the row with the dead link relies on.
    const auto enlazar = [](const QString& destino) {
        return [destino](const QString& a) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(a).path()));
            ASSERT_TRUE(QFile::link(destino, a));
        };
    };
    // For files that cannot be edited as text. It runs after the save, so the old bytes must be in
    // the backup, whole, while the settings file already holds the new values. The message for the
    // player must end with the path of the backup.
    const auto respaldado = [](const QByteArray& antes) {
        return [antes](const Configuracion& c) {
            EXPECT_EQ(c.Respaldo(), Respaldo(c.Archivo()));
            EXPECT_EQ(Contenido(Respaldo(c.Archivo())), antes) << "the unusable file is kept whole";
            EXPECT_EQ(c.Leer(), kNuevos);
            EXPECT_TRUE(c.MensajeRespaldo().endsWith(c.Respaldo())) << c.MensajeRespaldo().toStdString();
        };
    };
    // For things that must not be replaced. A link has to be still a link, and a pipe has to be
    // still something other than a regular file. No backup may appear either, since nothing was
    // moved away.
    const auto intacto = [](const char* tipo) {
        return [tipo](const Configuracion& c) {
            const QFileInfo f(c.Archivo());
            EXPECT_TRUE(f.isSymLink() || !f.isFile()) << tipo << " replaced";
            EXPECT_FALSE(QFileInfo::exists(Respaldo(c.Archivo())));
        };
    };

    // Text files are edited in place, even damaged ones, and regular files that are not usable
    // text are backed up and written anew. A link to a regular file is followed. Pipes, and links
    // to anything else, read as the defaults and make Escribir return false. The functions hold
    // references to the locals above, which outlive the loop.
    const std::vector<CasoArchivo> casos = {
        {"a broken section header after Config", guardar(roto), {false, false, 37}, true,
         [&](const Configuracion& c) {
             // Only the speed changes, from 37 to 33, as sound and level already have the new
             // values. The added keys stop before "[Other", so even a broken header ends the
             // section for the writer.
             EXPECT_EQ(Contenido(c.Archivo()),
                       QByteArray("[Config]\nNivel=Avanzado\nSonido=0\nVelocidad=33\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n[Other\n"));
         }},
        {"foreign sections, keys, comments and bytes",
         [&](const QString& a) {
             // The first call makes the function that writes the bytes and the second runs it on
             // this path. The mode can only be set once the file is there.
             guardar(ajeno)(a);
             ASSERT_TRUE(QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner));
         },
         {true, true, 12}, true,
         [&](const Configuracion& c) {
             // A save puts a new file in the place of the old one by renaming it, so the old
             // permissions do not carry over by themselves.
             EXPECT_FALSE(QFile::permissions(c.Archivo()) & (QFile::ReadGroup | QFile::ReadOther))
                 << "a file the player closed to others stays closed";
             // The speed loses the blanks around it because its line is written anew, while the
             // unrelated lines keep theirs. Added lines end in "\r\n" like the rest of the file.
             // Sonido is added to the real [Config], and the Sonido of the section with the stray
             // byte stays as it was.
             EXPECT_EQ(Contenido(c.Archivo()),
                       QByteArray("; written by hand\r\n[Ventana]\r\n  Ancho = 800 ;px\r\n\r\n[Config]\r\n"
                                  "Velocidad=33\r\nOtra=\"a,b\"\r\nSonido=0\r\nNivel=Avanzado\r\nAjustar=-1\r\nGuias=-1\r\nJugadas=0\r\nEstandar=0\r\nTutor=0\r\n\r\n[C\xff"
                                  "onfig]\r\nSonido=0\r\n[Caf\xc3\xa9]\r\nclave=\xff\xfe\r\n"));
             EXPECT_TRUE(c.Respaldo().isEmpty()) << "a text file is edited in place";
         }},
        {"a malformed line ending [Config]", guardar("[Config]\nSonido=0\njunk [Config]\nNivel=Principiante\n"),
         {false, true, 100}, true,
         [&](const Configuracion& c) {
             // The junk line does not start a second [Config], so the Nivel below it is changed
             // where it stands and no second Nivel appears.
             EXPECT_EQ(Contenido(c.Archivo()),
                       QByteArray("[Config]\nSonido=0\njunk [Config]\nNivel=Avanzado\nVelocidad=33\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"));
         }},
        {"a last line without its end", guardar("[Config]\nSonido=0"), {false, true, 100}, true,
         [&](const Configuracion& c) {
             // The unfinished last line must get its line end before anything is added. Otherwise
             // the first new key would run into it as "Sonido=0Nivel=Avanzado" and both would be
             // lost.
             EXPECT_EQ(Contenido(c.Archivo()), QByteArray("[Config]\nSonido=0\nNivel=Avanzado\nVelocidad=33\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"));
         }},
        {"NUL bytes", guardar(binario), kPorOmision, true, respaldado(binario)},
        {"larger than settings can be", guardar(enorme), kPorOmision, true, respaldado(enorme)},
        {"a link to a regular file",
         [&](const QString& a) {
             ASSERT_TRUE(Guardar(otroArchivo, "[Config]\nVelocidad=7\n"));
             enlazar(otroArchivo)(a);
         },
         {true, true, 7}, true,
         [&](const Configuracion& c) {
             EXPECT_TRUE(QFileInfo(c.Archivo()).isSymLink()) << "the link stays a link";
             // The new values arrive in the file the link points to. Renaming a new file onto the
             // link's own path would have replaced the link and left this file with its old speed
             // of 7.
             EXPECT_EQ(Contenido(otroArchivo), QByteArray("[Config]\nVelocidad=33\nSonido=0\nNivel=Avanzado\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"));
         }},
        {"a link to a device", enlazar(QStringLiteral("/dev/null")), kPorOmision, false,
         [&](const Configuracion& c) {
             intacto("link")(c);
             EXPECT_EQ(QFileInfo(QStringLiteral("/dev/null")).size(), 0);
             EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile()) << "the device is still a device";
         }},
        {"a pipe",
         [](const QString& a) {
             ASSERT_TRUE(QDir().mkpath(QFileInfo(a).path()));
             // Opening a pipe for reading normally waits until someone opens it for writing.
             // Nobody does here, so the type has to be known before a blocking open, or this row
             // would hang.
             ASSERT_EQ(::mkfifo(QFile::encodeName(a).constData(), 0600), 0);
         },
         kPorOmision, false, intacto("pipe")},
        {"a link to a pipe",
         [&](const QString& a) {
             // The path is a link and the pipe is its target, so a look at the link alone is not
             // enough to know what would be opened.
             const QString tubo = raiz_.filePath(QStringLiteral("tubo"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
             enlazar(tubo)(a);
         },
         kPorOmision, false, intacto("link")},
        {"a link that leads nowhere", enlazar(raiz_.filePath(QStringLiteral("nowhere/x.ini"))), kPorOmision, false,
         [&](const Configuracion& c) {
             intacto("link")(c);
             // A save through a dead link must not create the target nor its folder.
             EXPECT_FALSE(QFileInfo::exists(raiz_.filePath(QStringLiteral("nowhere"))));
         }},
        {"a link to a folder", enlazar(QDir::tempPath()), kPorOmision, false, intacto("link")},
    };
    int n = 0;
    for (const CasoArchivo& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString programa = raiz_.filePath(QStringLiteral("archivo%1/bin").arg(++n));
        ASSERT_TRUE(QDir().mkpath(programa));
        const Configuracion conf(programa);
        caso.preparar(conf.Archivo());
        // A failed ASSERT inside preparar only leaves that function. Without this check the row
        // would go on with a file that was never set up.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(conf.Leer(), caso.leido);
        EXPECT_EQ(conf.Escribir(kNuevos), caso.guardado);
        if (!caso.guardado) {
            EXPECT_EQ(conf.Leer(), kPorOmision);
        }
        caso.comprobar(conf);
        // Nothing beside it but the file and its backup: no temporary file left.
        const QString propio = QFileInfo(conf.Archivo()).fileName();
        // The installations of the earlier rows keep their files in the same folder, so the list
        // is narrowed to names that begin with this one's. The System filter is needed because
        // pipes and dead links are left out of a listing without it.
        QStringList restos = QDir(QFileInfo(conf.Archivo()).path())
                                 .entryList({propio + QStringLiteral("*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
        restos.removeAll(propio);
        restos.removeAll(propio + QStringLiteral(".bak"));
        EXPECT_TRUE(restos.isEmpty()) << restos.join(u' ').toStdString();
    }
}

// A settings file may be as large as kTamanoMaximoAjustes and no larger: one
// of exactly that size is read, one byte more is not.
TEST_F(ConfiguracionTest, TheLargestSettingsFileIsReadOneByteMoreIsNot) {
    // These lines take 35 bytes. The last one opens a comment, so the filler that follows changes
    // the size of the file and none of its settings.
    const QByteArray cabeza = "[Config]\nSonido=0\nNivel=Avanzado\n; ";
    // A file that the new keys would make too large is kept whole as a
    // backup, as one already too large is: else it would be written and never
    // read again.
    const struct {
        // The save adds the six missing keys, 62 bytes with their line ends. A file 100 bytes
        // below the limit can take them and is edited in place. One exactly at the limit can still
        // be read, but would pass it by 62 bytes, so it goes to the backup like the one already
        // too large.
        qint64 tamano;
        Ajustes leido;
        bool respaldado;
    } casos[] = {
        {kTamanoMaximoAjustes - 100, {false, false, 100}, false},
        {kTamanoMaximoAjustes, {false, false, 100}, true},
        {kTamanoMaximoAjustes + 1, kPorOmision, true},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tamano);
        const QString programa = raiz_.filePath(QStringLiteral("tamano%1/bin").arg(++n));
        ASSERT_TRUE(QDir().mkpath(programa));
        const Configuracion conf(programa);
        // One byte is left for the final line end: 35 bytes of text, tamano - 36 of filler and 1
        // more give exactly tamano.
        const QByteArray bytes = cabeza + QByteArray(c.tamano - cabeza.size() - 1, 'x') + '\n';
        ASSERT_EQ(bytes.size(), c.tamano);
        ASSERT_TRUE(Guardar(conf.Archivo(), bytes));
        EXPECT_EQ(conf.Leer(), c.leido);
        // LeerSeccion has to keep to the same limit as Leer. For the file that is one byte too
        // long the key is absent, and its value is a null string.
        EXPECT_EQ(LeerSeccion(conf.Archivo(), u"Config").value(QStringLiteral("Sonido")),
                  c.tamano > kTamanoMaximoAjustes ? QString() : QStringLiteral("0"));
        ASSERT_TRUE(conf.Escribir(kNuevos));
        EXPECT_EQ(QFileInfo::exists(Respaldo(conf.Archivo())), c.respaldado);
        if (c.respaldado) {
            EXPECT_EQ(Contenido(Respaldo(conf.Archivo())), bytes);
            EXPECT_EQ(conf.Respaldo(), Respaldo(conf.Archivo()));
        } else {
            // The long run of filler is looked for as a whole, so a save that cut it short would
            // be noticed.
            EXPECT_TRUE(Contenido(conf.Archivo()).contains(QByteArray(c.tamano - cabeza.size() - 1, 'x')))
                << "the file is edited in place, its other lines kept";
        }
        EXPECT_EQ(conf.Leer(), kNuevos);
    }
}

// Another store keeps its own section in the same file: each side's writes
// leave the other's keys as they are, and new keys are added in order.
TEST_F(ConfiguracionTest, AnotherSectionSharesTheFile) {
    // The four writes alternate between the two sections, so each side edits a file that the other
    // has just changed. The second write to Estadisticas changes B from 2 to 3, adds C and does
    // not mention A, which must stay.
    const Configuracion conf(programa_);
    ASSERT_TRUE(conf.Escribir({false, true, 60}));
    ASSERT_TRUE(EscribirSeccion(conf.Archivo(), u"Estadisticas", {{QStringLiteral("A"), QStringLiteral("1")},
                                                                   {QStringLiteral("B"), QStringLiteral("2")}}));
    ASSERT_TRUE(conf.Escribir({true, false, 61}));
    ASSERT_TRUE(EscribirSeccion(conf.Archivo(), u"Estadisticas", {{QStringLiteral("B"), QStringLiteral("3")},
                                                                   {QStringLiteral("C"), QStringLiteral("4")}}));
    EXPECT_EQ(Contenido(conf.Archivo()),
              QByteArray("[Config]\nSonido=-1\nNivel=Avanzado\nVelocidad=61\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n\n[Estadisticas]\nA=1\nB=3\nC=4\n"));
    EXPECT_EQ(conf.Leer(), (Ajustes{true, false, 61}));
    const QHash<QString, QString> otra = LeerSeccion(conf.Archivo(), u"Estadisticas");
    EXPECT_EQ(otra.value(QStringLiteral("B")), QStringLiteral("3"));
    EXPECT_EQ(otra.size(), 3);
    // A section that is not in the file gives an empty table rather than an error.
    EXPECT_TRUE(LeerSeccion(conf.Archivo(), u"Nada").isEmpty());
}

// Two copies of the game from one folder: each writes back only what it
// changed, into the file as the other left it, so both changes stay.
TEST_F(ConfiguracionTest, TwoCopiesKeepBothChanges) {
    const Configuracion primera(programa_);
    // The file starts with its keys complete, so the comparisons below show only changed values
    // and no added lines.
    ASSERT_TRUE(Guardar(primera.Archivo(), "[Config]\nSonido=0\nNivel=Principiante\nVelocidad=40\nAjustar=-1\nGuias=-1\nJugadas=0\nEstandar=0\nTutor=0\n"));
    const Configuracion segunda(programa_);
    Ajustes a = primera.Leer();
    Ajustes b = segunda.Leer();
    a.guias = false;         // the first turns the guides off and exits
    ASSERT_TRUE(primera.Escribir(a));
    b.principiante = false;  // the second changes the level and exits
    // Here b still says the guides are on, as they were when it was read. The file must keep
    // Guias=0 all the same, so Escribir has to compare with what this copy last read and write
    // only the level.
    ASSERT_TRUE(segunda.Escribir(b));
    EXPECT_EQ(Contenido(primera.Archivo()),
              QByteArray("[Config]\nSonido=0\nNivel=Avanzado\nVelocidad=40\nAjustar=-1\nGuias=0\nJugadas=0\nEstandar=0\nTutor=0\n"));
    // A copy that changed nothing leaves the file as the others left it.
    const Configuracion tercera(programa_);
    const Ajustes c = tercera.Leer();
    a.velocidad = 7;
    // The first copy still holds the beginner level from its own reading, while the file says
    // Avanzado by now. Its level has not changed since its last write, so only the speed goes out
    // and the level of the second copy stays.
    ASSERT_TRUE(primera.Escribir(a));
    const QByteArray despues = Contenido(primera.Archivo());
    EXPECT_EQ(despues, QByteArray("[Config]\nSonido=0\nNivel=Avanzado\nVelocidad=7\nAjustar=-1\nGuias=0\nJugadas=0\nEstandar=0\nTutor=0\n"));
    // This copy read a speed of 40 and changed nothing. The file must stay at 7, byte for byte,
    // instead of going back to 40.
    ASSERT_TRUE(tercera.Escribir(c));
    EXPECT_EQ(Contenido(primera.Archivo()), despues);
}

// A run killed between writing its temporary file and renaming it leaves the
// temporary file behind; the next write removes it, and nothing else.
TEST_F(ConfiguracionTest, TheNextWriteRemovesWhatAnInterruptedOneLeft) {
    const Configuracion conf(programa_);
    ASSERT_TRUE(conf.Escribir(kPorOmision));
    const QString archivo = conf.Archivo();
    // What goes has a dot and exactly six letters or digits after the settings file's name.
    const QStringList restos = {QStringLiteral(".Ab3xY9"), QStringLiteral(".000000"), QStringLiteral(".zzzzzz")};
    // These miss that pattern by one thing each: too short, too long, or a hyphen among the six.
    // The exception is ".bak100", which does have six letters and digits and must be kept because
    // it is named like a backup.
    const QStringList ajenos = {QStringLiteral(".bak"), QStringLiteral(".bak2"), QStringLiteral(".bak100"),
                                QStringLiteral(".notes"), QStringLiteral(".Ab3xY9Z"), QStringLiteral(".Ab-xY9")};
    for (const QString& s : restos + ajenos)
        ASSERT_TRUE(Guardar(archivo + s, "[Config]\nVelocidad=1\n"));
    const QString carpeta = QFileInfo(archivo).path();
    // This name fits the pattern of a leftover, but it is a folder, so it has to stay.
    ASSERT_TRUE(QDir(carpeta).mkdir(QFileInfo(archivo).fileName() + QStringLiteral(".dir001")));

    ASSERT_TRUE(conf.Escribir({false, true, 100}));
    for (const QString& s : restos)
        EXPECT_FALSE(QFileInfo::exists(archivo + s)) << s.toStdString();
    for (const QString& s : ajenos)
        EXPECT_TRUE(QFileInfo::exists(archivo + s)) << s.toStdString() << " is not ours to remove";
    EXPECT_TRUE(QFileInfo(archivo + QStringLiteral(".dir001")).isDir());
    EXPECT_FALSE(QFileInfo::exists(archivo + QStringLiteral(".lock")));
    EXPECT_EQ(conf.Leer(), (Ajustes{false, true, 100}));
}

// The home folder is never the root nor the working folder, whatever the
// environment says. Each case runs in a fresh copy of this program, since Qt
// reads the environment once per process.
TEST(CarpetaAjustesTest, AlwaysAnAbsoluteFolderOfTheUser) {
    // In this style the child process starts the program again and runs this test up to the
    // statement under test. The default style only forks, and the child would then inherit what Qt
    // has already read from the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The user database is the fallback when HOME is no use, so the expected folder has to come
    // from the same place and not from the environment of the test run.
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    // Takes off a trailing slash, if the entry has one, so that adding "/.config" gives the same
    // text as the function under test.
    const QString casa = QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
    struct Caso {
        // A null pointer removes the variable, while an empty string sets it to nothing. Both must
        // lead to the same folder.
        const char* home;  // nullptr: unset
        const char* xdg;
        QString esperado;
    };
    // An absolute XDG_CONFIG_HOME wins, even without HOME, and loses its trailing slash. A
    // relative or empty one is ignored, and then an absolute HOME is used. If HOME is missing,
    // empty or relative too, the folder of the user database is taken.
    const std::vector<Caso> casos = {
        {"/home/ana", nullptr, QStringLiteral("/home/ana/.config")},
        {"/home/ana", "/srv/conf", QStringLiteral("/srv/conf")},
        {"/home/ana", "relative/conf", QStringLiteral("/home/ana/.config")},
        {nullptr, nullptr, casa + QStringLiteral("/.config")},
        {"", "", casa + QStringLiteral("/.config")},
        {"relative", nullptr, casa + QStringLiteral("/.config")},
        {nullptr, "/srv/conf/", QStringLiteral("/srv/conf")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + (c.xdg ? c.xdg : "(unset)"));
        // The block runs in the child, so the changed environment does not reach the later tests.
        // The child reports through its exit code: 0 only if the folder is right and a
        // Configuracion puts its file below it. std::_Exit leaves at once, without running
        // destructors or exit handlers.
        EXPECT_EXIT(
            {
                if (c.home) ::setenv("HOME", c.home, 1); else ::unsetenv("HOME");
                if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1); else ::unsetenv("XDG_CONFIG_HOME");
                const QString carpeta = CarpetaAjustes();
                std::fprintf(stderr, "folder=%s\n", qPrintable(carpeta));
                std::_Exit(carpeta == c.esperado && QFileInfo(Configuracion(QStringLiteral("/opt/x")).Archivo())
                                                             .path()
                                                             .startsWith(c.esperado)
                               ? 0
                               : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The test treats only two of these in a special way: Carpeta makes a folder where the file should
// be, and Ilegible takes all permissions from the file. The others just write their bytes.
enum class Malo { Texto, Binario, SeccionRota, Carpeta, Ilegible };

struct CasoMalo {
    const char* nombre;
    Malo tipo;
    QByteArray contenido;
    bool seReemplaza;  // Escribir then stores the new settings over it
};

// gtest finds this through the namespace of the argument, so it has to stay beside the type.
// Without it a failure would show the raw bytes of the row.
void PrintTo(const CasoMalo& c, std::ostream* os) { *os << c.nombre; }

class ArchivoMaloTest : public ConfiguracionTest, public ::testing::WithParamInterface<CasoMalo> {};

TEST_P(ArchivoMaloTest, ReadsAsTheDefaults) {
    const CasoMalo& c = GetParam();
    const Configuracion conf(programa_);
    const QString archivo = conf.Archivo();
    if (c.tipo == Malo::Carpeta) {
        // mkpath makes the settings file's own path a folder, together with its parents.
        ASSERT_TRUE(QDir().mkpath(archivo));
    } else {
        ASSERT_TRUE(Guardar(archivo, c.contenido));
    }
    if (c.tipo == Malo::Ilegible) {
        // An empty set of permissions takes away reading and writing even from the owner.
        ASSERT_TRUE(QFile::setPermissions(archivo, QFileDevice::Permissions()));
        // Only a real attempt to open the file shows whether the permissions count for this
        // process. If they do not, they are given back before the test is skipped.
        QFile prueba(archivo);
        if (prueba.open(QIODevice::ReadOnly)) {
            QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
            GTEST_SKIP() << "running with rights that read any file (root): an unreadable file cannot be made";
        }
    }

    EXPECT_EQ(conf.Leer(), kPorOmision);

    const Ajustes nuevos{false, false, 33};
    EXPECT_EQ(conf.Escribir(nuevos), c.seReemplaza);
    // This must come before the checks: Contenido gives an empty array for a file it may not open,
    // and the comparison with the old bytes would fail.
    if (c.tipo == Malo::Ilegible)
        QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
    if (c.seReemplaza) {
        EXPECT_EQ(conf.Leer(), nuevos);
    } else if (c.tipo == Malo::Carpeta) {
        EXPECT_TRUE(QFileInfo(archivo).isDir());
    } else {
        EXPECT_EQ(Contenido(archivo), c.contenido);
    }
}

// The names become part of the test names, so they can hold only letters and digits. The binary
// row gives its length, 24, because the text has NUL bytes in it and would otherwise end at the
// first one. In the row with the broken header the keys belong to no section, so they must not be
// read although they look right.
INSTANTIATE_TEST_SUITE_P(
    Configuracion, ArchivoMaloTest,
    ::testing::Values(
        CasoMalo{"PlainText", Malo::Texto, "Sonido 0\nNivel: Avanzado\nVelocidad = = 5\n==\n[\n", true},
        CasoMalo{"BinaryGarbage", Malo::Binario,
                 QByteArray("\x00\x01\xff\xfe[Config]\x00Sonido=0\n\x80\x81", 24), true},
        CasoMalo{"BrokenSectionHeader", Malo::SeccionRota, "[Config\nSonido=0\nNivel=Avanzado\nVelocidad=5\n", true},
        CasoMalo{"FolderInTheFilesPlace", Malo::Carpeta, {}, false},
        CasoMalo{"Unreadable", Malo::Ilegible, "[Config]\nSonido=0\nNivel=Avanzado\nVelocidad=5\n", false}),
    [](const ::testing::TestParamInfo<CasoMalo>& i) { return std::string(i.param.nombre); });

// Ways the write on exit can fail after an earlier good one.
enum class Falla { CarpetaSoloLectura, ArchivoSoloLectura, LimiteDeTamano, CarpetaImposible };

void PrintTo(Falla f, std::ostream* os) { *os << static_cast<int>(f); }

class EscrituraFallidaTest : public ConfiguracionTest, public ::testing::WithParamInterface<Falla> {};

// Each case first brings about a good state, then makes one save fail and checks that the state
// before it is still there, to the byte. The player must also be told which file was not saved.
TEST_P(EscrituraFallidaTest, LeavesTheOldFileIntact) {
    const Falla falla = GetParam();
    const Ajustes nuevos{true, true, 12345};
    const Configuracion conf(programa_);
    const QString archivo = conf.Archivo();
    const QString carpeta = QFileInfo(archivo).path();

    QByteArray antes;
    if (falla == Falla::CarpetaImposible) {
        antes = "not a folder";
        // A regular file takes the place of the settings folder, so the folder cannot be made and
        // there is no older settings file to keep.
        ASSERT_TRUE(Guardar(carpeta, antes));
    } else {
        ASSERT_TRUE(conf.Escribir({false, false, 5}));
        antes = Contenido(archivo);
        ASSERT_FALSE(antes.isEmpty());
    }

    // Starts as true, so that a case which never gets to call Escribir fails at the check below.
    bool escrito = true;
    switch (falla) {
    case Falla::CarpetaSoloLectura:
        // Without the right to write in the folder no temporary file can be created there, and
        // none can be renamed. Reading still works.
        ASSERT_TRUE(QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner));
        if (PermisosNoCuentan(carpeta))
            GTEST_SKIP() << "running with rights that write anywhere (root): a read-only folder cannot be made";
        escrito = conf.Escribir(nuevos);
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        break;
    case Falla::ArchivoSoloLectura: {
        // Renaming needs rights on the folder and not on the file, so a new file could still be
        // put over this one. The test asks that a file the player made read-only is respected all
        // the same.
        ASSERT_TRUE(QFile::setPermissions(archivo, QFile::ReadOwner));
        QFile prueba(archivo);
        // Append keeps the probe from emptying the file, which opening for writing alone would do.
        if (prueba.open(QIODevice::WriteOnly | QIODevice::Append))
            GTEST_SKIP() << "running with rights that write any file (root): a read-only file cannot be made";
        escrito = conf.Escribir(nuevos);
        QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
        break;
    }
    case Falla::LimiteDeTamano: {
        // While Escribir runs no file may grow past 16 bytes, so the new file
        // cannot be written whoever runs the test, root included.
        rlimit antiguo{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antiguo), 0);
        // The copy keeps the hard limit as it is. Only the soft limit is lowered, and a process
        // may raise that again without special rights.
        rlimit limite = antiguo;
        limite.rlim_cur = 16;
        // Passing the limit sends this signal, which ends the process by default. When it is
        // ignored the write fails with an error instead, and that error is what Escribir has to
        // deal with.
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        escrito = conf.Escribir(nuevos);
        // The limit applies to the whole process, so it is lifted before any check can write to a
        // file, such as a redirected test log.
        setrlimit(RLIMIT_FSIZE, &antiguo);
        std::signal(SIGXFSZ, senal);
        break;
    }
    case Falla::CarpetaImposible:
        escrito = conf.Escribir(nuevos);
        break;
    }

    EXPECT_FALSE(escrito);
    if (falla == Falla::CarpetaImposible) {
        EXPECT_EQ(Contenido(carpeta), antes);
        EXPECT_EQ(conf.Leer(), kPorOmision);
    } else {
        EXPECT_EQ(Contenido(archivo), antes);
        // The folder must hold the settings file and nothing else, hidden entries included. A save
        // that failed halfway has to clear away its own temporary file.
        EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(archivo).fileName()})
            << "no temporary file may be left behind";
        EXPECT_EQ(conf.Leer(), (Ajustes{false, false, 5}));
    }
    const QString mensaje = conf.MensajeNoSeGuardo();
    EXPECT_TRUE(mensaje.startsWith(QString::fromUtf8(kNoSeGuardo))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.endsWith(archivo)) << mensaje.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Configuracion, EscrituraFallidaTest,
                         ::testing::Values(Falla::CarpetaSoloLectura, Falla::ArchivoSoloLectura,
                                           Falla::LimiteDeTamano, Falla::CarpetaImposible),
                         [](const ::testing::TestParamInfo<Falla>& i) {
                             // Turns the values into readable test names. They have to be
                             // different from one another and made of letters and digits only.
                             switch (i.param) {
                             case Falla::CarpetaSoloLectura: return std::string("ReadOnlyFolder");
                             case Falla::ArchivoSoloLectura: return std::string("ReadOnlyFile");
                             case Falla::LimiteDeTamano: return std::string("FileSizeLimit");
                             case Falla::CarpetaImposible: return std::string("FileWhereTheFolderMustBe");
                             }
                             return std::string();
                         });

// ---------------------------------------------------------------------------
// Sonidos

// A WAV file built field by field, to spoil one field at a time.
struct Cabecera {
    // The defaults describe a valid sound, mono with 16 bits, so that a test which changes one
    // field knows what the refusal is due to.
    quint16 formato = 1;
    quint16 canales = 1;
    quint32 frecuencia = 22050;
    quint16 bits = 16;
    // Counts sample times and not single values: a stereo file with 200 of them holds 400 values.
    int muestras = 200;
    qint64 datosDeclarados = -1;  // the data chunk's size as written; -1: the real one
    QByteArray antesDeDatos;      // chunks between "fmt " and "data"
};

// Writes the fields as they are given, even where they make no sense together. With the defaults
// the result is 44 bytes of header and 400 bytes of samples.
QByteArray Armar(const Cabecera& c) {
    QByteArray d;
    const auto u32 = [&d](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        d.append(b, 4);
    };
    const auto u16 = [&d](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        d.append(b, 2);
    };
    // The bytes of one sample time over all channels: 2 for mono with 16 bits and also for stereo
    // with 8. With 12 bits the division drops the rest and gives 1, and with no channels it is 0.
    const quint16 bloque = static_cast<quint16>(c.canales * (c.bits / 8));
    // A square-ish wave, so that a file that plays is heard as a sound.
    QByteArray muestras(c.muestras * bloque, '\0');
    // The level changes every 20 sample times, which at 22050 Hz makes a tone of about 551 Hz. Two
    // bytes are written at a time whatever the sample size, and the condition keeps the last pair
    // inside the array. With a block of 0 the array is empty, so the loop does not run and nothing
    // is divided by 0.
    for (int i = 0; i + 1 < muestras.size(); i += 2)
        qToLittleEndian<quint16>(((i / bloque) / 20) % 2 != 0 ? 0x2000 : 0xE000, muestras.data() + i);
    d += "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header and 8 for the header of the data chunk make 36. It uses the real length of the
    // samples, even if the data chunk declares another.
    u32(static_cast<quint32>(36 + c.antesDeDatos.size() + muestras.size()));
    d += "WAVEfmt ";
    u32(16);
    u16(c.formato);
    u16(c.canales);
    u32(c.frecuencia);
    // The bytes per second, 44100 for the default 22050 Hz with 2 bytes each.
    u32(c.frecuencia * bloque);
    u16(bloque);
    u16(c.bits);
    d += c.antesDeDatos;
    d += "data";
    // A negative value stands for the real length, so that a declared length of 0 can still be
    // written on purpose.
    u32(static_cast<quint32>(c.datosDeclarados >= 0 ? c.datosDeclarados : muestras.size()));
    d += muestras;
    return d;
}

// A short mono 16-bit PCM WAV file of `muestras` samples.
QByteArray Wav(int muestras, int frecuencia = 22050) {
    Cabecera c;
    c.frecuencia = static_cast<quint32>(frecuencia);
    c.muestras = muestras;
    return Armar(c);
}

// Lets events run until `hecho` holds or 10 s have gone by (then the test fails
// on its own assertion; nothing here measures time).
bool Esperar(const std::function<bool()>& hecho) {
    // QSoundEffect loads in the background and reports through the event loop, so sleeping would
    // not help. The condition is tried once more after the loop, which counts a change that came
    // with the last events before the deadline.
    QDeadlineTimer limite(10000);
    while (!hecho() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return hecho();
}

// True once loading is over, well or badly. Waiting for Ready alone would spend the full 10
// seconds on a file that fails, so the tests wait for this and check for Ready afterwards.
bool Cargado(const QSoundEffect* e) {
    return e != nullptr && (e->status() == QSoundEffect::Ready || e->status() == QSoundEffect::Error);
}

class SonidosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programa_.isValid());
        ASSERT_TRUE(QDir(programa_.path()).mkpath(QStringLiteral("Sonidos")));
    }
    // A failed ASSERT here ends only this helper. The test goes on, but is marked as failed.
    void Archivo(const char* nombre, const QByteArray& contenido) {
        ASSERT_TRUE(Guardar(QDir(programa_.path()).filePath(QStringLiteral("Sonidos/") + QString::fromUtf8(nombre)),
                            contenido));
    }
    QTemporaryDir programa_;
};

// The beep is replaced by a counter, so the test can tell exactly which calls gave one and needs
// no audio device for it.
TEST_F(SonidosTest, PlaysWhatLoadsAndBeepsForWhatCannot) {
    Archivo("bounce.Wav", Wav(400));
    Archivo("Pop2.Wav", "RIFF but no sound in here");
    Archivo("extra.wav", Wav(300));  // any plain name is played, not only the game's six
    // A valid sound one folder up. The rows that try to reach it must beep because of the name,
    // and not because the file is missing or broken.
    ASSERT_TRUE(Guardar(QDir(programa_.path()).filePath(QStringLiteral("fuera.Wav")), Wav(300)));

    Sonidos sonidos(programa_.path());
    int pitidos = 0;
    sonidos.SetBeep([&pitidos] { ++pitidos; });
    EXPECT_EQ(sonidos.Carpeta(), QDir(programa_.path()).filePath(QStringLiteral("Sonidos")));

    // Played while still loading, a good file gives no beep; a bad one never
    // reaches the sound library and gives the beep at once.
    sonidos.Play("bounce.Wav");
    // The count is checked right after this call and no events have run in between. The one beep
    // therefore belongs to the bad file and was given inside Play.
    sonidos.Play("Pop2.Wav");
    EXPECT_EQ(pitidos, 1);
    EXPECT_EQ(sonidos.Efecto("Pop2.Wav"), nullptr);
    ASSERT_TRUE(Esperar([&] { return Cargado(sonidos.Efecto("bounce.Wav")); }));
    EXPECT_EQ(sonidos.Efecto("bounce.Wav")->status(), QSoundEffect::Ready);

    struct Caso {
        std::string_view archivo;
        int pitidos;  // beeps this Play adds
    };
    // Names are matched as they are written, so other capitals do not find the file. Names with a
    // slash or backslash, the parent folder and the empty name give the beep too.
    const std::vector<Caso> casos = {
        {"bounce.Wav", 0},          {"Pop2.Wav", 1},       {"cannon.Wav", 1},        {"extra.wav", 0},
        {"BOUNCE.WAV", 1},          {"../fuera.Wav", 1},   {"Sonidos/bounce.Wav", 1}, {"..\\fuera.Wav", 1},
        {"..", 1},                  {"", 1},
    };
    // Starts at the one beep from above and adds those of the rows, 8 in all, so the final count
    // must be 9.
    int esperados = pitidos;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.archivo));
        esperados += c.pitidos;
        const int antes = pitidos;
        sonidos.Play(c.archivo);
        EXPECT_EQ(pitidos - antes, c.pitidos);
    }
    EXPECT_EQ(sonidos.Efecto("cannon.Wav"), nullptr) << "a missing file is not loaded";
    ASSERT_TRUE(Esperar([&] { return Cargado(sonidos.Efecto("extra.wav")); }));
    EXPECT_EQ(sonidos.Efecto("extra.wav")->status(), QSoundEffect::Ready);
    // Gives a beep that was put off to the event loop the chance to arrive before the total is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(pitidos, esperados) << "no late beeps";

    // A file that appears later is found then.
    Archivo("cannon.Wav", Wav(200));
    const int antes = pitidos;
    // This name gave a beep before, when the file was missing. The failure must not be remembered,
    // as the same player now has to find the file and load it.
    sonidos.Play("cannon.Wav");
    ASSERT_TRUE(Esperar([&] { return Cargado(sonidos.Efecto("cannon.Wav")); }));
    EXPECT_EQ(sonidos.Efecto("cannon.Wav")->status(), QSoundEffect::Ready);
    EXPECT_EQ(pitidos, antes);
}


// Spoiled sound files: each is refused before the sound library sees it, gives
// the beep wherever the game would play it, and the player still closes at once.
TEST_F(SonidosTest, SpoiledFilesGiveTheBeepAndNeverReachTheSoundLibrary) {
    const QByteArray bueno = Armar({});
    // The first 44 bytes are the header alone. The two sizes in it are then set to match, 0 for
    // the data at byte 40 and 36 for the whole at byte 4, so the file is consistent and simply has
    // no sound in it.
    QByteArray soloCabecera = bueno.left(44);
    qToLittleEndian<quint32>(0, soloCabecera.data() + 40);
    qToLittleEndian<quint32>(36, soloCabecera.data() + 4);
    QByteArray aleatorio(5000, '\0');
    // A fixed start value gives the same bytes on each run, so a failure can be repeated. The top
    // byte is taken because the low bits of such a generator repeat after a short while.
    quint32 x = 12345;
    for (char& c : aleatorio) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    Cabecera enorme;
    // Claims 2147483632 bytes of samples where 400 follow. The size must be held against the real
    // length of the file before anyone relies on it.
    enorme.datosDeclarados = 0x7FFFFFF0;
    Cabecera sinCanales;
    sinCanales.canales = 0;
    Cabecera flotante;
    flotante.formato = 3;
    flotante.bits = 32;
    Cabecera comprimido;
    comprimido.formato = 0x55;
    Cabecera sinFrecuencia;
    sinFrecuencia.frecuencia = 0;
    Cabecera bitsRaros;
    bitsRaros.bits = 12;
    Cabecera sinDatos;
    sinDatos.muestras = 0;
    QByteArray datosAntesDeFormato = bueno;
    // The new name has the same length, so the chunks can still be walked through and only the
    // format is missing.
    datosAntesDeFormato.replace("fmt ", "junk");
    Cabecera impar;  // legal RIFF, but the sound library skips no pad byte
    // Twelve bytes: name, size 3, the three bytes and the pad byte that RIFF asks for after an odd
    // size.
    impar.antesDeDatos = QByteArray("LIST\x03\x00\x00\x00" "abc\x00", 12);
    Cabecera lejos;  // the data chunk past the first 64 KiB
    // The size bytes 70 11 01 00 are little-endian for 0x11170, which is 70000, so the filler
    // matches its header. It alone is longer than 65536 bytes and pushes the data chunk past that
    // point.
    lejos.antesDeDatos = QByteArray("LIST\x70\x11\x01\x00", 8) + QByteArray(70000, 'x');
    Cabecera mucho;
    // At 2 bytes each these samples fill the limit by themselves, and the 44 bytes of header take
    // the file over it.
    mucho.muestras = static_cast<int>(kTamanoMaximoSonido / 2);

    struct Caso {
        const char* nombre;
        QByteArray bytes;
    };
    const std::vector<Caso> malos = {
        {"header only", soloCabecera},
        {"a claimed size of 2 GB", Armar(enorme)},
        {"no channels", Armar(sinCanales)},
        {"random bytes", aleatorio},
        {"truncated in the middle", bueno.left(bueno.size() / 2)},
        {"truncated in the header", bueno.left(30)},
        {"float samples", Armar(flotante)},
        {"compressed", Armar(comprimido)},
        {"no rate", Armar(sinFrecuencia)},
        {"12-bit samples", Armar(bitsRaros)},
        {"an empty body", Armar(sinDatos)},
        {"no format chunk", datosAntesDeFormato},
        {"over the size cap", Armar(mucho)},
        {"a chunk of odd size before the data", Armar(impar)},
        {"the data past the first 64 KiB", Armar(lejos)},
        {"empty", {}},
    };
    const QString carpeta = QDir(programa_.path()).filePath(QStringLiteral("Sonidos"));
    for (const Caso& c : malos) {
        SCOPED_TRACE(c.nombre);
        // The same name is used for each case and the earlier file is overwritten. A new player is
        // made each time, so nothing kept from the case before can hide a mistake.
        Archivo("bounce.Wav", c.bytes);
        EXPECT_FALSE(WavValido(QDir(carpeta).filePath(QStringLiteral("bounce.Wav"))));
        {
            Sonidos sonidos(programa_.path());
            int pitidos = 0;
            sonidos.SetBeep([&pitidos] { ++pitidos; });
            // Efecto is asked both before and after Play, so neither way may hand the file to
            // QSoundEffect.
            EXPECT_EQ(sonidos.Efecto("bounce.Wav"), nullptr);
            sonidos.Play("bounce.Wav");
            EXPECT_EQ(pitidos, 1);
            EXPECT_EQ(sonidos.Efecto("bounce.Wav"), nullptr);
        }  // and the player goes away without waiting on anything
    }

    // A pipe or a folder by that name is not even opened.
    QFile::remove(QDir(carpeta).filePath(QStringLiteral("bounce.Wav")));
    // mkfifo fails if the name is taken, so the last spoiled file had to be removed first. As
    // nobody writes to the pipe, a blocking open would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(carpeta).filePath(QStringLiteral("bounce.Wav"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(carpeta).mkdir(QStringLiteral("cannon.Wav")));
    for (const char* nombre : {"bounce.Wav", "cannon.Wav"}) {
        SCOPED_TRACE(nombre);
        EXPECT_FALSE(WavValido(QDir(carpeta).filePath(QString::fromLatin1(nombre))));
        Sonidos sonidos(programa_.path());
        int pitidos = 0;
        sonidos.SetBeep([&pitidos] { ++pitidos; });
        sonidos.Play(nombre);
        EXPECT_EQ(pitidos, 1);
    }

    // What is valid stays valid: other layouts of a sound play.
    Cabecera estereo;
    // Two channels of 8 bits also make a block of 2 bytes, so this differs from the default only
    // in how those bytes are shared out.
    estereo.canales = 2;
    estereo.bits = 8;
    Cabecera conLista;
    // The size of 4 is even, so no pad byte follows and the data chunk starts right after it. That
    // is the difference from the refused chunk with 3 bytes.
    conLista.antesDeDatos = QByteArray("LIST\x04\x00\x00\x00" "abcd", 12);
    for (const auto& [nombre, bien] : std::vector<std::pair<const char*, QByteArray>>{
             {"mono 16-bit", bueno}, {"stereo 8-bit", Armar(estereo)}, {"a list chunk", Armar(conLista)}}) {
        SCOPED_TRACE(nombre);
        // Another name is needed, since "bounce.Wav" is now a pipe and "cannon.Wav" a folder.
        Archivo("strike.Wav", bien);
        EXPECT_TRUE(WavValido(QDir(carpeta).filePath(QStringLiteral("strike.Wav"))));
        Sonidos sonidos(programa_.path());
        int pitidos = 0;
        sonidos.SetBeep([&pitidos] { ++pitidos; });
        sonidos.Play("strike.Wav");
        ASSERT_TRUE(Esperar([&] { return Cargado(sonidos.Efecto("strike.Wav")); }));
        EXPECT_EQ(sonidos.Efecto("strike.Wav")->status(), QSoundEffect::Ready);
        EXPECT_EQ(pitidos, 0);
    }
}

// The game's own six sounds, as the build puts them beside the program, all load.
TEST(SonidosDelJuego, TheSixFilesLoad) {
    // The macro has to be a string literal, as QStringLiteral takes nothing else. The folder is
    // the real one of the build, so this test needs no fixture.
    Sonidos sonidos(QStringLiteral(DORVANE_RUNTIME_DIR));
    int pitidos = 0;
    sonidos.SetBeep([&pitidos] { ++pitidos; });
    for (const char* nombre : {"strike.Wav", "bounce.Wav", "cannon.Wav", "click1.Wav", "Pop2.Wav", "applaus.Wav"}) {
        SCOPED_TRACE(nombre);
        // Nothing is played here: asking for the effect is enough to have it loaded. The first one
        // that does not get ready stops the test, with its name in the trace.
        ASSERT_TRUE(Esperar([&] { return Cargado(sonidos.Efecto(nombre)); }));
        EXPECT_EQ(sonidos.Efecto(nombre)->status(), QSoundEffect::Ready);
    }
    EXPECT_EQ(pitidos, 0);
}

// Needs an audio output (for instance a PulseAudio null sink): without one no
// effect ever plays, so there is nothing to cut off.
TEST_F(SonidosTest, ANewSoundCutsOffTheOneStillPlaying) {
    if (!Sonidos::HayDispositivo())
        GTEST_SKIP() << "no audio output device";
    // 441000 samples at 22050 Hz last 20 seconds. That is longer than the 10 seconds Esperar may
    // take, so the sound cannot have ended by itself when it is checked again.
    Archivo("applaus.Wav", Wav(22050 * 20));
    Archivo("cannon.Wav", Wav(22050 * 20));
    Sonidos sonidos(programa_.path());
    int pitidos = 0;
    sonidos.SetBeep([&pitidos] { ++pitidos; });

    // Asked for right after construction, while the file is still loading.
    sonidos.Play("applaus.Wav");
    const QSoundEffect* aplauso = sonidos.Efecto("applaus.Wav");
    ASSERT_NE(aplauso, nullptr);
    ASSERT_TRUE(Esperar([&] { return aplauso->status() == QSoundEffect::Ready; }));
    // Lets the start that was waiting for the file to load go through before the effect is asked
    // whether it plays.
    QCoreApplication::processEvents();
    EXPECT_TRUE(aplauso->isPlaying());

    sonidos.Play("cannon.Wav");
    // No events run between Play and this check, so the old sound has to stop inside Play, before
    // the new one has loaded.
    EXPECT_FALSE(aplauso->isPlaying());
    const QSoundEffect* canon = sonidos.Efecto("cannon.Wav");
    ASSERT_TRUE(Esperar([&] { return canon->status() == QSoundEffect::Ready; }));
    EXPECT_TRUE(canon->isPlaying());

    // The effect being cut off and the one being started are the same object here. It must end up
    // playing, not stopped.
    sonidos.Play("cannon.Wav");  // the same sound again starts over
    EXPECT_TRUE(canon->isPlaying());
    EXPECT_FALSE(aplauso->isPlaying());
    EXPECT_EQ(pitidos, 0);
}

}  // namespace
}  // namespace dorvane
