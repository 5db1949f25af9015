// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Statistics...": the games won and the dice thrown, in this run and over all
// runs, each side's faces as bars beside the count a fair die would give, and
// the chi-square verdict on them. "Reset" asks first, then zeroes everything.

#include <QDialog>
#include <QFontMetrics>
#include <QWidget>

#include <functional>

#include "settings/Estadisticas.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace dorvane {

// Six pairs of bars, white's and brown's count of each face, with a dashed line
// at the count a fair die would give.
class GraficaCaras : public QWidget {
    Q_OBJECT

public:
    explicit GraficaCaras(QWidget* parent = nullptr);
    void SetDados(const std::array<DadosDeUnLado, 2>& dados);
    // Where the bar of `lado` (0 white, 1 brown) for face `cara` (1..6) is drawn.
    QRectF Barra(int lado, int cara) const;
    // Wide enough that the counts over the bars and the key keep apart in the
    // chart's font; the usual size when that is more.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The key's width, its samples and texts, in a font.
    static double AnchoLeyenda(const QFontMetrics& fm);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRectF Area() const;
    double Escala() const;  // pixels per throw
    std::array<DadosDeUnLado, 2> dados_;
};

class FrmEstadisticas : public QDialog {
    Q_OBJECT

public:
    // help: what F1 does (none: F1 does nothing here).
    explicit FrmEstadisticas(Estadisticas& estadisticas, QWidget* parent = nullptr, std::function<void()> help = {});

    // The verdict, for a side's faces, as the dialog words it.
    static QString TextoVeredicto(const std::array<uint64_t, 6>& caras);

    QTabWidget* Pestanas = nullptr;  // "This run", "All runs"
    QPushButton* BtnReiniciar = nullptr;
    QPushButton* BtnCerrar = nullptr;
    // Per tab (0 this run, 1 all runs): the games, each side's dice, the chart.
    std::array<QLabel*, 2> Partidas{};
    std::array<std::array<QLabel*, 2>, 2> Dados{};
    std::array<GraficaCaras*, 2> Graficas{};

public slots:
    void BtnReiniciar_Click();

private:
    void Mostrar();

    Estadisticas& estadisticas_;
};

}  // namespace dorvane
