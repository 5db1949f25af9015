// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures as the program sees them (packed resources), and the
// sounds and animation as they lie beside the program after a build.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "assets/Pixeles.h"

namespace {

struct Picture {
    const char* name;
    int width;
    int height;
    bool board = false;  // scaled with the window: also drawn at 3x and 5x
};

// Every picture the windows load, at the pixel size its control expects.
const Picture kPictures[] = {
    {"estuche", 609, 405, true},
    {"tablero", 263, 389, true},
    {"punto_oscuro_abajo", 30, 169, true},
    {"punto_claro_abajo", 30, 169, true},
    {"punto_oscuro_arriba", 30, 169, true},
    {"punto_claro_arriba", 30, 169, true},
    {"blanca", 35, 35, true},
    {"cafe", 30, 29, true},
    {"bandeja", 42, 186, true},
    {"dado1", 32, 32, true},
    {"dado2", 32, 32, true},
    {"dado3", 32, 32, true},
    {"dado4", 32, 32, true},
    {"dado5", 32, 32, true},
    {"dado6", 32, 32, true},
    {"cursor_pinza", 32, 32},
    {"cursor_anillo", 32, 32},
    {"icono", 32, 32},
    {"ficha_quieta", 32, 32},
    {"ficha_movil", 50, 30},
    {"titulo", 179, 159},
    {"creditos", 437, 180},
    {"creditos_es", 437, 180},
};

QImage Load(const char* name, bool doble) {
    return dorvane::Dibujo_Paso(QString::fromLatin1(name), doble ? 2 : 1).convertToFormat(QImage::Format_ARGB32);
}

int Alpha(const QImage& img, double fx, double fy) {
    const int x = std::min(img.width() - 1, static_cast<int>(fx * img.width()));
    const int y = std::min(img.height() - 1, static_cast<int>(fy * img.height()));
    return qAlpha(img.pixel(x, y));
}

// Without the large drawings beside the program (missing, or not a resource
// file) the board's pictures stop at 2x and are enlarged from there: the board
// still shows, only less finely. (First in this file: once another test has
// opened the real file, it stays open for the whole process.)
TEST(AssetPictures, WithoutTheLargeDrawingsThePicturesStopAtDoubleSize) {
    QTemporaryDir vacia, rota;
    ASSERT_TRUE(vacia.isValid() && rota.isValid());
    QFile basura(rota.filePath(QStringLiteral("Dibujos.rcc")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("not a resource file");
    basura.close();
    EXPECT_FALSE(dorvane::AbrirDibujosFinos(vacia.path()));
    EXPECT_FALSE(dorvane::AbrirDibujosFinos(rota.path()));
    EXPECT_EQ(dorvane::Paso(QStringLiteral("estuche"), 4.93), 2);
    EXPECT_EQ(dorvane::Dibujo_Escalado(QStringLiteral("estuche"), 4.93).size(), QSize(3002, 1997));
}

TEST(AssetPictures, EveryPictureIsPackedAtItsSizeAndAtDoubleSize) {
    dorvane::InitAssets();  // a second registration (Load calls it too) must do no harm
    ASSERT_TRUE(dorvane::AbrirDibujosFinos(QStringLiteral(DORVANE_TEST_RUNTIME_DIR)));
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const QImage one = Load(p.name, false);
        const QImage two = Load(p.name, true);
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(two.isNull());
        EXPECT_EQ(one.size(), QSize(p.width, p.height));
        EXPECT_EQ(two.size(), QSize(2 * p.width, 2 * p.height));
        for (const int k : {3, 5}) {
            const QImage fine = dorvane::Dibujo_Paso(QString::fromLatin1(p.name), k);
            if (p.board)
                EXPECT_EQ(fine.size(), QSize(k * p.width, k * p.height)) << k;
            else
                EXPECT_TRUE(fine.isNull()) << k;  // only what the board scales is drawn large
        }
    }
}

// What the program packs is the drawing itself, pixel for pixel: the PNG
// files the tools draw, premultiplied as the screen's pixmaps keep them.
TEST(AssetPictures, ThePackedPixelsAreTheDrawings) {
    for (const Picture& p : kPictures) {
        for (const char* suffix : {"", "@2x"}) {
            SCOPED_TRACE(std::string(p.name) + suffix);
            const QImage png(QStringLiteral(DORVANE_TEST_SOURCE_IMAGES "/%1%2.png").arg(QString::fromLatin1(p.name), QString::fromLatin1(suffix)));
            const QImage packed = dorvane::Dibujo_Paso(QString::fromLatin1(p.name), *suffix ? 2 : 1);
            ASSERT_FALSE(png.isNull());
            ASSERT_FALSE(packed.isNull());
            EXPECT_EQ(packed.format(), png.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            EXPECT_EQ(packed, png.convertToFormat(packed.format()));
            // Read again after its pages were handed back: the same pixels.
            EXPECT_EQ(dorvane::Dibujo_Paso(QString::fromLatin1(p.name), *suffix ? 2 : 1), packed);
        }
    }
}

// The packed form read back, and every way a packed picture can be spoiled:
// each gives a null image, never a picture read past its bytes.
TEST(AssetPictures, PackedPixelsAreReadBackOrRefused) {
    namespace px = dorvane::pixeles;
    QImage dibujo(3, 2, QImage::Format_ARGB32);
    dibujo.fill(qRgba(200, 100, 50, 128));
    dibujo.setPixel(2, 1, qRgba(0, 0, 0, 0));
    const QByteArray bueno = px::Empaquetar(dibujo);
    ASSERT_EQ(bueno.size(), px::kCabecera + 3 * 2 * 4);
    const auto leer = [](const QByteArray& b) { return px::Leer(reinterpret_cast<const uchar*>(b.constData()), b.size()); };
    const QImage premultiplicado = dibujo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(leer(bueno), premultiplicado);
    // Rows that do not lie on a 4-byte boundary are copied, not read crooked.
    QByteArray corrido(1, '\0');
    corrido += bueno;
    EXPECT_EQ(px::Leer(reinterpret_cast<const uchar*>(corrido.constData()) + 1, bueno.size()), premultiplicado);
    // An opaque drawing is packed without alpha.
    QImage opaco(2, 2, QImage::Format_RGB888);
    opaco.fill(QColor(10, 20, 30));
    EXPECT_EQ(leer(px::Empaquetar(opaco)), opaco.convertToFormat(QImage::Format_RGB32));

    const auto palabra = [&](int i, uint32_t v) {
        QByteArray b = bueno;
        std::memcpy(b.data() + 4 + 4 * i, &v, 4);
        return b;
    };
    struct Caso {
        const char* what;
        QByteArray datos;
    } casos[] = {
        {"empty", QByteArray()},
        {"header cut short", bueno.left(px::kCabecera - 1)},
        {"other signature", QByteArray("PNG!") + bueno.mid(4)},
        {"other version", palabra(0, 2)},
        {"no width", palabra(1, 0)},
        {"no height", palabra(2, 0)},
        {"huge width", palabra(1, 0x40000000u)},
        {"huge height", palabra(2, 0xFFFFFFFFu)},
        {"a format the screen does not take", palabra(3, QImage::Format_Indexed8)},
        {"reserved word set", palabra(4, 1)},
        {"last row cut", bueno.chopped(1)},
        {"bytes past the last row", bueno + QByteArray(1, 'x')},
    };
    for (const Caso& c : casos) EXPECT_TRUE(leer(c.datos).isNull()) << c.what;
    EXPECT_TRUE(px::Leer(nullptr, 100).isNull());
    EXPECT_TRUE(px::Empaquetar(QImage()).isEmpty());
}

// The drawing a density is made from: the smallest step at least that fine
// that the picture has, else its finest.
TEST(AssetPictures, EachDensityUsesTheSmallestDrawingFineEnough) {
    ASSERT_TRUE(dorvane::AbrirDibujosFinos(QStringLiteral(DORVANE_TEST_RUNTIME_DIR)));
    struct Case {
        const char* name;
        qreal density;
        int step;
    } cases[] = {
        {"estuche", 0.4, 1},           // smaller than plain: the plain drawing
        {"estuche", 1.0, 1},           // the design size
        {"estuche", 1.0000000001, 1},  // rounding noise of a computed scale
        {"estuche", 1.5, 2},
        {"estuche", 2.0, 2},           // device pixel ratio 2 at the design size
        {"estuche", 2.44, 3},          // 1920 x 1080, maximised
        {"estuche", 3.0, 3},
        {"estuche", 3.58, 5},          // 2560 x 1600 at pixel ratio 2
        {"estuche", 4.93, 5},          // 3840 x 2160, maximised
        {"estuche", 8.0, 5},           // past the finest: the finest
        {"blanca", 2.44, 3},
        {"cursor_pinza", 2.44, 2},     // not scaled with the board: 1x and 2x only
        {"titulo", 5.0, 2},
        {"nothing", 1.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(dorvane::Paso(QString::fromLatin1(c.name), c.density), c.step) << c.name << " " << c.density;
}

// A picture at a density: the step's drawing unchanged at a step, otherwise
// that drawing scaled smoothly to the density, with it as its pixel ratio.
TEST(AssetPictures, APictureAtADensityIsItsDrawingScaledToIt) {
    ASSERT_TRUE(dorvane::AbrirDibujosFinos(QStringLiteral(DORVANE_TEST_RUNTIME_DIR)));
    const QImage two = Load("blanca", true);
    const QImage atTwo = dorvane::Dibujo_Escalado(QStringLiteral("blanca"), 2.0);
    EXPECT_DOUBLE_EQ(atTwo.devicePixelRatio(), 2.0);
    EXPECT_EQ(atTwo.convertToFormat(QImage::Format_ARGB32), two);

    const QImage p = dorvane::Dibujo_Escalado(QStringLiteral("blanca"), 1.79);
    EXPECT_EQ(p.size(), QSize(63, 63));  // 35 x 1.79 = 62.65
    EXPECT_DOUBLE_EQ(p.devicePixelRatio(), 1.79);
    EXPECT_EQ(p, dorvane::Dibujo_Paso(QStringLiteral("blanca"), 2).scaled(63, 63, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    EXPECT_EQ(dorvane::Dibujo_Escalado(QStringLiteral("estuche"), 4.93).size(), QSize(3002, 1997));
    EXPECT_TRUE(dorvane::Dibujo_Escalado(QStringLiteral("nothing"), 1.0).isNull());
    EXPECT_TRUE(dorvane::Dibujo_Escalado(QStringLiteral("blanca"), 0.0).isNull());
}

// Where a picture must let the board show through (alpha 0) and where it must
// cover it (alpha 255), as fractions of its width and height.
struct Coverage {
    const char* name;
    std::vector<QPointF> clear;
    std::vector<QPointF> solid;
};

TEST(AssetPictures, TransparentWhereTheBoardShowsThrough) {
    const std::vector<QPointF> corners = {{0, 0}, {0.999, 0}, {0, 0.999}, {0.999, 0.999}};
    const std::vector<QPointF> middle = {{0.5, 0.5}};
    const std::vector<Coverage> table = {
        {"blanca", corners, middle},
        {"cafe", corners, middle},
        {"ficha_quieta", corners, middle},
        {"dado1", corners, middle},
        {"dado6", corners, middle},
        {"cursor_pinza", corners, {}},
        {"cursor_anillo", corners, {}},
        {"icono", corners, middle},
        // Apex down: the base fills the top edge, the bottom corners are clear.
        {"punto_oscuro_abajo", {{0, 0.999}, {0.999, 0.999}, {0, 0.6}}, {{0.5, 0.0}, {0.5, 0.5}, {0.1, 0.0}}},
        {"punto_claro_abajo", {{0, 0.999}, {0.999, 0.999}, {0, 0.6}}, {{0.5, 0.0}, {0.5, 0.5}, {0.1, 0.0}}},
        {"punto_oscuro_arriba", {{0, 0}, {0.999, 0}, {0, 0.4}}, {{0.5, 0.999}, {0.5, 0.5}, {0.1, 0.999}}},
        {"punto_claro_arriba", {{0, 0}, {0.999, 0}, {0, 0.4}}, {{0.5, 0.999}, {0.5, 0.5}, {0.1, 0.999}}},
    };
    for (const Coverage& c : table) {
        for (bool doble : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (doble ? "@2x" : ""));
            const QImage img = Load(c.name, doble);
            ASSERT_FALSE(img.isNull());
            for (const QPointF& p : c.clear) EXPECT_EQ(Alpha(img, p.x(), p.y()), 0) << p.x() << "," << p.y();
            for (const QPointF& p : c.solid) EXPECT_EQ(Alpha(img, p.x(), p.y()), 255) << p.x() << "," << p.y();
        }
    }
}

TEST(AssetPictures, BackgroundPicturesAreOpaqueAllOver) {
    for (const char* name : {"estuche", "tablero", "bandeja", "ficha_movil", "titulo", "creditos", "creditos_es"}) {
        for (bool doble : {false, true}) {
            SCOPED_TRACE(std::string(name) + (doble ? "@2x" : ""));
            const QImage img = Load(name, doble);
            ASSERT_FALSE(img.isNull());
            int clear = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) clear += qAlpha(img.pixel(x, y)) < 255;
            EXPECT_EQ(clear, 0);
        }
    }
}

// Dark, opaque blobs on a face: its pips.
int CountPips(const QImage& img) {
    const int w = img.width(), h = img.height();
    std::vector<char> dark(static_cast<size_t>(w * h)), seen(dark.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            dark[static_cast<size_t>(y * w + x)] = qAlpha(c) > 200 && qGray(c) < 80;
        }
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!dark[static_cast<size_t>(start)] || seen[static_cast<size_t>(start)]) continue;
        ++count;
        stack.assign(1, start);
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
                const auto j = static_cast<size_t>(n[1] * w + n[0]);
                if (dark[j] && !seen[j]) {
                    seen[j] = 1;
                    stack.push_back(static_cast<int>(j));
                }
            }
        }
    }
    return count;
}

TEST(AssetPictures, EachDieFaceShowsItsNumberOfPips) {
    for (int v = 1; v <= 6; ++v) {
        const QByteArray name = "dado" + QByteArray::number(v);
        for (bool doble : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (doble ? "@2x" : ""));
            EXPECT_EQ(CountPips(Load(name.constData(), doble)), v);
        }
    }
}

// --- Files beside the program -----------------------------------------------

QString RuntimePath(const char* relative) {
    return QStringLiteral(DORVANE_TEST_RUNTIME_DIR "/") + QString::fromLatin1(relative);
}

uint32_t Le32(const QByteArray& b, qsizetype at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Reads a RIFF WAVE file chunk by chunk; an empty result on any damage.
Wav ReadWav(const QString& path) {
    Wav wav;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return wav;
    const QByteArray b = f.readAll();
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") return wav;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = Le32(b, at + 4);
        const qsizetype body = at + 8;
        if (body + size > b.size()) return Wav{};
        if (id == "fmt " && size >= 16) {
            wav.format = Le16(b, body);
            wav.channels = Le16(b, body + 2);
            wav.rate = Le32(b, body + 4);
            wav.bits = Le16(b, body + 14);
        } else if (id == "data") {
            wav.samples.resize(static_cast<size_t>(size / 2));
            std::memcpy(wav.samples.data(), b.constData() + body, wav.samples.size() * 2);
        }
        at = body + size + (size & 1);
    }
    return wav;
}

TEST(AssetRuntimeFiles, SoundsBesideTheProgramAreShortCleanPcm) {
    struct Sound {
        const char* file;
        double min_seconds, max_seconds;
    };
    const Sound sounds[] = {
        {"Sonidos/strike.Wav", 0.05, 0.5}, {"Sonidos/bounce.Wav", 0.05, 0.5}, {"Sonidos/cannon.Wav", 0.05, 0.5},
        {"Sonidos/click1.Wav", 0.05, 0.5}, {"Sonidos/Pop2.Wav", 0.05, 0.5},   {"Sonidos/applaus.Wav", 3.0, 4.0},
    };
    const double one_db_below_full = 32768.0 * std::pow(10.0, -1.0 / 20.0);
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.file);
        const Wav wav = ReadWav(RuntimePath(s.file));
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_EQ(wav.format, 1);  // PCM
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100u);
        const double seconds = static_cast<double>(wav.samples.size()) / 44100.0;
        EXPECT_GE(seconds, s.min_seconds);
        EXPECT_LT(seconds, s.max_seconds);
        int peak = 0;
        for (int16_t v : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, one_db_below_full);
        EXPECT_GT(peak, 3000);  // audible
        // The last 5 ms have faded to near silence, so no click at the end.
        int tail = 0;
        for (size_t i = wav.samples.size() - 220; i < wav.samples.size(); ++i)
            tail = std::max(tail, std::abs(static_cast<int>(wav.samples[i])));
        EXPECT_LT(tail, 330);
    }
}

TEST(AssetRuntimeFiles, AnimationBesideTheProgramIsASmallMjpegAvi) {
    QFile f(RuntimePath("Dorvane.avi"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_GT(b.size(), 4096);
    EXPECT_LT(b.size(), 1500000);
    EXPECT_EQ(b.left(4), "RIFF");
    EXPECT_EQ(b.mid(8, 4), "AVI ");
    const QByteArray head = b.left(4096);
    EXPECT_TRUE(head.contains("MJPG"));
    const qsizetype avih = head.indexOf("avih");
    ASSERT_GE(avih, 0);
    const qsizetype main = avih + 8;  // the main header's fields, 32 bits each
    const double microseconds_per_frame = Le32(b, main);
    const double frames = Le32(b, main + 16);
    EXPECT_EQ(Le32(b, main + 32), 200u);
    EXPECT_EQ(Le32(b, main + 36), 150u);
    const double seconds = frames * microseconds_per_frame / 1e6;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 4.0);
}

}  // namespace
