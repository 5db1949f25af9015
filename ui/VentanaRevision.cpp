// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VentanaRevision.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <climits>
#include <utility>

#include "game/Colocar.h"
#include "game/HostMudo.h"
#include "game/Mat.h"
#include "game/Notacion.h"
#include "ui/BoardView.h"
#include "ui/Narrador.h"

namespace dorvane {

// Reviews a recorded game turn by turn and shows the judgements in a list, with a summary above
// and the chosen position on a small board beside it. Revisar copies the record, Llenar builds the
// rows, and a timer then calls JuzgarUnPoco, which judges turns in order for a short while and
// returns to the event loop. Judgement i belongs to turn i, so the number of judgements is also
// the index of the next turn to judge. Mostrar draws a turn whether or not it has been judged, and
// is called again as judgements arrive. The totals for each side are added up once the review is
// over.
std::array<ResumenDeLado, 2> Resumir(const Registro& registro, const std::vector<Revision>& juicios) {
    std::array<ResumenDeLado, 2> lados{};
    // Stops at the shorter of the two, so a review that is only partly done can be summed as well.
    for (size_t i = 0; i < juicios.size() && i < registro.turnos.size(); ++i) {
        const Revision& j = juicios[i];
        // A forced turn offered no choice, so it enters neither the count nor the loss and cannot
        // flatter the mean.
        if (j.marca == Marca::Forzada) continue;
        // Slot 0 is white and slot 1 brown, the order in which LlenarResumen reads them.
        ResumenDeLado& r = lados[static_cast<size_t>(Lado(registro.turnos[i].color))];
        ++r.juzgadas;
        r.perdida += j.perdida;
        if (j.marca == Marca::Dudosa) ++r.dudosas;
        if (j.marca == Marca::Error) ++r.errores;
        if (j.marca == Marca::Pifia) ++r.pifias;
    }
    return lados;
}

namespace {

// The small board: this share of the main board's design size.
constexpr qreal kEscalaTablero = 0.62;

// Row tints by mark: light, so the black text reads on them in any theme.
QColor Tinte(Marca m) {
    switch (m) {
        case Marca::Dudosa: return QColor(255, 243, 176);
        case Marca::Error: return QColor(255, 206, 150);
        case Marca::Pifia: return QColor(255, 163, 163);
        // An invalid colour, which LlenarJuicio takes to mean that the row keeps the theme's own.
        default: return {};
    }
}

// The loss is a fraction: 0.123 becomes "12.3 %".
QString Porcentaje(double perdida) { return QString::number(100.0 * perdida, 'f', 1) + QStringLiteral(" %"); }

std::vector<PasoTurno> Pasos(const TurnoJugado& t) {
    std::vector<PasoTurno> pasos;
    for (const PasoJugado& p : t.pasos) pasos.push_back(p.paso);
    return pasos;
}

// Only the first n entries of the turn's steps are in use.
std::vector<PasoTurno> Pasos(const TurnoCompleto& t) { return {t.pasos.begin(), t.pasos.begin() + t.n}; }

}  // namespace

VentanaRevision::VentanaRevision(const Red& red, std::function<Registro()> actual, std::function<void()> ayuda,
                                 std::function<QString(const ErrorMat&)> textoError, QWidget* parent)
    : QDialog(parent),
      host_(std::make_unique<HostMudo>()),
      tablero_(programa_, *host_),
      revisor_(red),
      actual_(std::move(actual)),
      textoError_(std::move(textoError)) {
    setObjectName(QStringLiteral("VentanaRevision"));
    setWindowTitle(tr("Review Game"));
    // With an interval of zero the timer fires whenever the event loop has nothing else waiting,
    // so the review goes on while the window still answers.
    pasos_.setInterval(0);
    connect(&pasos_, &QTimer::timeout, this, [this] { JuzgarUnPoco(); });
    programa_.Sonido = false;

    Resumen = new QLabel;
    Resumen->setObjectName(QStringLiteral("lblResumen"));
    // Plain text, because the summary shows player names read from files: markup in a name appears
    // as typed.
    Resumen->setTextFormat(Qt::PlainText);
    Resumen->setWordWrap(true);
    Resumen->setAccessibleName(tr("Summary"));
    // Tab stops at it, so that a screen reader reads it.
    Resumen->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Resumen->setFocusPolicy(Qt::StrongFocus);

    Lista = new QTableWidget(0, 5);
    Lista->setObjectName(QStringLiteral("lstRevision"));
    Lista->setHorizontalHeaderLabels({tr("Side"), tr("Move"), tr("Loss"), tr("Mark"), tr("Best move")});
    Lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Lista->horizontalHeader()->setStretchLastSection(true);
    Lista->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setTabKeyNavigation(false);  // Tab goes on to the buttons
    Lista->setWordWrap(false);
    Lista->setAccessibleName(tr("Moves reviewed"));
    // Lets eventFilter take Home and End before the table does.
    Lista->installEventFilter(this);
    const QFontMetrics fm = Lista->fontMetrics();
    // Room for a long row, measured in the list's own font, with 80 pixels added for the cell
    // margins and the frame.
    Lista->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Brown 66: 24/18(2) 13/7(2) 12.3 % Doubtful 24/18(2) 13/7(2)")) + 80);
    connect(Lista, &QTableWidget::currentCellChanged, this, [this](int fila) {
        // The row is -1 when the table has no current cell, and must not be turned into a size_t.
        if (fila >= 0) Mostrar(static_cast<size_t>(fila));
    });

    vista_ = new BoardView(tablero_);
    vista_->setObjectName(QStringLiteral("tableroRevision"));
    vista_->setFocusPolicy(Qt::NoFocus);  // read-only: the keys stay with the list
    vista_->setAccessibleName(tr("The position before the move"));
    tablero_.Cargar_Controles();
    tablero_.Ordenar();
    tablero_.Dimensionar_Tableros();
    vista_->SetGuias(true);
    vista_->SetEscala(BoardView::kEscalaFija * kEscalaTablero);
    // The case's own maroon ground around it, as in the main window.
    auto* fondo = new QWidget;
    // Without this the widget would not paint the background colour set in its palette.
    fondo->setAutoFillBackground(true);
    QPalette paleta = fondo->palette();
    paleta.setColor(QPalette::Window, QColor(128, 0, 0));
    fondo->setPalette(paleta);
    auto* fondoCapa = new QVBoxLayout(fondo);
    fondoCapa->setContentsMargins(6, 6, 6, 6);
    fondoCapa->addWidget(vista_, 0, Qt::AlignCenter);

    Leyenda = new QLabel;
    Leyenda->setObjectName(QStringLiteral("lblLeyenda"));
    Leyenda->setTextFormat(Qt::RichText);
    Leyenda->setWordWrap(true);
    // The label is rich text for the sake of the coloured squares, so the translated words are
    // escaped before they go in.
    Leyenda->setText(
        QStringLiteral("<span style=\"color:#3c9bd2\">&#9632;</span> %1 &nbsp;&nbsp; "
                       "<span style=\"color:#d8ab1e\">&#9632;</span> %2")
            .arg(tr("blue arrows: the move played").toHtmlEscaped(), tr("gold arrows: the best move").toHtmlEscaped()));
    Detalle = new QLabel;
    Detalle->setObjectName(QStringLiteral("lblDetalle"));
    Detalle->setTextFormat(Qt::PlainText);
    Detalle->setWordWrap(true);
    // Two lines are reserved from the start, so going from a short text to a longer one does not
    // shift the layout.
    Detalle->setMinimumHeight(Detalle->fontMetrics().lineSpacing() * 2);
    Detalle->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* botones = new QDialogButtonBox;
    BtnActual = botones->addButton(tr("&Current Game"), QDialogButtonBox::ActionRole);
    BtnActual->setObjectName(QStringLiteral("btnActual"));
    BtnAbrir = botones->addButton(tr("&Open..."), QDialogButtonBox::ActionRole);
    BtnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    BtnCerrar = botones->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    BtnCerrar->setObjectName(QStringLiteral("btnCerrar"));
    // In a dialog a push button is an automatic default, and Enter pressed in the list would click
    // one of them.
    for (QPushButton* b : {BtnActual, BtnAbrir, BtnCerrar}) b->setAutoDefault(false);
    connect(BtnActual, &QPushButton::clicked, this, [this] { RevisarActual(); });
    connect(BtnAbrir, &QPushButton::clicked, this, [this] {
        const QString ruta = QFileDialog::getOpenFileName(this, tr("Review a Game from a File"), QDir::homePath(),
                                                          tr("Match files (*.mat);;All files (*)"));
        // An empty path means that the player cancelled.
        if (!ruta.isEmpty()) AbrirArchivo(ruta);
    });
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(fondo);
    derecha->addWidget(Leyenda);
    derecha->addWidget(Detalle);
    derecha->addStretch(1);
    auto* centro = new QHBoxLayout;
    centro->addWidget(Lista, 1);
    centro->addLayout(derecha);
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(Resumen);
    capas->addLayout(centro, 1);
    capas->addWidget(botones);

    if (ayuda) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        // The key works whichever control of this window has the focus.
        f1->setContext(Qt::WindowShortcut);
        connect(f1, &QShortcut::activated, this, std::move(ayuda));
    }
    // At least 980 by 480, and more when the layout asks for it, as with a larger font or longer
    // translations.
    resize(std::max(sizeHint().width(), 980), std::max(sizeHint().height(), 480));
}

VentanaRevision::~VentanaRevision() {
    // The view goes before the board it draws, which is a member of this window.
    pasos_.stop();
    // Deleting a child widget also takes it out of its parent, so the base class will not delete
    // it a second time.
    delete vista_;
}

QString VentanaRevision::TextoMarca(Marca marca) {
    switch (marca) {
        case Marca::Forzada: return tr("Forced");
        // A good move gets no text: its cell in the list stays blank and Mostrar puts no mark
        // before the sentence.
        case Marca::Buena: return {};
        case Marca::Dudosa: return tr("Doubtful");
        case Marca::Error: return tr("Error");
        case Marca::Pifia: return tr("Blunder");
    }
    return {};
}

void VentanaRevision::RevisarActual() {
    if (actual_) Revisar(actual_());
}

void VentanaRevision::Revisar(const Registro& registro) {
    // A copy of its own, since AbrirArchivo passes a game from a list that is gone when it
    // returns, and the game being played may go on meanwhile.
    registro_ = registro;
    // A turn still under way has no move yet: it is left out.
    if (registro_.ganador == 0 && !registro_.turnos.empty() && !registro_.turnos.back().pasado &&
        !registro_.TurnoValido(registro_.turnos.size() - 1))
        registro_.turnos.pop_back();
    // Cleared before Llenar runs: Llenar shows the first turn, and Mostrar would pair it with the
    // previous game's judgement.
    juicios_.clear();
    juicios_.reserve(registro_.turnos.size());
    // The review starts from the game's opening position; this same member goes to the reviser
    // with each turn in order, so turns must not be skipped or judged out of turn.
    antesDelSiguiente_ = registro_.inicio;
    Llenar();
    // A long game takes some tens of milliseconds: it is judged a few turns at
    // a time from the event loop, each row filled as its turn is judged.
    if (!registro_.turnos.empty()) pasos_.start();
    // Written again because Llenar wrote it with the timer stopped, before the review had begun.
    LlenarResumen();
}

// One slice of the review, run by the timer. The clock is read only between turns, so a turn once
// begun is finished and the slice may last a little longer than kRebanadaRevisionMs.
void VentanaRevision::JuzgarUnPoco() {
    QElapsedTimer reloj;
    reloj.start();
    const std::optional<size_t> mostrado = mostrado_;
    while (juicios_.size() < registro_.turnos.size() && reloj.elapsed() < kRebanadaRevisionMs) {
        const size_t i = juicios_.size();
        juicios_.push_back(revisor_.RevisarTurno(registro_.turnos[i], registro_.regla, antesDelSiguiente_));
        // The row is filled straight after the push_back, since LlenarJuicio reads juicios_[i].
        LlenarJuicio(i);
    }
    // Stopped before the summary is written, so that the last slice leaves the totals there and
    // not the progress line.
    if (juicios_.size() == registro_.turnos.size()) pasos_.stop();
    LlenarResumen();
    // The row shown gets its judgement once it has one.
    if (mostrado && *mostrado < juicios_.size()) Mostrar(*mostrado);
}

// False when the file cannot be read, when the player cancels the choice of game, or when the
// index does not exist; the review on show then stays as it was. A caller that gives `juego` gets
// no question, and a file with a single game asks none either.
bool VentanaRevision::AbrirArchivo(const QString& ruta, std::optional<size_t> juego) {
    auto leidos = AbrirMat(ruta.toStdString());
    if (const auto* e = std::get_if<ErrorMat>(&leidos)) {
        // Path and reason go in with a single call to arg(), so a path that happens to contain
        // "%2" is not filled with the reason.
        QMessageBox::warning(this, tr("Review Game"),
                             tr("The games in %1 cannot be read: %2")
                                 .arg(QDir::toNativeSeparators(ruta), textoError_ ? textoError_(*e) : QString()));
        return false;
    }
    const auto& juegos = std::get<std::vector<Registro>>(leidos);
    size_t elegido = juego.value_or(0);
    if (!juego && juegos.size() > 1) {
        QStringList nombres;
        for (size_t i = 0; i < juegos.size(); ++i) {
            const Registro& r = juegos[i];
            // The number in front keeps the entries apart even when two games have the same
            // players and length, so the text chosen leads back to the right index.
            nombres << tr("Game %1: %2 against %3 (turns: %4)")
                           .arg(i + 1)
                           .arg(QString::fromStdString(r.nombres[0]), QString::fromStdString(r.nombres[1]))
                           .arg(r.turnos.size());
        }
        bool ok = false;
        const QString eleccion = QInputDialog::getItem(this, tr("Review Game"),
                                                       tr("The file holds %1 games. Which one?").arg(juegos.size()),
                                                       nombres, 0, false, &ok);
        if (!ok) return false;
        // The dialog returns the text, not the position. Should it not be found, indexOf gives -1
        // and the first game is taken.
        elegido = static_cast<size_t>(std::max<qsizetype>(nombres.indexOf(eleccion), 0));
    }
    // Covers an index given by the caller that is past the end, and a file without games, where
    // even 0 is out of range.
    if (elegido >= juegos.size()) return false;
    Revisar(juegos[elegido]);
    return true;
}

// Shows one of three states: no turns, a progress line while the review runs, or one line for each
// side. Resumir is not called on a partial review, so the totals do not keep changing before the
// reader's eyes.
void VentanaRevision::LlenarResumen() {
    QStringList lineas;
    if (registro_.turnos.empty()) {
        lineas << tr("The game has no moves to review yet.");
    } else if (Revisando()) {
        lineas << tr("Reviewing: %1 of %2 moves\u2026").arg(juicios_.size()).arg(registro_.turnos.size());
    } else {
        const auto lados = Resumir(registro_, juicios_);
        for (size_t l = 0; l < 2; ++l) {
            const ResumenDeLado& r = lados[l];
            QString lado = l == 0 ? tr("White") : tr("Brown");
            // A name that is only the side's own, as a new game records it, is not repeated.
            const std::string& nombre = registro_.nombres[l];
            // The comparison is with the English words, as the record holds them, and not with the
            // translated ones.
            if (!nombre.empty() && nombre != (l == 0 ? "White" : "Brown"))
                lado += QStringLiteral(" (") + QString::fromStdString(nombre) + u')';
            lineas << tr("%1 \u2014 moves judged: %2, doubtful: %3, errors: %4, blunders: %5; mean loss per move: %6")
                          .arg(lado)
                          .arg(r.juzgadas)
                          .arg(r.dudosas)
                          .arg(r.errores)
                          .arg(r.pifias)
                          .arg(Porcentaje(r.Media()));
        }
    }
    Resumen->setText(lineas.join(u'\n'));
}

// Builds the table anew from registro_, with the judgement columns still empty. It leaves the
// timer stopped, and Revisar starts it again when there are turns to judge.
void VentanaRevision::Llenar() {
    pasos_.stop();
    LlenarResumen();
    Lista->clearContents();
    Lista->setRowCount(static_cast<int>(registro_.turnos.size()));
    for (size_t i = 0; i < registro_.turnos.size(); ++i) {
        const TurnoJugado& t = registro_.turnos[i];
        QString jugada = QString::fromStdString(FormatearTurno(t));
        if (t.pasado) jugada += QLatin1Char(' ') + tr("(pass)");
        // The last three cells are left blank for LlenarJuicio to fill.
        const QString celdas[5] = {t.color == kBlanca ? tr("White") : tr("Brown"), jugada, QString(), QString(), QString()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item. Every cell must get one, blank or not,
            // because LlenarJuicio uses item() without testing for null.
            Lista->setItem(static_cast<int>(i), c, item);
        }
    }
    mostrado_.reset();
    if (!registro_.turnos.empty()) {
        Lista->setCurrentCell(0, 0);
        // Called outright because the table signals only a change: if row 0 was already current,
        // setCurrentCell says nothing and the previous game's position would stay on the board.
        Mostrar(0);
    } else {
        // Without turns there is nothing to choose, so the board, the text and both sets of arrows
        // are cleared of the previous game.
        Colocar(tablero_, Disposicion{});
        Detalle->clear();
        vista_->LimpiarJugada();
        vista_->LimpiarPista();
    }
    // The arrow keys walk the moves at once, without a click first.
    Lista->setFocus();
}

// Completes a row that Llenar made, once juicios_ holds its judgement.
void VentanaRevision::LlenarJuicio(size_t i) {
    const TurnoJugado& t = registro_.turnos[i];
    const Revision& j = juicios_[i];
    const int fila = static_cast<int>(i);
    // The position before the turn's first step, from which the notation can tell which steps hit.
    const Posicion antes = registro_.En(i, 0).posicion;
    const QString mejor = j.mejorTurno.n == 0 ? QString() : JugadaEnNotacion(t.color, antes, Pasos(j.mejorTurno));
    Lista->item(fila, 2)->setText(j.marca == Marca::Forzada ? QString() : Porcentaje(j.perdida));
    Lista->item(fila, 3)->setText(TextoMarca(j.marca));
    // The best move is named only where it beats the one played; with no loss it would add
    // nothing.
    Lista->item(fila, 4)->setText(j.marca == Marca::Forzada || j.perdida <= 0 ? QString() : mejor);
    for (int c = 0; c < 5; ++c) {
        QTableWidgetItem* item = Lista->item(fila, c);
        if (const QColor tinte = Tinte(j.marca); tinte.isValid()) {
            item->setBackground(tinte);
            // The tints are light, so the text is made black even where the theme's own text is
            // light.
            item->setForeground(Qt::black);
        } else if (j.marca == Marca::Forzada) {
            // Forced turns are greyed, as there was nothing to decide in them.
            item->setForeground(Lista->palette().color(QPalette::Disabled, QPalette::Text));
        }
        // This rests on the order of the values in Marca: where a new mark is placed there decides
        // whether it is shown in bold.
        if (c == 3 && j.marca >= Marca::Error) {
            QFont negrita = item->font();
            negrita.setBold(true);
            item->setFont(negrita);
        }
    }
}

// Puts a turn on the board and in the text below it. It runs when the list's current cell changes,
// when a game is loaded, and after a slice of the review if the turn on show has been judged, so
// it must give the same result however often it is called.
void VentanaRevision::Mostrar(size_t turno) {
    if (turno >= registro_.turnos.size()) return;
    mostrado_ = turno;
    const TurnoJugado& t = registro_.turnos[turno];
    // Stands in for a judgement that does not exist yet. It is a named local because `j` refers to
    // it until the end of the method.
    const Revision sinJuicio{};
    const bool juzgada = turno < juicios_.size();
    const Revision& j = juzgada ? juicios_[turno] : sinJuicio;
    const Posicion antes = registro_.En(turno, 0).posicion;

    Disposicion d;
    for (size_t p = 0; p < 24; ++p) d.puntos[p] = antes.puntos[p];
    d.barraBlanca = antes.barra[0];
    d.barraCafe = antes.barra[1];
    Colocar(tablero_, d);
    // Copied after Colocar, so that it holds the new position: a state taken earlier would bring
    // back the old chips when it is set below.
    Estado e = tablero_.estado();
    e.Turno = t.color;
    e.Valor_Dado1 = t.dado1;
    e.Valor_Dado2 = t.dado2;
    // The dice get both the value and the face, so what is drawn agrees with the roll in the
    // state.
    e.Dado[0].Cara = t.dado1;
    e.Dado[1].Cara = t.dado2;
    e.Dado[0].Visible = e.Dado[1].Visible = true;
    tablero_.SetEstado(e);
    vista_->Sync();

    // The move played in blue, nearer the case's edges than the best in gold.
    const std::vector<PasoTurno> jugados = Pasos(t);
    // The old arrows are removed before the new ones are shown, here and for the best move; a turn
    // with no best move would otherwise keep the gold arrows of the one before.
    vista_->LimpiarJugada();
    vista_->MostrarJugada(jugados, t.color, INT_MAX, kCorrimiento);
    vista_->LimpiarPista();
    if (j.mejorTurno.n > 0) vista_->MostrarPista(Pasos(j.mejorTurno), t.color);

    const QString lado = t.color == kBlanca ? tr("White") : tr("Brown");
    const QString jugada = jugados.empty() ? tr("no move") : JugadaEnNotacion(t.color, antes, jugados);
    QString texto;
    if (!juzgada)
        texto = tr("Turn %1, %2 rolled %3-%4: %5, not reviewed yet.").arg(turno + 1).arg(lado).arg(t.dado1).arg(t.dado2).arg(jugada);
    else if (j.marca == Marca::Forzada)
        texto = tr("Turn %1, %2 rolled %3-%4: %5, forced.").arg(turno + 1).arg(lado).arg(t.dado1).arg(t.dado2).arg(jugada);
    else if (j.perdida <= 0)
        texto = tr("Turn %1, %2 rolled %3-%4: %5, the best move.").arg(turno + 1).arg(lado).arg(t.dado1).arg(t.dado2).arg(jugada);
    else
        texto = tr("Turn %1, %2 rolled %3-%4: %5 loses %6; best %7.")
                    .arg(turno + 1)
                    .arg(lado)
                    .arg(t.dado1)
                    .arg(t.dado2)
                    .arg(jugada, Porcentaje(j.perdida), JugadaEnNotacion(t.color, antes, Pasos(j.mejorTurno)));
    if (const QString marca = TextoMarca(j.marca); juzgada && !marca.isEmpty() && j.marca != Marca::Forzada)
        texto = marca + QStringLiteral(". ") + texto;
    Detalle->setText(texto);
}

bool VentanaRevision::eventFilter(QObject* objeto, QEvent* evento) {
    // Home and End go to the first and the last move, not along the row.
    if (objeto == Lista && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->key() == Qt::Key_Home || tecla->key() == Qt::Key_End) && Lista->rowCount() > 0) {
            // The column stays where it was; with no current cell it is -1 and becomes 0. Changing
            // the current cell also brings the turn onto the board through the list's signal.
            Lista->setCurrentCell(tecla->key() == Qt::Key_Home ? 0 : Lista->rowCount() - 1,
                                  std::max(Lista->currentColumn(), 0));
            // The key ends here, or the table would go on to handle it in its own way.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace dorvane
