// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FrmEstadisticas.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dorvane {

namespace {

// Fills for side 0 (White) and side 1 (Brown), used for both the bars and the key so that the two
// match; kGranate draws Brown's fair-die line and the whole loss curve.
const QColor kBlanco(236, 228, 210);
const QColor kCafe(128, 64, 0);
const QColor kGranate(128, 0, 0);

}  // namespace

// ---- The chart ----------------------------------------------------------------

GraficaCaras::GraficaCaras(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

// Takes a copy, so the chart keeps these counts until the next call and does not follow the
// statistics by itself.
void GraficaCaras::SetDados(const std::array<DadosDeUnLado, 2>& dados) {
    dados_ = dados;
    updateGeometry();  // longer counts want a wider chart
    update();
}

// Must add up the same steps by which paintEvent moves x while drawing the key: square plus 2,
// text plus 14, twice; the 22 is the 18-pixel dash and its gap of 4. Change one and the other has
// to follow, or the key can run past the edge.
double GraficaCaras::AnchoLeyenda(const QFontMetrics& fm) {
    // A sample square and its text for each side, then the dashed line and its text.
    return 2.0 * (fm.height() + 2 + 14) + fm.horizontalAdvance(tr("White")) + fm.horizontalAdvance(tr("Brown")) +
           22 + fm.horizontalAdvance(tr("a fair die"));
}

QSize GraficaCaras::minimumSizeHint() const {
    const QFontMetrics fm(font());
    // Each count is centred over its bar, a little over a third of its face's
    // share of the width: the widest count sets the width of all six.
    int cuenta = fm.horizontalAdvance(QStringLiteral("0"));
    for (const auto& d : dados_)
        for (const uint64_t c : d.caras) cuenta = std::max(cuenta, fm.horizontalAdvance(QString::number(c)));
    // Barra's arithmetic turned round: a bar is 0.36 of a sixth of the plot, and it must hold the
    // count plus 6 pixels. A count 30 pixels wide gives 6 * 36 / 0.36 = 600, plus Area's two
    // margins of 8, so 616.
    const int barras = static_cast<int>(std::ceil(6.0 * (cuenta + 6) / 0.36)) + 16;
    const int leyenda = static_cast<int>(std::ceil(AnchoLeyenda(fm))) + 16;
    // The key, the counts and the face numbers, and room for the bars.
    const int alto = 3 * fm.height() + 14 + 4 * fm.height();
    // The neediest of the three widths wins. In the height, three lines and 14 pixels are what
    // Area takes away, which leaves at least four lines for the bars.
    return QSize(std::max({300, barras, leyenda}), std::max(150, alto));
}

QSize GraficaCaras::sizeHint() const { return minimumSizeHint().expandedTo(QSize(360, 180)); }

// The one place that fixes the plot's rectangle; scale, bars, lines and face numbers are all
// derived from it. With a height of 180 and a 16-pixel font the plot runs from y = 40 to 158,
// leaving 22 pixels below for the face numbers.
QRectF GraficaCaras::Area() const {
    const QFontMetrics fm(font());
    // Room for the key and the counts above the bars, the face numbers under them.
    return QRectF(8, 2 * fm.height() + 8, width() - 16, height() - 3 * fm.height() - 14);
}

// Pixels per throw. Both sides share the scale, so their bars can be compared, and the largest
// count fills the plot's height.
double GraficaCaras::Escala() const {
    // Starting at 1 rather than 0 keeps the division valid while no die has been thrown.
    uint64_t mayor = 1;
    for (const auto& d : dados_)
        for (const uint64_t c : d.caras) mayor = std::max(mayor, c);
    return Area().height() / static_cast<double>(mayor);
}

// `lado` is 0 or 1 and `cara` 1 to 6, one more than its index in `caras`. Each face's share of the
// width is split 14 % gap, 36 % White, 36 % Brown, 14 % gap: in a share of 60 pixels the bars
// start at 8.4 and 30 and end at 51.6.
QRectF GraficaCaras::Barra(int lado, int cara) const {
    const QRectF a = Area();
    const double grupo = a.width() / 6;
    const double ancho = grupo * 0.36;
    const double alto = static_cast<double>(dados_[lado].caras[cara - 1]) * Escala();
    const double x = a.left() + grupo * (cara - 1) + grupo * 0.14 + lado * ancho;
    // y grows downwards, so the bar's top is the base line less its height.
    return QRectF(x, a.bottom() - alto, ancho, alto);
}

void GraficaCaras::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF a = Area();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(a.bottomLeft(), a.bottomRight());
    // Each side's dashed line comes after its own bars and so lies over them; Brown's bars, drawn
    // later, cover White's line where they meet.
    for (int lado = 0; lado < 2; ++lado) {
        for (int cara = 1; cara <= 6; ++cara) {
            const QRectF r = Barra(lado, cara);
            p.setPen(QPen(lado == 0 ? QColor(120, 110, 90) : kCafe.darker(140), 1));
            p.setBrush(lado == 0 ? kBlanco : kCafe);
            p.drawRect(r);
            p.setPen(palette().color(QPalette::WindowText));
            // One text line high, ending a pixel above the bar and reaching 10 pixels past it on
            // both sides. A face never thrown has a flat bar and still gets its 0, just over the
            // base line.
            const QRectF texto(r.left() - 10, r.top() - fontMetrics().height() - 1, r.width() + 20, fontMetrics().height());
            p.drawText(texto, Qt::AlignHCenter | Qt::AlignBottom, QString::number(dados_[lado].caras[cara - 1]));
        }
        // What a fair die would give each face: a sixth of the side's throws.
        const double esperado = static_cast<double>(dados_[lado].Total()) / 6 * Escala();
        // Without throws the line would fall on the base line, so it is left out. With a Total()
        // of 120 it lies level with the top of a bar of 20.
        if (esperado > 0) {
            p.setPen(QPen(lado == 0 ? QColor(90, 90, 90) : kGranate, 1, Qt::DashLine));
            p.drawLine(QPointF(a.left(), a.bottom() - esperado), QPointF(a.right(), a.bottom() - esperado));
        }
    }
    // The key: which bar is whose, and what the dashed lines are.
    const QFontMetrics fm = fontMetrics();
    // `muestra` holds x by reference and moves it past what it drew, so the order of the calls is
    // the order in the key, and the dashed sample starts where Brown's text left off.
    double x = a.left();
    auto muestra = [&](const QColor& relleno, const QColor& borde, const QString& texto) {
        p.setPen(borde);
        p.setBrush(relleno);
        p.drawRect(QRectF(x, 4, fm.height() - 2, fm.height() - 2));
        x += fm.height() + 2;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QPointF(x, 2 + fm.ascent()), texto);
        x += fm.horizontalAdvance(texto) + 14;
    };
    muestra(kBlanco, QColor(120, 110, 90), tr("White"));
    muestra(kCafe, kCafe.darker(140), tr("Brown"));
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    // The middle of the sample squares: they start at 4 and are a line height less 2 tall, so
    // their centre is at 3 plus half a line.
    const double medio = 3 + fm.height() / 2.0;
    p.drawLine(QPointF(x, medio), QPointF(x + 18, medio));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QPointF(x + 22, 2 + fm.ascent()), tr("a fair die"));

    // Each number is centred in its face's whole share; as the gaps on both sides are equal, that
    // puts it between the White and the Brown bar.
    const double grupo = a.width() / 6;
    for (int cara = 1; cara <= 6; ++cara)
        p.drawText(QRectF(a.left() + grupo * (cara - 1), a.bottom() + 3, grupo, fontMetrics().height()),
                   Qt::AlignHCenter | Qt::AlignTop, QString::number(cara));
}

// ---- The loss per move over time ------------------------------------------------

GraficaPerdidas::GraficaPerdidas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setAccessibleName(tr("Mean loss per move, game by game"));
}

// The order given is the order drawn, and the first and last entries supply the dates. The size
// hints do not depend on the games, so a repaint is enough.
void GraficaPerdidas::SetJuegos(std::vector<JuegoRevisado> juegos) {
    juegos_ = std::move(juegos);
    update();
}

QString GraficaPerdidas::TextoVacio() { return tr("No reviewed games yet."); }

// Only the text of the empty chart and the font count here; more games just crowd the points.
QSize GraficaPerdidas::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return QSize(std::max(300, fm.horizontalAdvance(TextoVacio()) + 40), std::max(150, 8 * fm.height()));
}

QSize GraficaPerdidas::sizeHint() const { return minimumSizeHint().expandedTo(QSize(360, 220)); }

QRectF GraficaPerdidas::Area() const {
    const QFontMetrics fm(font());
    // The scale's figures on the left, the first and the last date under it.
    const double izquierda = fm.horizontalAdvance(QStringLiteral("00 %")) + 12;
    // Half a line is left free at the top because the highest figure is centred on its line and
    // sticks out above the plot. Under the plot remain two lines and 6 pixels, of which the dates
    // use one.
    return QRectF(izquierda, fm.height() / 2.0 + 4, width() - izquierda - 12, height() - 2.5 * fm.height() - 10);
}

// The top of the scale as a fraction: the first round step that holds the greatest loss. A
// greatest loss of 0.07 gives 0.1, one above 0.5 gives 1.0, and no games give 0.01. It is never
// zero, so Punto can divide by it.
double GraficaPerdidas::Tope() const {
    double mayor = 0;
    for (const JuegoRevisado& j : juegos_) mayor = std::max(mayor, j.perdida);
    for (const double tope : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5})
        if (mayor <= tope) return tope;
    return 1.0;
}

// Needs i below the number of games. Games are spaced evenly by their position, not by date: of
// five, the second lies a quarter of the way across.
QPointF GraficaPerdidas::Punto(size_t i) const {
    const QRectF a = Area();
    const double n = static_cast<double>(juegos_.size());
    // A single game goes in the centre, since n - 1 would be zero.
    const double x = n <= 1 ? a.center().x() : a.left() + a.width() * static_cast<double>(i) / (n - 1);
    // A loss of 0.03 under a top of 0.05 lies at 60 % of the height; the clamp keeps a value
    // outside the scale on the plot's edge.
    return {x, a.bottom() - a.height() * std::clamp(juegos_[i].perdida / Tope(), 0.0, 1.0)};
}

void GraficaPerdidas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const QColor texto = palette().color(QPalette::WindowText);
    // The return is needed as well as the text: further down front() and back() require at least
    // one game.
    if (juegos_.empty()) {
        p.setPen(texto);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, TextoVacio());
        return;
    }
    const QRectF a = Area();
    // The scale: a line at the top, the middle and the bottom, in per cent.
    const double tope = Tope();
    for (const double parte : {0.0, 0.5, 1.0}) {
        const double y = a.bottom() - a.height() * parte;
        p.setPen(QPen(palette().color(QPalette::Mid), 1, parte == 0.0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(texto);
        // The scale is a fraction and the figures are per cent: a top of 0.05 is labelled 0 %, 2.5
        // % and 5 %. The 'g' format drops needless zeros.
        const QString cifra = QString::number(100 * tope * parte, 'g', 3) + QStringLiteral(" %");
        p.drawText(QRectF(0, y - fm.height() / 2.0, a.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter, cifra);
    }
    // The games: a line through their points, each point a dot.
    QPainterPath camino;
    // With one game the path holds only a moveTo and draws nothing; the dot drawn later is what
    // shows it.
    for (size_t i = 0; i < juegos_.size(); ++i) {
        if (i == 0)
            camino.moveTo(Punto(i));
        else
            camino.lineTo(Punto(i));
    }
    // drawPath also fills with the current brush, which would colour the area between the curve
    // and its closing chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGranate, 2));
    p.drawPath(camino);
    p.setBrush(kGranate);
    p.setPen(Qt::NoPen);
    // Above 60 games the dots shrink, so that close neighbours run together less.
    const double radio = juegos_.size() > 60 ? 2 : 3.5;
    for (size_t i = 0; i < juegos_.size(); ++i) p.drawEllipse(Punto(i), radio, radio);
    // The first and the last game's dates under the plot.
    p.setPen(texto);
    const auto fecha = [](int64_t segundos) {
        return QLocale().toString(QDateTime::fromSecsSinceEpoch(segundos).date(), QLocale::ShortFormat);
    };
    const QRectF pie(a.left(), a.bottom() + 4, a.width(), fm.height());
    p.drawText(pie, Qt::AlignLeft | Qt::AlignTop, fecha(juegos_.front().fecha));
    // A lone game has its date at the left already; a second copy at the right would add nothing.
    if (juegos_.size() > 1) p.drawText(pie, Qt::AlignRight | Qt::AlignTop, fecha(juegos_.back().fecha));
}

// ---- The dialog -----------------------------------------------------------------

FrmEstadisticas::FrmEstadisticas(Estadisticas& estadisticas, QWidget* parent, std::function<void()> help)
    : QDialog(parent), estadisticas_(estadisticas) {
    setWindowTitle(tr("Statistics"));
    // F1 opens the help from here too, whatever has the focus.
    if (help) {
        // Made only for a callable `help`, because calling an empty std::function throws. The
        // dialog owns the shortcut, so the two end together.
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        f1->setContext(Qt::WindowShortcut);
        connect(f1, &QShortcut::activated, this, std::move(help));
    }
    auto* todo = new QVBoxLayout(this);
    Pestanas = new QTabWidget(this);
    todo->addWidget(Pestanas);
    // Page 0 is this run and page 1 all runs; Mostrar fills them by the same index, so the order
    // here and in its `totales` must agree.
    for (int i = 0; i < 2; ++i) {
        // Created without a parent: addTab hands the page to the tab widget, which then deletes it
        // with everything on it.
        auto* pagina = new QWidget;
        auto* columna = new QVBoxLayout(pagina);
        auto* juegos = new QGroupBox(tr("Games"), pagina);
        auto* juegosCaja = new QVBoxLayout(juegos);
        Partidas[i] = new QLabel(juegos);
        Partidas[i]->setObjectName(QStringLiteral("Partidas%1").arg(i));
        juegosCaja->addWidget(Partidas[i]);
        columna->addWidget(juegos);

        auto* dados = new QGroupBox(tr("Dice"), pagina);
        auto* dadosCaja = new QVBoxLayout(dados);
        Graficas[i] = new GraficaCaras(dados);
        // The stretch of 1 gives any spare height to the chart rather than to the texts.
        dadosCaja->addWidget(Graficas[i], 1);
        for (int lado = 0; lado < 2; ++lado) {
            Dados[i][lado] = new QLabel(dados);
            Dados[i][lado]->setObjectName(QStringLiteral("Dados%1%2").arg(i).arg(lado));
            Dados[i][lado]->setWordWrap(true);
            dadosCaja->addWidget(Dados[i][lado]);
        }
        columna->addWidget(dados, 1);
        Pestanas->addTab(pagina, i == 0 ? tr("This run") : tr("All runs"));
    }
    {
        auto* pagina = new QWidget;
        auto* columna = new QVBoxLayout(pagina);
        Perdidas = new GraficaPerdidas(pagina);
        Perdidas->setObjectName(QStringLiteral("Perdidas"));
        columna->addWidget(Perdidas, 1);
        PerdidasTexto = new QLabel(pagina);
        PerdidasTexto->setObjectName(QStringLiteral("PerdidasTexto"));
        PerdidasTexto->setWordWrap(true);
        columna->addWidget(PerdidasTexto);
        Pestanas->addTab(pagina, tr("Loss per move"));
    }
    auto* botones = new QDialogButtonBox(this);
    BtnReiniciar = botones->addButton(tr("&Reset"), QDialogButtonBox::ResetRole);
    BtnCerrar = botones->addButton(QDialogButtonBox::Close);
    todo->addWidget(botones);
    connect(BtnReiniciar, &QPushButton::clicked, this, &FrmEstadisticas::BtnReiniciar_Click);
    // The button box does not close a dialog by itself, so this connection is what makes the
    // button work.
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Enter then closes the dialog instead of starting a reset.
    BtnCerrar->setDefault(true);
    // Has to come after all widgets exist, as it writes to each of them, and before the measuring
    // below, as empty labels would ask for too little room.
    Mostrar();
    // At least the usual size, and as much as the texts need in the system's
    // font: the wrapped lines under the chart ask for their height at the
    // width they get, which the layout alone does not give a window.
    const int ancho = std::max(460, sizeHint().width());
    // The height is asked for at the final width, so `ancho` comes first. If the hint is 400 by
    // 500 and the wrapped texts need 560 at a width of 460, the window becomes 460 by 560.
    const int alto = std::max({520, sizeHint().height(), layout()->totalHeightForWidth(ancho)});
    setMinimumSize(ancho, alto);
    resize(ancho, alto);
}

QString FrmEstadisticas::TextoVeredicto(const std::array<uint64_t, 6>& caras) {
    switch (Juzgar(caras)) {
        case Veredicto::PocosDatos: return tr("too few throws to judge");
        case Veredicto::Justo: return tr("consistent with fair dice");
        case Veredicto::Injusto: return tr("not consistent with fair dice");
    }
    // Reached only by a value outside the cases above. With no default case, a compiler that
    // checks switches over enums can point out a verdict added later.
    return {};
}

// Reads everything afresh from estadisticas_ and overwrites all texts and charts, so it serves
// both the first display and the one after a reset.
void FrmEstadisticas::Mostrar() {
    const std::array<Totales, 2> totales = {estadisticas_.EstaVez(), estadisticas_.Siempre()};
    for (int i = 0; i < 2; ++i) {
        // The first index of `ganadas` is 0 for two players and 1 to 3 for the computer's levels.
        // The second is 0 for won and 1 for lost, or with two players 0 for White's wins and 1 for
        // Brown's.
        const Totales& t = totales[i];
        Partidas[i]->setText(
            tr("vs. Computer, Beginner: won %1, lost %2").arg(t.ganadas[1][0]).arg(t.ganadas[1][1]) + u'\n' +
            tr("vs. Computer, Advanced: won %1, lost %2").arg(t.ganadas[2][0]).arg(t.ganadas[2][1]) + u'\n' +
            tr("vs. Computer, Expert: won %1, lost %2").arg(t.ganadas[3][0]).arg(t.ganadas[3][1]) + u'\n' +
            tr("Two players: white won %1, brown won %2").arg(t.ganadas[0][0]).arg(t.ganadas[0][1]));
        for (int lado = 0; lado < 2; ++lado) {
            const DadosDeUnLado& d = t.dados[lado];
            QString caras;
            for (int k = 0; k < 6; ++k) caras += (k ? QStringLiteral(", ") : QString()) + QString::number(d.caras[k]);
            // arg() replaces the lowest numbered marker left, so the calls follow the numbers. The
            // bare per cent sign in "1 % limit" stays as it is, because no digit follows it.
            Dados[i][lado]->setText(
                (lado == 0 ? tr("White: %1 rolls, %2 doubles; faces 1 to 6: %3.")
                           : tr("Brown: %1 rolls, %2 doubles; faces 1 to 6: %3."))
                    .arg(d.tiradas)
                    .arg(d.dobles)
                    .arg(caras) +
                u' ' +
                tr("Chi-square %1 (1 % limit %2): %3.")
                    .arg(ChiCuadrado(d.caras), 0, 'f', 2)
                    .arg(kChiCuadrado1Por100, 0, 'f', 3)
                    .arg(TextoVeredicto(d.caras)));
        }
        Graficas[i]->SetDados(t.dados);
    }
    const std::vector<JuegoRevisado> revisados = estadisticas_.Revisados();
    if (revisados.empty()) {
        PerdidasTexto->setText(tr("Each game you finish is reviewed by the Expert, when its weights are at hand, "
                                  "and its mean loss per move is shown here."));
    } else {
        double suma = 0;
        // The mean covers the last ten games, or all when there are fewer: with 23 games indices
        // 13 to 22, with 4 all four. This branch has at least one game, so neither back() nor the
        // division meets an empty list.
        const size_t ultimos = std::min<size_t>(revisados.size(), 10);
        for (size_t i = revisados.size() - ultimos; i < revisados.size(); ++i) suma += revisados[i].perdida;
        PerdidasTexto->setText(tr("Reviewed games: %1. The latest lost %2 per move; the last %3, %4 on average.")
                                   .arg(revisados.size())
                                   .arg(QString::number(100 * revisados.back().perdida, 'f', 1) + QStringLiteral(" %"))
                                   .arg(ultimos)
                                   .arg(QString::number(100 * suma / static_cast<double>(ultimos), 'f', 1) +
                                        QStringLiteral(" %")));
    }
    // Also done with an empty list, so that after a reset the old curve gives way to the chart's
    // empty text.
    Perdidas->SetJuegos(revisados);
}

void FrmEstadisticas::BtnReiniciar_Click() {
    const auto respuesta =
        QMessageBox::question(this, tr("Reset Statistics"),
                              tr("Set every count back to zero, for this run and for all runs?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default, and whatever answer is not Yes leaves the counts alone.
    if (respuesta != QMessageBox::Yes) return;
    // A failure is reported but does not end the method: the display is refreshed either way and
    // shows what estadisticas_ then holds.
    if (!estadisticas_.Reiniciar())
        QMessageBox::warning(this, tr("Reset Statistics"), tr("The statistics could not be saved."));
    Mostrar();
}

}  // namespace dorvane
