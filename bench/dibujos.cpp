// SPDX-License-Identifier: GPL-3.0-or-later
// What a change of the board's scale costs: every picture of the board read
// and scaled for one density, as the board view does when the window's size or
// the screen's pixel ratio asks for other device pixels.
//   dorvane-bench-dibujos [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QString>

#include "assets/Assets.h"

namespace {

const char* const kDibujosDelTablero[] = {"estuche",  "tablero", "punto_oscuro_abajo", "punto_claro_abajo",
                                          "punto_oscuro_arriba", "punto_claro_arriba", "blanca", "cafe",
                                          "bandeja", "dado1", "dado2", "dado3", "dado4", "dado5", "dado6"};

// Densities (device pixels per pixel of a plain picture) in hundredths: the
// design size, maximised 1280 x 800, 1920 x 1080, 2560 x 1600 at pixel ratio 2
// and 3840 x 2160.
void BM_DibujosDelTablero(benchmark::State& state) {
    const qreal densidad = static_cast<qreal>(state.range(0)) / 100;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const char* nombre : kDibujosDelTablero) {
            const QPixmap p = QPixmap::fromImage(dorvane::Dibujo_Escalado(QString::fromLatin1(nombre), densidad));
            bytes += qint64(p.width()) * p.height() * 4;
            benchmark::DoNotOptimize(p.cacheKey());
        }
    }
    state.counters["held_MiB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(BM_DibujosDelTablero)->Arg(100)->Arg(179)->Arg(244)->Arg(358)->Arg(493)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
