// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folder is input like any other: each file the game reads from
// it (the Expert's weights, the large drawings, the two modules) is spoiled in
// every way a copy can be spoiled, and the game must go on without it. A
// crash here ends the test program, which fails the test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <elf.h>
#include <link.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "computer/Red.h"
#include "ui/Modulo.h"

namespace dorvane {
namespace {

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Escribir(const QString& ruta, const QByteArray& b) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

QByteArray Azar(qsizetype n, quint32 semilla) {
    QRandomGenerator azar(semilla);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b) c = static_cast<char>(azar.bounded(256));
    return b;
}

// Where the loaded part of a shared object ends: its program headers say.
qsizetype FinDeLoCargado(const QByteArray& elf) {
    ElfW(Ehdr) cabecera;
    memcpy(&cabecera, elf.constData(), sizeof cabecera);
    qsizetype fin = 0;
    for (int i = 0; i < cabecera.e_phnum; ++i) {
        ElfW(Phdr) s;
        memcpy(&s, elf.constData() + cabecera.e_phoff + static_cast<qsizetype>(i) * sizeof s, sizeof s);
        if (s.p_type == PT_LOAD) fin = std::max(fin, static_cast<qsizetype>(s.p_offset + s.p_filesz));
    }
    return fin;
}

// One of the files beside the program: its name, how many of its first bytes
// make a valid header, and whether the game can use a copy at `ruta` (every
// copy here lies in a folder of its own, `carpeta`).
struct Archivo {
    const char* nombre;
    qsizetype cabecera;
    bool huella;  // checked whole (a checksum), not only its structure
    std::function<bool(const QString& carpeta, const QString& ruta)> usable;
};

// A spoiled copy: what stands at the file's place, made from the real bytes.
struct Estropeo {
    const char* nombre;
    bool soloConHuella;  // only a checksum can tell
    std::function<bool(const QString& ruta, const QByteArray& real, qsizetype cabecera)> hacer;
};

TEST(CarpetaDelPrograma, NoSpoiledFileCrashesTheGameOrIsUsed) {
    const QString origen = QStringLiteral(DORVANE_RUNTIME_DIR);
    const std::vector<Archivo> archivos = {
        {"dorvane-expert-2.dvnn", 16, true,
         [](const QString&, const QString& ruta) {
             RedPerezosa red(QFile::encodeName(ruta).toStdString());
             const Red* r = red.Obtener();
             EXPECT_TRUE(r != nullptr || !red.Error().empty()) << "an unusable file has a reason";
             return r != nullptr && red.Obtener() == r;
         }},
        {"Dibujos.rcc", 20, true,
         [](const QString& carpeta, const QString& ruta) {
             const bool sanos = DibujosFinosSanos(ruta);
             // Opened as the game opens it: a file Qt's reader was given would
             // be read here, at the first look-up of a large drawing.
             const bool abiertos = AbrirDibujosFinos(carpeta);
             EXPECT_EQ(abiertos, sanos);
             EXPECT_EQ(Dibujo_Paso(QStringLiteral("estuche"), 3).isNull(), !abiertos);
             return abiertos;
         }},
        {"dorvane-sonido.so", sizeof(ElfW(Ehdr)), false,
         [](const QString&, const QString& ruta) {
             QLibrary biblioteca;
             return modulo::Cargar(ruta, biblioteca) && biblioteca.resolve("dorvane_altavoz_crear") != nullptr;
         }},
        {"dorvane-ayuda.so", sizeof(ElfW(Ehdr)), false,
         [](const QString&, const QString& ruta) {
             QLibrary biblioteca;
             return modulo::Cargar(ruta, biblioteca) && biblioteca.resolve("dorvane_ayuda_crear") != nullptr;
         }},
    };
    const auto escribir = [](const QString& ruta, const QByteArray& b) { return Escribir(ruta, b); };
    const std::vector<Estropeo> estropeos = {
        {"missing", false, [](const QString&, const QByteArray&, qsizetype) { return true; }},
        {"empty", false, [&](const QString& r, const QByteArray&, qsizetype) { return escribir(r, {}); }},
        {"cut in half", false, [&](const QString& r, const QByteArray& b, qsizetype) { return escribir(r, b.left(b.size() / 2)); }},
        {"cut inside what is loaded", false,
         [&](const QString& r, const QByteArray& b, qsizetype) {
             const qsizetype fin = b.startsWith(ELFMAG) ? FinDeLoCargado(b) : b.size();
             return escribir(r, b.left(fin - fin / 4));
         }},
        {"its header only", false, [&](const QString& r, const QByteArray& b, qsizetype c) { return escribir(r, b.left(c)); }},
        {"random bytes", false, [&](const QString& r, const QByteArray& b, qsizetype) { return escribir(r, Azar(b.size(), 1)); }},
        {"a valid header, then random bytes", false,
         [&](const QString& r, const QByteArray& b, qsizetype c) { return escribir(r, b.left(c) + Azar(b.size() - c, 2)); }},
        {"one byte changed", true,
         [&](const QString& r, const QByteArray& b, qsizetype) {
             QByteArray otro = b;
             otro[otro.size() * 2 / 3] = static_cast<char>(otro[otro.size() * 2 / 3] ^ 0x5a);
             return escribir(r, otro);
         }},
        {"a folder", false, [](const QString& r, const QByteArray&, qsizetype) { return QDir().mkpath(r); }},
        {"a link that leads nowhere", false,
         [](const QString& r, const QByteArray&, qsizetype) { return QFile::link(r + QStringLiteral(".gone"), r); }},
    };

    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    int n = 0;
    for (const Archivo& a : archivos) {
        const QByteArray real = Bytes(origen + u'/' + QString::fromLatin1(a.nombre));
        ASSERT_GT(real.size(), 1000) << a.nombre;
        for (const Estropeo& e : estropeos) {
            if (e.soloConHuella && !a.huella) continue;
            SCOPED_TRACE(std::string(a.nombre) + ": " + e.nombre);
            const QString carpeta = raiz.filePath(QString::number(++n));
            ASSERT_TRUE(QDir().mkpath(carpeta));
            const QString ruta = carpeta + u'/' + QString::fromLatin1(a.nombre);
            ASSERT_TRUE(e.hacer(ruta, real, a.cabecera));
            EXPECT_FALSE(a.usable(carpeta, ruta));
        }
        // Last (the large drawings stay open once opened): a good copy, and a
        // link to one, are used.
        SCOPED_TRACE(std::string(a.nombre) + ": a good copy");
        const QString carpeta = raiz.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = carpeta + u'/' + QString::fromLatin1(a.nombre);
        ASSERT_TRUE(QFile::link(origen + u'/' + QString::fromLatin1(a.nombre), ruta));
        EXPECT_TRUE(a.usable(carpeta, ruta));
    }
}

}  // namespace
}  // namespace dorvane
