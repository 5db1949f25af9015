// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Argumentos.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "translations/Idioma.h"

namespace dorvane {

namespace {

// The texts' translation context.
class Argumentos {
    Q_DECLARE_TR_FUNCTIONS(Argumentos)
};

void Escribir(std::FILE* salida, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), salida);
    std::fflush(salida);
}

}  // namespace

int Leer_Argumentos(int argc, char** argv) {
    // A core application only: it opens no display, so the answers work on a
    // console, over ssh or in a build without any platform plug-in.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DORVANE_VERSION));
    InstalarTraducciones(app);

    QCommandLineParser parser;
    // Qt's own options are written with one dash (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Argumentos::tr("Backgammon against a friend or the computer."));
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")}, Argumentos::tr("Show these options and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Argumentos::tr("Show the version and end."));
    parser.addOption(ayuda);
    parser.addOption(version);
    // What Qt's window system reads from the command line itself: accepted
    // here and passed on untouched.
    for (const char* nombre : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                               "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session", "display",
                               "name", "style", "stylesheet", "visual", "ncols", "cmap", "im"}) {
        QCommandLineOption qt(QString::fromLatin1(nombre), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    for (const char* nombre : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"}) {
        QCommandLineOption qt(QString::fromLatin1(nombre));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }

    const QString uso = parser.helpText();
    if (!parser.parse(QCoreApplication::arguments())) {
        Escribir(stderr, QStringLiteral("dorvane: %1\n\n%2").arg(parser.errorText(), uso));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Escribir(stderr, QStringLiteral("dorvane: %1\n\n%2")
                             .arg(Argumentos::tr("The game takes no file or other argument: %1")
                                      .arg(parser.positionalArguments().join(u' ')),
                                  uso));
        return 2;
    }
    if (parser.isSet(ayuda)) {
        Escribir(stdout, uso);
        return 0;
    }
    if (parser.isSet(version)) {
        Escribir(stdout, QStringLiteral("dorvane %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    return -1;
}

}  // namespace dorvane
