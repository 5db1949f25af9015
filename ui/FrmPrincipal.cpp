// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FrmPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

#include "dialogs/Form1.h"
#include "dialogs/FrmEstadisticas.h"
#include "dialogs/FrmVolado.h"
#include "game/Mat.h"
#include "game/Notacion.h"
#include "game/Partida.h"
#include "game/Registro.h"
#include "ui/BoardView.h"
#include "ui/Escritorio.h"
#include "ui/JugadaEscrita.h"
#include "ui/LineaDeEstado.h"
#include "ui/Mensajes.h"
#include "ui/Narrador.h"
#include "ui/VentanaRevision.h"
#include "translations/Idioma.h"

namespace dorvane {

namespace {

// The files the game finds beside itself, logged when found (turn on with
// QT_LOGGING_RULES="dorvane.files.info=true").
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)

constexpr qreal kTwipsPorPixel = 15;

// One generator per run, seeded once from the system's entropy.
std::mt19937_64 Sembrar() {
    std::random_device rd;
    const auto ahora = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq semilla{rd(), rd(), rd(), rd(), ahora};
    return std::mt19937_64(semilla);
}

// The position, the dice and the side to move, in one number: a hint is drawn
// for one of these and goes when it changes.
uint64_t ClavePista(const Board& b) {
    const Dados d = Dados::De(b.estado());
    return Posicion::De(b.estado()).Hash() ^ (static_cast<uint64_t>(d.v1) | static_cast<uint64_t>(d.v2) << 4 |
                                     static_cast<uint64_t>(d.vis1) << 8 | static_cast<uint64_t>(d.vis2) << 9 |
                                     static_cast<uint64_t>(d.dobles) << 10 |
                                     static_cast<uint64_t>(b.estado().Turno + 1) << 12);
}

// The maroon ground around the case; it tells the window when it changes size.
class Fondo : public QWidget {
public:
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize) onResize();
    }
};

}  // namespace

FrmPrincipal::FrmPrincipal(AcercaEstado& acerca, QString programDir, QWidget* parent)
    : QMainWindow(parent),
      acerca_(acerca),
      programDir_(std::move(programDir)),
      azar_(Sembrar()),
      board_(programa_, *this),
      computer_(board_),
      sonidos_(altavoz::Crear(programDir_)),
      configuracion_(programDir_),
      estadisticas_(configuracion_.Archivo()),
      redExperto_((programDir_ + QStringLiteral("/dorvane-expert-2.dvnn")).toStdString()) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    connect(&revisionFinalPasos_, &QTimer::timeout, this, [this] { AvanzarRevisionFinal(false); });
    setWindowTitle(QStringLiteral("Dorvane"));
    setWindowIcon(QIcon(Dibujo(QStringLiteral("icono"))));

    auto* fondo = new Fondo;
    fondo->setObjectName(QStringLiteral("Fondo"));
    fondo->setAutoFillBackground(true);
    QPalette paleta = fondo->palette();
    paleta.setColor(QPalette::Window, QColor(128, 0, 0));
    fondo->setPalette(paleta);
    fondo->onResize = [this] { Form_Resize(); };
    fondo_ = fondo;
    setCentralWidget(fondo_);

    view_ = new BoardView(board_, fondo_);
    view_->setObjectName(QStringLiteral("Estuche"));
    view_->move(12, 8);
    view_->onPress = [this](ImagenId chip, int16_t boton) {
        view_->LimpiarPista();  // the person acts: the hint has done its part
        auto arrastre = chip.tipo == ImagenId::Tipo::Blanca ? board_.Blanca_MouseDown(chip.Index, boton)
                                                            : board_.Cafe_MouseDown(chip.Index, boton);
        Dibujar();
        return arrastre;
    };
    view_->onDrop = [this](Ficha_Ref chip, std::optional<ImagenId> destino) {
        if (!destino) return;
        using T = ImagenId::Tipo;
        switch (destino->tipo) {
            case T::Blanca: board_.Blanca_DragDrop(destino->Index, chip); break;
            case T::Cafe: board_.Cafe_DragDrop(destino->Index, chip); break;
            case T::Triangle: board_.Triangle_DragDrop(destino->Index, chip); break;
            case T::Adios: board_.Adios_DragDrop(destino->Index, chip); break;
            default: return;  // the case, a board half, a die: nothing takes the chip
        }
        Dibujar();
    };

    CrearMenus();
    board_.SetComputer(&computer_);

    // The status line sits under the client area, which keeps its size.
    estado_ = new QLabel;
    estado_->setObjectName(QStringLiteral("lblEstado"));
    estado_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // never widens the window
    pips_ = new QLabel;
    pips_->setObjectName(QStringLiteral("lblPips"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(estado_, 1);
    statusBar()->addPermanentWidget(pips_);
    MostrarEstado();

    // F1 opens help from anywhere in the window, whatever has the focus.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { Form_KeyDown(112); });

    // A session that ends closes the window without asking. The session manager
    // first asks the game to commit its data, then, once every program has
    // agreed, sends the quit: only that quit closes without asking. A logout
    // cancelled in between sends none, and Exit and the close box ask again.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { sesionTerminando_ = true; });
    qApp->installEventFilter(this);
    pensamiento_.setMaxThreadCount(1);
    pensamiento_.setExpiryTimeout(2000);  // no thread waits about between games

    resize(qRound(kClienteAncho / kTwipsPorPixel),
           qRound(kClienteAlto / kTwipsPorPixel) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

FrmPrincipal::~FrmPrincipal() {
    // Before the board it answers to goes.
    delete volado_;
}

void FrmPrincipal::CrearMenus() {
    auto accion = [this](QMenu* menu, const QString& texto, const char* nombre) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    QMenu* mnuGame = menuBar()->addMenu(tr("&Game"));
    mnuGame->setObjectName(QStringLiteral("mnuGame"));
    mnuNew_ = accion(mnuGame, tr("vs. &Player"), "mnuNew");
    mnuNew_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    mnuGame->addSeparator();
    mnuVs_ = accion(mnuGame, tr("&vs. Computer"), "mnuVs");
    mnuVs_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuGame->addSeparator();
    mnuDeshacer_ = accion(mnuGame, tr("&Undo Move"), "mnuDeshacer");
    mnuDeshacer_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuDeshacer_->setEnabled(false);  // nothing to take back before a game
    QAction* mnuEscribir = accion(mnuGame, tr("&Type Move..."), "mnuEscribir");
    mnuEscribir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(mnuEscribir, &QAction::triggered, this, [this] { mnuEscribir_Click(); });
    mnuGame->addSeparator();
    mnuReanudar_ = accion(mnuGame, tr("&Resume Last Game"), "mnuReanudar");
    mnuReanudar_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuReanudar_->setEnabled(QFileInfo(ArchivoPartida()).isFile());
    mnuAbrir_ = accion(mnuGame, tr("&Open Game..."), "mnuAbrir");
    mnuAbrir_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuGuardarComo_ = accion(mnuGame, tr("&Save Game As..."), "mnuGuardarComo");
    mnuGuardarComo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuRevisar_ = accion(mnuGame, tr("&Review Game..."), "mnuRevisar");
    mnuRevisar_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // Unavailable while the Expert's weights are missing or cannot be used.
    const auto revisable = [this] {
        mnuRevisar_->setEnabled(redExperto_.Intentado() ? redExperto_.Obtener() != nullptr
                                                        : QFileInfo(QString::fromStdString(redExperto_.Ruta())).isFile());
    };
    revisable();
    connect(mnuGame, &QMenu::aboutToShow, this, revisable);
    connect(mnuRevisar_, &QAction::triggered, this, [this] { mnuRevisar_Click(); });
    mnuGame->addSeparator();
    mnuEstadisticas_ = accion(mnuGame, tr("&Statistics..."), "mnuEstadisticas");

    QMenu* mnuOpciones = menuBar()->addMenu(tr("&Options"));
    mnuOpciones->setObjectName(QStringLiteral("mnuOpciones"));
    mnuPasar_ = accion(mnuOpciones, tr("&Pass"), "mnuPasar");
    mnuPasar_->setShortcut(QKeySequence(Qt::Key_F9));
    mnuHint_ = accion(mnuOpciones, tr("&Hint"), "mnuHint");
    mnuHint_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuHint_->setEnabled(false);
    mnuOpciones->addSeparator();
    mnuLevel_ = mnuOpciones->addMenu(tr("Level"));
    mnuLevel_->setObjectName(QStringLiteral("mnuLevel"));
    mnuLev_[0] = accion(mnuLevel_, tr("&Beginner"), "mnuLev0");
    mnuLev_[1] = mnuLevel_->addSeparator();
    mnuLev_[1]->setObjectName(QStringLiteral("mnuLev1"));
    mnuLev_[2] = accion(mnuLevel_, tr("&Advanced"), "mnuLev2");
    mnuLev_[0]->setCheckable(true);
    mnuLev_[2]->setCheckable(true);
    mnuLev3_ = accion(mnuLevel_, tr("&Expert"), "mnuLev3");
    mnuLev3_->setCheckable(true);
    mnuEstandar_ = accion(mnuOpciones, tr("&Standard Move Rule"), "mnuEstandar");
    mnuEstandar_->setCheckable(true);
    mnuTutor_ = accion(mnuOpciones, tr("&Tutor"), "mnuTutor");
    mnuTutor_->setCheckable(true);
    mnuOpciones->addSeparator();
    mnuSonido_ = accion(mnuOpciones, tr("&Sound"), "mnuSonido");
    mnuSonido_->setCheckable(true);
    mnuSonido_->setEnabled(false);  // until a sound device is found
    mnuOpciones->addSeparator();
    mnuVel_ = accion(mnuOpciones, tr("Speed..."), "mnuVel");

    QMenu* mnuVer = menuBar()->addMenu(tr("&View"));
    mnuVer->setObjectName(QStringLiteral("mnuVer"));
    mnuAjustar_ = accion(mnuVer, tr("&Fit Board to Window"), "mnuAjustar");
    mnuAjustar_->setCheckable(true);
    mnuAjustar_->setChecked(true);
    mnuGuias_ = accion(mnuVer, tr("Show &Guides"), "mnuGuias");
    mnuGuias_->setCheckable(true);
    mnuGuias_->setChecked(true);
    mnuJugadas_ = accion(mnuVer, tr("&Move List"), "mnuJugadas");
    mnuJugadas_->setCheckable(true);

    QMenu* mnuAyuda = menuBar()->addMenu(tr("&Help"));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuCont_ = accion(mnuAyuda, tr("&Contents        F1"), "mnuCont");
    mnuIndice_ = accion(mnuAyuda, tr("&Index"), "mnuIndice");
    mnuAyuda->addSeparator();
    mnuAcerca_ = accion(mnuAyuda, tr("About..."), "mnuAcerca");
    mnuSalir_ = menuBar()->addAction(tr("E&xit"));
    mnuSalir_->setObjectName(QStringLiteral("mnuSalir"));

    auto reglas = [this](auto f) {
        return [this, f] {
            f();
            Dibujar();
        };
    };
    connect(mnuNew_, &QAction::triggered, this, reglas([this] {
                programa_.Estandar = mnuEstandar_->isChecked();  // a game keeps the rule it began with
                board_.mnuNew_Click();
            }));
    connect(mnuVs_, &QAction::triggered, this, reglas([this] {
                programa_.Estandar = mnuEstandar_->isChecked();
                // The Expert's weights are read when its first game starts;
                // without them the game is played at Advanced.
                if (mnuLev3_->isChecked() && !ExpertoListo()) mnuLev_Click(2);
                board_.mnuVs_Click();
            }));
    connect(mnuHint_, &QAction::triggered, this, [this] { mnuHint_Click(); });
    connect(mnuPasar_, &QAction::triggered, this, reglas([this] { board_.mnuPasar_Click(); }));
    connect(mnuDeshacer_, &QAction::triggered, this, reglas([this] {
                // A chip still held belongs to the move being taken back.
                view_->CancelarArrastre();
                board_.mnuDeshacer_Click();
            }));
    connect(mnuEstadisticas_, &QAction::triggered, this, [this] { mnuEstadisticas_Click(); });
    connect(mnuLev_[0], &QAction::triggered, this, [this] { mnuLev_Click(0); });
    connect(mnuLev_[2], &QAction::triggered, this, [this] { mnuLev_Click(2); });
    connect(mnuLev3_, &QAction::triggered, this, [this] { mnuLev_Click(3); });
    connect(mnuSonido_, &QAction::triggered, this, [this] { mnuSonido_Click(); });
    connect(mnuVel_, &QAction::triggered, this, [this] { mnuVel_Click(); });
    connect(mnuCont_, &QAction::triggered, this, [this] { mnuCont_Click(); });
    connect(mnuIndice_, &QAction::triggered, this, [this] { mnuIndice_Click(); });
    connect(mnuAcerca_, &QAction::triggered, this, [this] { mnuAcerca_Click(); });
    connect(mnuSalir_, &QAction::triggered, this, [this] { mnuSalir_Click(); });
    connect(mnuAjustar_, &QAction::toggled, this, [this] { Form_Resize(); });
    connect(mnuGuias_, &QAction::triggered, this, [this] { mnuGuias_Click(); });
    connect(mnuReanudar_, &QAction::triggered, this, [this] { mnuReanudar_Click(); });
    connect(mnuAbrir_, &QAction::triggered, this, [this] { mnuAbrir_Click(); });
    connect(mnuGuardarComo_, &QAction::triggered, this, [this] { mnuGuardarComo_Click(); });
    connect(mnuJugadas_, &QAction::triggered, this, [this] { mnuJugadas_Click(); });
    connect(mnuEstandar_, &QAction::triggered, this, [this] { mnuEstandar_Click(); });
    connect(mnuTutor_, &QAction::triggered, this, [this] { mnuTutor_Click(); });

    // The move list: a panel on the right of the board, which keeps the rest.
    panel_ = new QDockWidget(tr("Move List"), this);
    panel_->setObjectName(QStringLiteral("panelJugadas"));
    panel_->setFeatures(QDockWidget::NoDockWidgetFeatures);  // shown and hidden from the View menu
    panel_->setAllowedAreas(Qt::RightDockWidgetArea);
    lista_ = new QTableWidget(0, 2, panel_);
    lista_->setObjectName(QStringLiteral("lstJugadas"));
    lista_->setHorizontalHeaderLabels({tr("White"), tr("Brown")});
    lista_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lista_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setWordWrap(false);
    lista_->setFocusPolicy(Qt::StrongFocus);
    lista_->setAccessibleName(tr("Move List"));
    const int columna = lista_->fontMetrics().horizontalAdvance(QStringLiteral("66: 24/18(2) 13/7(2) ")) + 8;
    lista_->setMinimumWidth(2 * columna + lista_->verticalHeader()->sizeHint().width() + 24);
    panel_->setWidget(lista_);
    addDockWidget(Qt::RightDockWidgetArea, panel_);
    panel_->hide();
}

QAction* FrmPrincipal::Accion(const char* nombre) const {
    return findChild<QAction*>(QString::fromLatin1(nombre));
}

QWidget* FrmPrincipal::Estuche() const { return view_; }

// ---- Start-up and the window's own events ------------------------------------------

void FrmPrincipal::Form_Load() {
    archivoAyuda_ = EnElIdioma(programDir_ + QLatin1Char('/') +
                    QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".qhc"));
    if (QFileInfo(archivoAyuda_).isFile()) qCInfo(lcArchivos).noquote() << "help" << QFileInfo(archivoAyuda_).absoluteFilePath();
    board_.Cargar_Controles();
    board_.Ordenar();
    showMaximized();
    // Without a window manager nobody maximises the window and it would stay at
    // its restored size: where it is known that none runs, the window fills the
    // screen itself at once, before it is first drawn; otherwise once a manager
    // would have done it (one that ignores the request leaves it to that).
    if (!GestorDeVentanas()) LlenarPantalla();
    QTimer::singleShot(500, this, [this] { LlenarPantalla(); });
    // Moved to a screen of another pixel density, the board is drawn for it.
    if (QWindow* ventana = windowHandle())
        connect(ventana, &QWindow::screenChanged, this, [this] { Form_Resize(); });
    Dibujar();
    // The window is drawn with the chips placed before the rest; no input runs
    // in this pass, so no command can come before the settings are applied.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    board_.Dimensionar_Tableros();
    Aplicar_Ajustes();
    Dibujar();
}

void FrmPrincipal::Preparar() {
    create();  // the window itself, unmapped: showing it then only maps it
    for (QWidget* w : {static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(statusBar())}) {
        QImage borrador(w->sizeHint().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        w->render(&borrador);
    }
}

void FrmPrincipal::LlenarPantalla() {
    if (!(windowState() & Qt::WindowMaximized) || screen() == nullptr) return;
    const QRect libre = screen()->availableGeometry();
    const QRect marco = frameGeometry();
    if (marco.width() >= libre.width() && marco.height() >= libre.height()) return;
    if (view_ != nullptr) view_->SinReposo();
    setGeometry(libre);
}

void FrmPrincipal::Form_Resize() {
    if (view_ == nullptr || fondo_ == nullptr) return;
    const Encaje encaje = Encajar(fondo_->size(), mnuAjustar_->isChecked());
    view_->SetEscala(encaje.escala);
    view_->move(encaje.origen);
}

void FrmPrincipal::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void FrmPrincipal::Form_KeyDown(int keyCode) {
    if (keyCode == 112) Ayuda().ShowTopic(helpContext_);
}

void FrmPrincipal::Dibujar() {
    if (view_ == nullptr) return;
    view_->Sync();
    if (mnuDeshacer_ != nullptr) mnuDeshacer_->setEnabled(board_.PuedeDeshacer());
    if (mnuHint_ != nullptr) mnuHint_->setEnabled(PersonaAMover());
    // The arrows stay until the position or the dice change.
    if (!view_->Pista().empty() && ClavePista(board_) != pistaPara_) view_->LimpiarPista();
    // After every turn the unfinished game is kept: a crash loses at most the turn under way.
    const std::pair<uint32_t, size_t> clave{board_.Generacion(), board_.registro().turnos.size()};
    if (clave != guardada_ && !board_.registro().turnos.empty()) {
        guardada_ = clave;
        GuardarPartida();
    }
    ActualizarJugadas();
    Tutor();
    MostrarEstado();
}

void FrmPrincipal::MostrarEstado() {
    if (estado_ == nullptr) return;
    QString turno = eligiendo_ ? LineaDeEstado::Eligiendo() : LineaDeEstado::Turno(board_);
    // The hint in words too, while its arrows are shown.
    if (view_ != nullptr && !view_->PistaPasos().empty()) turno += QStringLiteral("   ") + TextoDePista();
    if (!eligiendo_ && !tutorTexto_.isEmpty()) turno += QStringLiteral("   ") + tutorTexto_;
    if (!eligiendo_ && mnuReanudar_ != nullptr && mnuReanudar_->isEnabled() && !board_.estado().Jugando &&
        !board_.EnCurso())
        turno += QLatin1Char(' ') + tr("A saved game can be resumed: Resume Last Game (Ctrl+R).");
    const QString pips = LineaDeEstado::Pips(board_);
    if (estado_->text() != turno) estado_->setText(turno);
    if (pips_->text() != pips) pips_->setText(pips);
}

// A modal box swallows the release of a drag held while it opens: the drag ends
// before it, and a later release drops nothing.
void FrmPrincipal::AntesDeUnDialogo() {
    if (view_ == nullptr) return;
    view_->CancelarArrastre();
    view_->Sync();
}

// ---- Settings -------------------------------------------------------------------

void FrmPrincipal::Aplicar_Ajustes() {
    const Ajustes a = configuracion_.Leer();
    mnuSonido_->setChecked(a.sonido);
    mnuLev_[0]->setChecked(a.principiante);
    mnuLev_[2]->setChecked(!a.principiante && !a.experto);
    mnuLev3_->setChecked(!a.principiante && a.experto);
    programa_.Velocidad = a.velocidad;
    mnuAjustar_->setChecked(a.ajustar);
    mnuEstandar_->setChecked(a.estandar);
    mnuTutor_->setChecked(a.tutor);
    programa_.Estandar = a.estandar;
    if (mnuJugadas_->isChecked() != a.jugadas) {
        mnuJugadas_->setChecked(a.jugadas);
        mnuJugadas_Click();
    }
    if (mnuGuias_->isChecked() != a.guias) {
        mnuGuias_->setChecked(a.guias);
        mnuGuias_Click();
    }
    // Without a sound device the item stays greyed out and keeps the stored
    // choice; the effects stay off.
    programa_.Sonido = mnuSonido_->isChecked();
    if (altavoz::HayDispositivo())
        mnuSonido_->setEnabled(true);
    else
        programa_.Sonido = false;
}

void FrmPrincipal::Escribir_Ajustes() {
    Ajustes a;
    a.sonido = mnuSonido_->isChecked();
    a.principiante = mnuLev_[0]->isChecked();
    a.experto = mnuLev3_->isChecked();
    a.velocidad = programa_.Velocidad;
    a.ajustar = mnuAjustar_->isChecked();
    a.guias = mnuGuias_->isChecked();
    a.jugadas = mnuJugadas_->isChecked();
    a.estandar = mnuEstandar_->isChecked();
    a.tutor = mnuTutor_->isChecked();
    // The statistics go into the same file, after the preferences, with the
    // last game's review whole.
    AvanzarRevisionFinal(true);
    const bool preferencias = configuracion_.Escribir(a);
    const bool estadisticas = estadisticas_.Guardar();
    if (!estadisticas || !preferencias)
        MessageBox(configuracion_.MensajeNoSeGuardo(!preferencias, !estadisticas).toStdString(), "Dorvane",
                   Estilo::Exclamacion);
    else if (!configuracion_.Respaldo().isEmpty())
        MessageBox(configuracion_.MensajeRespaldo().toStdString(), "Dorvane", Estilo::Informacion);
}

// ---- Menu commands -------------------------------------------------------------------

void FrmPrincipal::mnuLev_Click(int index) {
    if (index == 3 && !ExpertoListo()) {
        mnuLev3_->setChecked(false);  // the level stays as it was
        return;
    }
    mnuLev_[0]->setChecked(index == 0);
    mnuLev_[2]->setChecked(index == 2);
    mnuLev3_->setChecked(index == 3);
    programa_.Nivel = index == 0 ? 1 : index == 3 ? 3 : 2;
}

bool FrmPrincipal::ExpertoListo() {
    const Red* red = redExperto_.Obtener();
    if (red == nullptr) {
        const QString texto = tr("The Expert level is unavailable: its weights file cannot be used (%1).\n\n%2")
                                  .arg(QString::fromStdString(redExperto_.Error()),
                                       QDir::toNativeSeparators(QString::fromStdString(redExperto_.Ruta())));
        MessageBox(texto.toStdString(), "Dorvane", Estilo::Exclamacion);
        return false;
    }
    if (!computer_.ExpertoDisponible()) computer_.SetRed(red);
    return true;
}

bool FrmPrincipal::PersonaAMover() const {
    const Estado& e = board_.estado();
    if (!e.Jugando || (!e.Dado[0].Visible && !e.Dado[1].Visible)) return false;
    const bool computadora = e.Turno == kCafe && (programa_.Nivel != 0 || board_.TurnoDeComputadora());
    return !computadora;
}

void FrmPrincipal::mnuHint_Click() {
    if (pensandoPista_ || !PersonaAMover() || !ExpertoListo()) return;
    // Chosen away from the window's thread, on the one brown's turns are thought
    // on: a close call takes long enough to be felt. The thought keeps its own
    // inputs and its own Expert; one still held by a thought is left to it.
    if (!pista_ || pista_.use_count() > 1) pista_ = std::make_shared<Experto>(*redExperto_.Obtener(), Experto::kNivel);
    const Estado& e = board_.estado();
    const Posicion pos = Posicion::De(e);
    const Dados dados = Dados::De(e);
    const int16_t lado = e.Turno;
    const Regla regla = programa_.Estandar ? Regla::Estandar : Regla::Libre;  // the game's rule
    const uint64_t clave = ClavePista(board_);
    const uint32_t partida = board_.Generacion();
    auto eleccion = std::make_shared<TurnoCompleto>();
    pensandoPista_ = true;
    Pensar(
        [experto = pista_, eleccion, pos, dados, lado, regla] {
            experto->SetRegla(regla);
            *eleccion = experto->Elegir(pos, dados, lado);
        },
        [this, eleccion, clave, partida, lado] {
            pensandoPista_ = false;
            // A hint belongs to one turn: once the board has moved on, or another
            // game has begun, it says nothing.
            if (ClavePista(board_) != clave || board_.Generacion() != partida || !PersonaAMover()) return;
            const TurnoCompleto& t = *eleccion;
            if (t.n == 0) {
                MessageBox(tr("No chip can move with these dice: the turn can only be passed.").toStdString(), "Dorvane",
                           Estilo::Informacion);
                return;
            }
            view_->MostrarPista(std::vector<PasoTurno>(t.pasos.begin(), t.pasos.begin() + t.n), lado);
            pistaPara_ = clave;
            MostrarEstado();
            view_->Anunciar(TextoDePista());
        });
}

QString FrmPrincipal::TextoDePista() const {
    const Estado& e = board_.estado();
    return tr("Hint: %1").arg(JugadaEnNotacion(e.Turno, Posicion::De(e), view_->PistaPasos()));
}

void FrmPrincipal::mnuSonido_Click() {
    mnuSonido_->setChecked(!programa_.Sonido);
    programa_.Sonido = !programa_.Sonido;
}

void FrmPrincipal::mnuVel_Click() {
    AntesDeUnDialogo();
    dorvane::mnuVel_Click(programa_, this);
}

void FrmPrincipal::mnuCont_Click() { Ayuda().ShowContents(); }

void FrmPrincipal::mnuIndice_Click() { Ayuda().ShowIndex(); }

void FrmPrincipal::mnuAcerca_Click() {
    AntesDeUnDialogo();
    FrmAbout::mnuAcerca_Click(acerca_, programDir_, this);
}

void FrmPrincipal::mnuSalir_Click() { close(); }

void FrmPrincipal::mnuEstadisticas_Click() {
    AntesDeUnDialogo();
    AvanzarRevisionFinal(true);  // the game just won is in the chart
    FrmEstadisticas dialogo(estadisticas_, this, [this] { Form_KeyDown(112); });
    dialogo.exec();
}

void FrmPrincipal::mnuEscribir_Click() {
    // One window, kept from turn to turn; it does not block the board.
    auto* ventana = findChild<JugadaEscrita*>();
    if (ventana == nullptr)
        ventana = new JugadaEscrita(board_, *view_, [this] { return PersonaAMover(); }, [this] { Form_KeyDown(112); },
                                    this);
    // Pass, Undo and Hint keep their keys there.
    ventana->addActions({mnuPasar_, mnuDeshacer_, mnuHint_});
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    ventana->Campo->setFocus();
}

void FrmPrincipal::mnuGuias_Click() {
    const bool on = mnuGuias_->isChecked();
    view_->SetGuias(on);
    MostrarEstado();
    // A restored window keeps its client area: it grows or shrinks by the line;
    // a maximised one does so when it is restored.
    const int linea = on ? statusBar()->sizeHint().height() : -statusBar()->height();
    statusBar()->setVisible(on);
    if (Restaurada())
        resize(width(), height() + linea);
    else
        alturaPendiente_ += linea;
}

bool FrmPrincipal::Restaurada() const {
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void FrmPrincipal::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || alturaPendiente_ == 0 || !Restaurada()) return;
    // Restored: once the window manager has given back the restored size.
    QTimer::singleShot(0, this, [this] {
        if (alturaPendiente_ == 0 || !Restaurada()) return;
        const QRect normal = normalGeometry();
        resize(normal.width(), normal.height() + std::exchange(alturaPendiente_, 0));
    });
}

Visor_Ayuda& FrmPrincipal::Ayuda() {
    AntesDeUnDialogo();  // the help comes up over the board, or its error box does
    if (!ayuda_) ayuda_ = ayuda::Crear(archivoAyuda_);
    return *ayuda_;
}

// ---- Closing ----------------------------------------------------------------------

void FrmPrincipal::CerrarForzado() {
    forzado_ = true;
    close();
}

void FrmPrincipal::closeEvent(QCloseEvent* e) { Form_QueryUnload(e); }

bool FrmPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == qApp && evento->type() == QEvent::Quit && sesionTerminando_ && isVisible()) CerrarForzado();
    // A box or dialog closes: the rules it held go on.
    if (evento->type() == QEvent::Hide && !diferidos_.empty() && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->isWindow())
        QTimer::singleShot(0, this, [this] { Retomar(); });
    return QMainWindow::eventFilter(objeto, evento);
}

void FrmPrincipal::Form_QueryUnload(QCloseEvent* e) {
    if (!forzado_) {
        if (MessageBox(tr("\xC2\xBF Are you sure you want to quit ?").toStdString(), tr("\xC2\xBF Exit ?").toStdString(),
                       Estilo::SiNo | Estilo::Pregunta) !=
            Boton::Si) {
            e->ignore();
            return;
        }
        Escribir_Ajustes();
    }
    // The game under way is kept for Resume Last Game, however the program ends.
    GuardarPartida();
    // A turn waiting in a yield stops there; nothing more is played.
    board_.Abandonar();
    if (ayuda_) ayuda_->Close();
    e->accept();
}

// ---- What the rules ask of the window ----------------------------------------------------

void FrmPrincipal::PlaySound(std::string_view file) { sonidos_->Play(file); }

void FrmPrincipal::SystemBeep() { QApplication::beep(); }

int FrmPrincipal::MessageBox(std::string_view text, std::string_view title, int style) {
    AntesDeUnDialogo();
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    switch (style & 0x70) {
        case Estilo::Critico: icono = QMessageBox::Critical; break;
        case Estilo::Pregunta: icono = QMessageBox::Question; break;
        case Estilo::Exclamacion: icono = QMessageBox::Warning; break;
        case Estilo::Informacion: icono = QMessageBox::Information; break;
        default: break;
    }
    const bool siNo = (style & 7) == Estilo::SiNo;
    QMessageBox box(icono, TraducirMensaje(title), TraducirMensaje(text),
                    siNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, isVisible() ? this : nullptr);
    switch (box.exec()) {
        case QMessageBox::Yes: return Boton::Si;
        case QMessageBox::No: return Boton::No;
        default: return Boton::Ok;
    }
}

void FrmPrincipal::Ceder(std::function<void()> seguir) {
    Dibujar();
    // The window lives for a short slice: repaint, input and menu commands all
    // run from the event loop, and the computer's pause is felt at its speed.
    QTimer::singleShot(std::max(rebanada_, 0), Qt::PreciseTimer, this,
                       [this, seguir = std::move(seguir)]() mutable { Seguir(std::move(seguir)); });
}

void FrmPrincipal::Pensar(std::function<void()> trabajo, std::function<void()> hecho) {
    pensamiento_.start([this, trabajo = std::move(trabajo), hecho = std::move(hecho)]() mutable {
        trabajo();
        trabajo = nullptr;  // what it held is let go before the rules hear of it
        QMetaObject::invokeMethod(
            this, [this, hecho = std::move(hecho)]() mutable { Seguir(std::move(hecho)); }, Qt::QueuedConnection);
    });
}

void FrmPrincipal::Seguir(std::function<void()> seguir) {
    if (QApplication::activeModalWidget() != nullptr) {
        diferidos_.push_back(std::move(seguir));
        return;
    }
    seguir();
    Dibujar();
}

void FrmPrincipal::Retomar() {
    if (QApplication::activeModalWidget() != nullptr) return;  // another box is up: its closing comes back here
    for (auto& seguir : std::exchange(diferidos_, {})) Seguir(std::move(seguir));
}

void FrmPrincipal::ShowStartingPlayer(std::function<void(int16_t)> elegido) {
    AntesDeUnDialogo();
    auto* dialogo = new FrmVolado(programa_, [this] { return Random(); }, [this] { Form_KeyDown(112); }, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowModality(Qt::ApplicationModal);
    volado_ = dialogo;
    eligiendo_ = true;
    MostrarEstado();
    connect(dialogo, &QDialog::finished, this, [this, dialogo, elegido = std::move(elegido)] {
        eligiendo_ = false;
        MostrarEstado();
        elegido(dialogo->Turno());
        Dibujar();
    });
    dialogo->show();
}

double FrmPrincipal::Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(azar_); }

void FrmPrincipal::SetBusy(bool busy) {
    if (busy) {
        ++ocupado_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (ocupado_ > 0) {
        --ocupado_;
        QApplication::restoreOverrideCursor();
    }
}

bool FrmPrincipal::SoundItemEnabled() const { return mnuSonido_->isEnabled(); }

bool FrmPrincipal::BeginnerChecked() const { return mnuLev_[0]->isChecked(); }

bool FrmPrincipal::ExpertChecked() const { return mnuLev3_->isChecked(); }

// Every roll of the game counts, both sides', the computer's included. The
// starting-player throws do not: they are single dice that only choose who begins.
void FrmPrincipal::DiceRolled(int16_t side, int16_t d1, int16_t d2) { estadisticas_.Tirada(side, d1, d2); }

void FrmPrincipal::GameWon(int16_t winner) {
    estadisticas_.Partida(programa_.Nivel, winner);
    RevisarParaEstadisticas(programa_.Nivel);
    // A finished game is not resumed.
    QFile::remove(ArchivoPartida());
    guardada_ = {board_.Generacion(), 0};
    if (mnuReanudar_ != nullptr) mnuReanudar_->setEnabled(false);
    // Kept at once: a run that ends without a confirmed exit keeps its finished games.
    estadisticas_.Guardar();
}

}  // namespace dorvane

namespace dorvane {

namespace {

// Why a match file cannot be opened, in the window's language, the line named.
QString TextoDelError(const ErrorMat& e) {
    QString motivo;
    switch (e.motivo) {
        case MotivoMat::Grande: motivo = FrmPrincipal::tr("the file is larger than 4 MiB"); break;
        case MotivoMat::Binario: motivo = FrmPrincipal::tr("it is not text"); break;
        case MotivoMat::Encabezado: motivo = FrmPrincipal::tr("no \"point match\" line comes before the games"); break;
        case MotivoMat::SinJuegos: motivo = FrmPrincipal::tr("the file holds no game"); break;
        case MotivoMat::Nombres: motivo = FrmPrincipal::tr("the players' names and scores were expected"); break;
        case MotivoMat::Doblaje:
            motivo = FrmPrincipal::tr("the doubling cube was used, and only games without it can be opened");
            break;
        case MotivoMat::Linea: motivo = FrmPrincipal::tr("it is not a line of a match file"); break;
        case MotivoMat::Jugada: motivo = FrmPrincipal::tr("a move cannot be read"); break;
        case MotivoMat::Ilegal: motivo = FrmPrincipal::tr("a move the rules do not allow"); break;
        case MotivoMat::Orden: motivo = FrmPrincipal::tr("a turn is out of turn"); break;
        case MotivoMat::DespuesDelFin: motivo = FrmPrincipal::tr("a move comes after the game was won"); break;
        case MotivoMat::Inicio: motivo = FrmPrincipal::tr("the game does not begin at the starting position"); break;
    }
    if (e.jugada) {
        QString porque;
        switch (e.jugada->motivo) {
            case MotivoNotacion::Vacia: porque = FrmPrincipal::tr("no move was given"); break;
            case MotivoNotacion::Malformada: porque = FrmPrincipal::tr("not a move in the notation"); break;
            case MotivoNotacion::PuntoInvalido: porque = FrmPrincipal::tr("no such point"); break;
            case MotivoNotacion::SinFicha: porque = FrmPrincipal::tr("no chip of the side stands there"); break;
            case MotivoNotacion::BarraPrimero: porque = FrmPrincipal::tr("a chip on the bar has to enter first"); break;
            case MotivoNotacion::Atras: porque = FrmPrincipal::tr("against the direction of play"); break;
            case MotivoNotacion::Bloqueado: porque = FrmPrincipal::tr("the point is held by the other side"); break;
            case MotivoNotacion::NoEnCasa: porque = FrmPrincipal::tr("not every chip is home"); break;
            case MotivoNotacion::SinDado: porque = FrmPrincipal::tr("no die fits"); break;
            case MotivoNotacion::NoPermitido: porque = FrmPrincipal::tr("the standard rule forbids it"); break;
        }
        motivo = FrmPrincipal::tr("%1 (\"%2\": %3)").arg(motivo, QString::fromStdString(e.jugada->ficha), porque);
    }
    if (e.linea == 0) return e.texto.empty() ? motivo : motivo + QStringLiteral(" (") + QString::fromStdString(e.texto) + QLatin1Char(')');
    return FrmPrincipal::tr("line %1: %2").arg(e.linea).arg(motivo);
}

}  // namespace

// ---- The game kept, saved and opened ----------------------------------------------------

QString FrmPrincipal::ArchivoPartida() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Dorvane/partida.mat");
}

void FrmPrincipal::GuardarPartida() {
    const Registro& r = board_.registro();
    if (r.turnos.empty()) return;  // no game on the board: a kept one stays
    if (r.ganador != 0) {
        QFile::remove(ArchivoPartida());
        mnuReanudar_->setEnabled(false);
        return;
    }
    const std::string texto = EscribirPartida({r, programa_.Nivel, board_.Tirados()});
    std::string error;
    if (texto.empty() || !EscribirAtomico(ArchivoPartida().toStdString(), texto, error))
        qWarning().noquote() << "Dorvane: the game could not be kept in" << ArchivoPartida() << QString::fromStdString(error);
    // The game kept now is the one on the board: there is nothing else to resume.
    mnuReanudar_->setEnabled(false);
    guardada_.first = board_.Generacion();
}

bool FrmPrincipal::JugarDesde(const Registro& registro, uint8_t nivel, const std::vector<std::array<int16_t, 2>>& tirados) {
    if (nivel == 3 && !ExpertoListo()) nivel = 2;  // said why; the game goes on at Advanced
    view_->CancelarArrastre();
    view_->LimpiarPista();
    const bool sonido = programa_.Sonido;
    if (!board_.Reproducir(registro, nivel, tirados)) return false;
    programa_.Sonido = sonido;
    if (nivel != 0) mnuLev_Click(nivel == 1 ? 0 : nivel);
    // Kept again at once: from now on the file is this game's.
    guardada_ = {board_.Generacion(), board_.registro().turnos.size()};
    GuardarPartida();
    Dibujar();
    return true;
}

void FrmPrincipal::mnuReanudar_Click() {
    const QString ruta = ArchivoPartida();
    QString motivo;
    QFile f(ruta);
    QByteArray datos;
    if (!f.open(QIODevice::ReadOnly))
        motivo = f.errorString();
    else if (f.size() > static_cast<qint64>(kMaximoMat) + 65536)
        motivo = tr("the file is larger than 4 MiB");
    else
        datos = f.readAll();
    f.close();
    if (motivo.isEmpty()) {
        auto leida = LeerPartida(std::string_view(datos.constData(), static_cast<size_t>(datos.size())));
        if (auto* p = std::get_if<PartidaGuardada>(&leida)) {
            if (JugarDesde(p->registro, p->nivel, p->tirados)) return;
            motivo = tr("its moves do not replay by the game's rules");
        } else {
            qWarning().noquote() << "Dorvane: the kept game" << ruta << "cannot be read:"
                                 << QString::fromStdString(std::get<std::string>(leida));
            motivo = tr("the file is damaged or was not written by Dorvane");
        }
    }
    // The file is kept aside, for whoever wants to look at it, and never read again.
    const QString aparte = ruta + QStringLiteral(".damaged");
    QFile::remove(aparte);
    QFile::rename(ruta, aparte);
    mnuReanudar_->setEnabled(false);
    MessageBox(tr("The saved game cannot be resumed (%1). The file was kept as %2.")
                   .arg(motivo, QDir::toNativeSeparators(aparte))
                   .toStdString(),
               "Dorvane", Estilo::Exclamacion);
    Dibujar();
}

void FrmPrincipal::mnuGuardarComo_Click() {
    AntesDeUnDialogo();
    if (board_.registro().turnos.empty()) {
        MessageBox(tr("There is no game to save yet.").toStdString(), "Dorvane", Estilo::Informacion);
        return;
    }
    QString ruta = QFileDialog::getSaveFileName(this, tr("Save Game As"), QDir::homePath() + QStringLiteral("/dorvane.mat"),
                                                tr("Match files (*.mat)"));
    if (ruta.isEmpty()) return;
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".mat");
    GuardarPartidaEn(ruta);
}

bool FrmPrincipal::GuardarPartidaEn(const QString& ruta) {
    const auto mat = EscribirMat({board_.registro()});
    std::string error;
    if (const auto* e = std::get_if<ErrorMat>(&mat))
        error = Describir(*e);
    else if (EscribirAtomico(ruta.toStdString(), std::get<std::string>(mat), error))
        return true;
    MessageBox(tr("The game could not be saved in %1 (%2).")
                   .arg(QDir::toNativeSeparators(ruta), QString::fromStdString(error))
                   .toStdString(),
               "Dorvane", Estilo::Exclamacion);
    return false;
}

void FrmPrincipal::mnuAbrir_Click() {
    AntesDeUnDialogo();
    const QString ruta =
        QFileDialog::getOpenFileName(this, tr("Open Game"), QDir::homePath(), tr("Match files (*.mat);;All files (*)"));
    if (!ruta.isEmpty()) AbrirPartida(ruta);
}

bool FrmPrincipal::AbrirPartida(const QString& ruta) {
    SetBusy(true);  // a large file takes a moment to read
    auto juegos = AbrirMat(ruta.toStdString());
    SetBusy(false);
    QString motivo;
    if (const auto* e = std::get_if<ErrorMat>(&juegos)) {
        motivo = TextoDelError(*e);
    } else {
        // The file's last game, to its last position. A brown named as one of
        // the computer's levels is played by the computer at that level.
        const Registro& r = std::get<std::vector<Registro>>(juegos).back();
        const std::string& cafe = r.nombres[static_cast<size_t>(Lado(kCafe))];
        const uint8_t nivel = cafe == "Beginner" ? 1 : cafe == "Advanced" ? 2 : cafe == "Expert" ? 3 : 0;
        if (JugarDesde(r, nivel, {})) return true;
        motivo = r.turnos.empty() ? tr("the game has no moves") : tr("its moves do not replay by the game's rules");
    }
    MessageBox(tr("The game in %1 cannot be opened: %2").arg(QDir::toNativeSeparators(ruta), motivo).toStdString(),
               "Dorvane", Estilo::Exclamacion);
    return false;
}

// ---- The move list and the move rule --------------------------------------------------------

void FrmPrincipal::mnuJugadas_Click() {
    panel_->setVisible(mnuJugadas_->isChecked());
    textosLista_.clear();
    ActualizarJugadas();
}

void FrmPrincipal::ActualizarJugadas() {
    if (lista_ == nullptr || panel_->isHidden()) return;
    const Registro& r = board_.registro();
    std::vector<QString> textos;
    textos.reserve(r.turnos.size() + 1);
    for (const TurnoJugado& t : r.turnos) {
        QString texto = QString::fromStdString(FormatearTurno(t));
        if (t.pasado) texto += QLatin1Char(' ') + tr("(pass)");
        textos.push_back(texto);
    }
    textos.push_back(QString::number(r.ganador));  // the current turn's mark goes with the game's end
    if (textos == textosLista_) return;
    textosLista_ = textos;

    // Rows by turn number, white's turn on the left and brown's on the right,
    // as a match file writes them; the first turn of a game brown began is on the right.
    const size_t n = r.turnos.size();
    const size_t desfase = n > 0 && r.turnos.front().color == kCafe ? 1 : 0;
    const int filas = static_cast<int>((n + desfase + 1) / 2);
    lista_->clearContents();
    lista_->setRowCount(filas);
    QStringList numeros;
    for (int i = 0; i < filas; ++i) numeros << QString::number(i + 1);
    lista_->setVerticalHeaderLabels(numeros);
    QTableWidgetItem* actual = nullptr;
    for (size_t i = 0; i < n; ++i) {
        auto* item = new QTableWidgetItem(textos[i]);
        const int fila = static_cast<int>((i + desfase) / 2);
        lista_->setItem(fila, r.turnos[i].color == kBlanca ? 0 : 1, item);
        if (i + 1 == n && r.ganador == 0) actual = item;
    }
    if (actual != nullptr) {
        QFont negrita = actual->font();
        negrita.setBold(true);
        actual->setFont(negrita);
        lista_->setCurrentItem(actual);
        lista_->scrollToItem(actual);
    } else {
        lista_->setCurrentItem(nullptr);
    }
}

void FrmPrincipal::mnuEstandar_Click() {
    // The game on the board keeps the rule it began with: the new one follows
    // at the next game. A status message says so.
    statusBar()->showMessage(mnuEstandar_->isChecked() ? tr("The standard move rule applies from the next game.")
                                                       : tr("The game's own move rule applies from the next game."),
                             5000);
}

void FrmPrincipal::mnuTutor_Click() {
    // The tutor judges as the Expert does: without its weights there is no tutor.
    if (mnuTutor_->isChecked() && !ExpertoListo()) mnuTutor_->setChecked(false);
    tutorVisto_ = board_.registro().turnos.size();  // from the next turn on
    tutorTexto_.clear();
    MostrarEstado();
}

void FrmPrincipal::Tutor() {
    if (mnuTutor_ == nullptr) return;
    const Registro& r = board_.registro();
    // Undo or a new game took turns back: they are looked at again when played
    // (the last turn is the one under way).
    const size_t cerrados = r.turnos.empty() ? 0 : r.turnos.size() - 1;
    if (tutorVisto_ > cerrados) {
        tutorVisto_ = cerrados;
        tutorTexto_.clear();
    }
    if (!mnuTutor_->isChecked()) {
        tutorVisto_ = r.turnos.size();
        tutorTexto_.clear();
        return;
    }
    // Every turn but the last is over; each is reviewed once, at most one a turn.
    while (tutorVisto_ + 1 < r.turnos.size()) {
        const size_t i = tutorVisto_++;
        const TurnoJugado& t = r.turnos[i];
        const bool persona = programa_.Nivel == 0 || t.color == kBlanca;
        if (!persona) continue;
        const Red* red = redExperto_.Obtener();
        if (red == nullptr) return;
        if (!revisor_) revisor_.emplace(*red);
        const Posicion antes = r.En(i, 0).posicion;
        const Revision v = revisor_->Revisar(antes, Dados::Tirada(t.dado1, t.dado2), t.color, r.regla,
                                             r.En(i, t.pasos.size()).posicion);
        tutorTexto_.clear();
        if (v.marca != Marca::Error && v.marca != Marca::Pifia) continue;
        std::vector<PasoTurno> jugados;
        for (const PasoJugado& p : t.pasos) jugados.push_back(p.paso);
        const std::vector<PasoTurno> mejor(v.mejorTurno.pasos.begin(), v.mejorTurno.pasos.begin() + v.mejorTurno.n);
        const QString jugada = jugados.empty() ? tr("the pass") : JugadaEnNotacion(t.color, antes, jugados);
        const QString perdida = QString::number(100.0 * v.perdida, 'f', 1);
        const QString mejorTexto = JugadaEnNotacion(t.color, antes, mejor);
        tutorTexto_ = v.marca == Marca::Pifia ? tr("Blunder: %1 loses %2 % \u2014 best %3").arg(jugada, perdida, mejorTexto)
                                              : tr("Error: %1 loses %2 % \u2014 best %3").arg(jugada, perdida, mejorTexto);
        view_->Anunciar(tutorTexto_);
    }
}

// ---- The review ---------------------------------------------------------------------

void FrmPrincipal::mnuRevisar_Click() {
    const Red* red = redExperto_.Obtener();
    if (red == nullptr) {
        mnuRevisar_->setEnabled(false);
        MessageBox(tr("A game cannot be reviewed without the Expert's weights, which cannot be used (%1).\n\n%2")
                       .arg(QString::fromStdString(redExperto_.Error()),
                            QDir::toNativeSeparators(QString::fromStdString(redExperto_.Ruta())))
                       .toStdString(),
                   "Dorvane", Estilo::Informacion);
        return;
    }
    // One window, kept open beside the board; it shows the game as it stands now.
    auto* ventana = findChild<VentanaRevision*>();
    if (ventana == nullptr)
        ventana = new VentanaRevision(
            *red, [this] { return board_.registro(); }, [this] { Ayuda().ShowTopic(3); },
            [](const ErrorMat& e) { return TextoDelError(e); }, this);
    ventana->RevisarActual();
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    ventana->Lista->setFocus();
}

// A finished game adds the person's mean loss per move to the statistics: white's
// moves against the computer, both sides' between two players (both are people at
// this computer). Only when the Expert's weights are at hand; nothing is said
// when they are not.
void FrmPrincipal::RevisarParaEstadisticas(uint8_t nivel) {
    AvanzarRevisionFinal(true);  // an earlier game's, should it not be whole yet
    const Registro& r = board_.registro();
    if (r.turnos.empty()) return;
    const Red* red = redExperto_.Obtener();
    if (red == nullptr) return;
    if (!revisor_) revisor_.emplace(*red);
    revisionFinal_.emplace(RevisionFinal{r, r.inicio, {}, nivel});
    revisionFinal_->juicios.reserve(r.turnos.size());
    revisionFinalPasos_.start(0);
}

void FrmPrincipal::AvanzarRevisionFinal(bool todo) {
    if (!revisionFinal_) return;
    QElapsedTimer reloj;
    reloj.start();
    RevisionFinal& f = *revisionFinal_;
    while (f.juicios.size() < f.registro.turnos.size() && (todo || reloj.elapsed() < kRebanadaRevisionMs))
        f.juicios.push_back(revisor_->RevisarTurno(f.registro.turnos[f.juicios.size()], f.registro.regla, f.siguiente));
    if (f.juicios.size() < f.registro.turnos.size()) return;
    revisionFinalPasos_.stop();
    const auto lados = Resumir(f.registro, f.juicios);
    ResumenDeLado persona = lados[0];
    if (f.nivel == 0) {
        persona.juzgadas += lados[1].juzgadas;
        persona.perdida += lados[1].perdida;
    }
    revisionFinal_.reset();
    if (persona.juzgadas == 0) return;
    estadisticas_.Revisado({QDateTime::currentSecsSinceEpoch(), persona.Media(), static_cast<uint32_t>(persona.juzgadas)});
    estadisticas_.Guardar();  // kept at once, as the game's counts were when it was won
}

}  // namespace dorvane
