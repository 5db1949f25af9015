// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FrmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "dialogs/Comun.h"

namespace dorvane {

using dialogs::Px;

namespace {
// The files the game finds beside itself, logged when found (turn on with
// QT_LOGGING_RULES="dorvane.files.info=true").
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)

QString Creditos() {
    return FrmAbout::tr("Dorvane 1.0 - backgammon for everyone\nThe Dorvane developers - dorvane@example.org");
}
const QString kDireccion = QStringLiteral("https://dorvane.example.org");

int Px_Real(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

QLabel* Rotulo(QWidget* padre, const QString& texto, const QColor& color) {
    auto* label = new QLabel(texto, padre);
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

class Cursor_Ocupado {
public:
    Cursor_Ocupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Cursor_Ocupado() { QApplication::restoreOverrideCursor(); }
    Cursor_Ocupado(const Cursor_Ocupado&) = delete;
    Cursor_Ocupado& operator=(const Cursor_Ocupado&) = delete;
};
}  // namespace

FrmAbout::FrmAbout(AcercaEstado& estado, QString programDir, std::function<void()> closeAbout,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      estado_(estado),
      archivo_(programDir + QStringLiteral("/Dorvane.avi")),
      closeAbout_(std::move(closeAbout)) {
    // Form_Load
    Cursor_Ocupado ocupado;
    setWindowTitle(tr("Acerca de..."));
    QPalette negro = palette();
    negro.setColor(QPalette::Window, Qt::black);
    setPalette(negro);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    Image1 = new QLabel(this);
    Image1->setPixmap(dialogs::Cargar_Imagen(QStringLiteral("titulo"), this));
    Image1->setAlignment(Qt::AlignCenter);

    Picture1 = new ReproductorAvi(this);  // black, from the window's palette

    Image2 = new QLabel(this);
    Image2->setPixmap(dialogs::Cargar_Imagen(QStringLiteral("creditos"), this));
    Image2->setAlignment(Qt::AlignCenter);

    // Each text twice, a grey copy under a white one, for a shadowed caption.
    Label1 = Rotulo(this, Creditos(), QColor(128, 128, 128));
    Label5 = Rotulo(this, Creditos(), Qt::white);
    lblDisp2 = Rotulo(this, kDireccion, QColor(128, 128, 128));
    lblDisp1 = Rotulo(this, kDireccion, Qt::white);
    lblDisp1->hide();
    lblDisp2->hide();

    for (QObject* objetivo : {static_cast<QObject*>(Image1), static_cast<QObject*>(Image2),
                              static_cast<QObject*>(Picture1), static_cast<QObject*>(Label1),
                              static_cast<QObject*>(Label5), static_cast<QObject*>(lblDisp1),
                              static_cast<QObject*>(lblDisp2)})
        objetivo->installEventFilter(this);

    const QScreen* pantalla = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = pantalla ? pantalla->geometry() : QRect(0, 0, 640, 480);
    setGeometry(area);
    setWindowState(Qt::WindowFullScreen);
    Centrar(area.width());

    Open_Avi(Picture1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &FrmAbout::Timer1_Timer);
    Timer1->start();
}

FrmAbout::~FrmAbout() = default;

FrmAbout* FrmAbout::Splash(AcercaEstado& estado, QString programDir, std::function<void()> closeAbout) {
    auto* box = new FrmAbout(estado, std::move(programDir), std::move(closeAbout));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->activateWindow();  // the keys that close it come to it
    return box;
}

void FrmAbout::mnuAcerca_Click(AcercaEstado& estado, QString programDir, QWidget* parent) {
    auto* box = new FrmAbout(estado, std::move(programDir), {}, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->MostrarDirecciones();
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box->activateWindow();
}

void FrmAbout::MostrarDirecciones() {
    lblDisp1->show();
    lblDisp2->show();
}

void FrmAbout::Centrar(int anchoPantalla) {
    // left = screen width / 2 - own width / 2, in twips
    const double mitad = anchoPantalla * 15.0 / 2.0;
    auto centrar = [mitad](QWidget* w, int top, int ancho, int alto) {
        const double left = mitad - ancho / 2.0;
        w->setGeometry(Px_Real(left), Px(top), Px(ancho), Px(alto));
        return left;
    };
    centrar(Image1, -120, 2685, 2385);
    centrar(Picture1, 2400, 3000, 2250);
    centrar(Image2, 4710, 6555, 2700);
    // The texts keep their laid-out size, or grow to hold their lines whole
    // under a larger font; the address then moves down by what the credits grew.
    auto cabe = [](const QLabel* l, int ancho, int alto) {
        const QSize necesita = dialogs::Cabe(l, {l->text()});
        return QSize(std::max(ancho, necesita.width() * 15), std::max(alto, necesita.height() * 15));
    };
    const QSize creditos = cabe(Label1, 7335, 600);
    const QSize direccion = cabe(lblDisp1, 7335, 600);
    const int bajar = creditos.height() - 600;
    const double left1 = centrar(Label1, 7690, creditos.width(), creditos.height());
    const double leftDisp = centrar(lblDisp1, 8640 + bajar, direccion.width(), direccion.height());
    lblDisp2->setGeometry(Px_Real(leftDisp - 30), Px(8610 + bajar), Px(direccion.width()), Px(direccion.height()));
    Label5->setGeometry(Px_Real(left1 - 30), Px(7740), Px(creditos.width()), Px(creditos.height()));
}

void FrmAbout::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Full screen normally; if the desktop gives another width, stay centred in it.
    Centrar(e->size().width());
}

void FrmAbout::Open_Avi(QWidget* destino) {
    // Without the file, or with one that holds no picture, the box simply has
    // no animation. The frames are drawn into the picture box itself.
    if (destino == Picture1 && Picture1->Abrir(archivo_))
        qCInfo(lcArchivos).noquote() << "animation" << QFileInfo(archivo_).absoluteFilePath();
}

void FrmAbout::Replay() {
    // Stopped: not started yet, or run to its end. Start again from the first frame.
    if (Picture1->Estado() == ReproductorAvi::Modo::Detenido) {
        Picture1->Seek_Inicio();
        Picture1->Play();
    }
}

void FrmAbout::Close_Avi() {
    if (Picture1) Picture1->Cerrar();
}

void FrmAbout::Timer1_Timer() {
    // Counted unsigned, so the 16-bit counter wraps without overflow.
    estado_.ticks = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(estado_.ticks) + 1u));
    Replay();
    if (estado_.ticks == 30) Close_About();
}

void FrmAbout::Close_About() {
    if (cerrada_) return;
    cerrada_ = true;
    Cursor_Ocupado ocupado;
    const auto despues = closeAbout_;  // the box may be deleted by what follows
    close();
    if (despues) despues();
}

void FrmAbout::closeEvent(QCloseEvent* e) {
    // Form_Unload
    Timer1->stop();
    Close_Avi();
    if (!cerrada_) {
        // Closed from outside (the desktop): the program must still go on.
        cerrada_ = true;
        if (closeAbout_) QTimer::singleShot(0, qApp, closeAbout_);
    }
    e->accept();
    emit Unloaded();
}

void FrmAbout::keyPressEvent(QKeyEvent* e) {
    e->accept();
    Close_About();
}

void FrmAbout::mousePressEvent(QMouseEvent* e) { e->accept(); }

void FrmAbout::mouseReleaseEvent(QMouseEvent* e) {
    // A click on the black background.
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Close_About();
}

bool FrmAbout::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    const bool raton = tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease ||
                       tipo == QEvent::MouseButtonDblClick;
    auto* widget = qobject_cast<QWidget*>(objeto);
    if (!raton || !widget) return QWidget::eventFilter(objeto, evento);
    const bool texto = objeto == Label1 || objeto == Label5 || objeto == lblDisp1 || objeto == lblDisp2;
    if (texto) return true;  // a click on the text does nothing
    if (tipo == QEvent::MouseButtonRelease) {
        auto* clic = static_cast<QMouseEvent*>(evento);
        if (clic->button() == Qt::LeftButton && widget->rect().contains(clic->position().toPoint())) Close_About();
    }
    return true;
}

}  // namespace dorvane
