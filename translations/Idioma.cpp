// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations/Idioma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dorvane {

namespace {

// The buttons of Qt's standard message boxes the game shows, translated with
// the game's own texts, so that they speak the player's language also where
// Qt's own translations are not installed.
[[maybe_unused]] constexpr const char* kBotonesDeQt[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),  QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"), QT_TRANSLATE_NOOP("QPlatformTheme", "Reset"),
};

// Where the build puts the compiled translations, in the program's resources.
QString Archivo(const QString& idioma) { return QStringLiteral(":/i18n/dorvane_%1.qm").arg(idioma); }

}  // namespace

QString Idioma() {
    for (QString idioma : QLocale().uiLanguages()) {
        idioma.replace(u'-', u'_');
        if (idioma == QLatin1String("en") || idioma.startsWith(QLatin1String("en_"))) break;
        // "es_ES", then "es".
        for (const QString& candidato : {idioma, idioma.section(u'_', 0, 0)}) {
            if (QFileInfo::exists(Archivo(candidato))) return candidato;
        }
    }
    return {};
}

QString EnElIdioma(const QString& archivo) {
    const QString idioma = Idioma();
    if (idioma.isEmpty()) return archivo;
    const QFileInfo base(archivo);
    const QString traducido = base.dir().filePath(base.completeBaseName() + u'_' + idioma + u'.' + base.suffix());
    return QFileInfo(traducido).isFile() ? traducido : archivo;
}

bool InstalarTraducciones(QCoreApplication& app) {
    const QString idioma = Idioma();
    if (idioma.isEmpty()) return false;
    auto* juego = new QTranslator(&app);
    if (!juego->load(Archivo(idioma))) {
        delete juego;
        return false;
    }
    QCoreApplication::installTranslator(juego);
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_") + idioma, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}

}  // namespace dorvane
