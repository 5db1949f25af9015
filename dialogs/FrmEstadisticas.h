// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Statistics...": the games won and the dice thrown, in this run and over all
// runs, each side's faces as bars beside the count a fair die would give, and
// the chi-square verdict on them; and the person's mean loss per move in the
// games reviewed, over time. "Reset" asks first, then zeroes everything.

#include <QDialog>
#include <QFontMetrics>
#include <QWidget>

#include <functional>
#include <vector>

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

// The person's mean loss per move in each reviewed game, oldest on the left,
// as points joined by a line over a scale in per cent; with no game, a calm text.
class GraficaPerdidas : public QWidget {
    Q_OBJECT

public:
    explicit GraficaPerdidas(QWidget* parent = nullptr);
    void SetJuegos(std::vector<JuegoRevisado> juegos);
    const std::vector<JuegoRevisado>& Juegos() const { return juegos_; }
    // Where the plot is drawn (the scale's texts around it), and the point of game `i`.
    QRectF Area() const;
    QPointF Punto(size_t i) const;
    // The top of the scale, a fraction 0..1: a round figure over the largest loss.
    double Tope() const;
    // What the chart says when there is no game.
    static QString TextoVacio();
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<JuegoRevisado> juegos_;
};

class FrmEstadisticas : public QDialog {
    Q_OBJECT

public:
    // help: what F1 does (none: F1 does nothing here).
    explicit FrmEstadisticas(Estadisticas& estadisticas, QWidget* parent = nullptr, std::function<void()> help = {});

    // The verdict, for a side's faces, as the dialog words it.
    static QString TextoVeredicto(const std::array<uint64_t, 6>& caras);

    QTabWidget* Pestanas = nullptr;  // "This run", "All runs", "Loss per move"
    QPushButton* BtnReiniciar = nullptr;
    QPushButton* BtnCerrar = nullptr;
    // Per tab (0 this run, 1 all runs): the games, each side's dice, the chart.
    std::array<QLabel*, 2> Partidas{};
    std::array<std::array<QLabel*, 2>, 2> Dados{};
    std::array<GraficaCaras*, 2> Graficas{};
    GraficaPerdidas* Perdidas = nullptr;  // the reviewed games over time
    QLabel* PerdidasTexto = nullptr;      // the same in words

public slots:
    void BtnReiniciar_Click();

private:
    void Mostrar();

    Estadisticas& estadisticas_;
};

}  // namespace dorvane
