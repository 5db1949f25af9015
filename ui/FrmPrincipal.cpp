// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FrmPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

#include "dialogs/Form1.h"
#include "dialogs/FrmEstadisticas.h"
#include "dialogs/FrmVolado.h"
#include "ui/BoardView.h"
#include "ui/Escritorio.h"
#include "ui/JugadaEscrita.h"
#include "ui/LineaDeEstado.h"
#include "ui/Mensajes.h"
#include "ui/Narrador.h"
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
      redExperto_((programDir_ + QStringLiteral("/dorvane-expert-1.dvnn")).toStdString()) {
    setObjectName(QStringLiteral("FrmPrincipal"));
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
    connect(mnuNew_, &QAction::triggered, this, reglas([this] { board_.mnuNew_Click(); }));
    connect(mnuVs_, &QAction::triggered, this, reglas([this] {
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
    MostrarEstado();
}

void FrmPrincipal::MostrarEstado() {
    if (estado_ == nullptr) return;
    QString turno = eligiendo_ ? LineaDeEstado::Eligiendo() : LineaDeEstado::Turno(board_);
    // The hint in words too, while its arrows are shown.
    if (view_ != nullptr && !view_->PistaPasos().empty()) turno += QStringLiteral("   ") + TextoDePista();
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
    // The statistics go into the same file, after the preferences.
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
    if (!PersonaAMover() || !ExpertoListo()) return;
    if (!pista_) pista_.emplace(*redExperto_.Obtener(), Experto::kNivel);
    const Estado& e = board_.estado();
    const TurnoCompleto& t = pista_->Elegir(Posicion::De(e), Dados::De(e), e.Turno);
    if (t.n == 0) {
        MessageBox(tr("No chip can move with these dice: the turn can only be passed.").toStdString(), "Dorvane",
                   Estilo::Informacion);
        return;
    }
    view_->MostrarPista(std::vector<PasoTurno>(t.pasos.begin(), t.pasos.begin() + t.n), e.Turno);
    pistaPara_ = ClavePista(board_);
    MostrarEstado();
    view_->Anunciar(TextoDePista());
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
    // Kept at once: a run that ends without a confirmed exit keeps its finished games.
    estadisticas_.Guardar();
}

}  // namespace dorvane
