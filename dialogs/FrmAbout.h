// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The full-screen black box with the title, the little animation, the credits
// and the contact lines. At start-up it is the splash: it closes itself on the
// 30th tick of its 100 ms timer, or at once on a click or key press, and then
// the main window is shown. From the Help menu it is the modal About box.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "dialogs/Avi.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QResizeEvent;
class QTimer;

namespace dorvane {

// Owned by the program: the tick counter survives every closing of the box.
struct AcercaEstado {
    int16_t ticks = 0;
};

class FrmAbout : public QWidget {
    Q_OBJECT

public:
    // closeAbout runs each time the box closes itself (Close_About): at start-up
    // it creates and shows the main window; from the menu it does nothing more.
    FrmAbout(AcercaEstado& estado, QString programDir, std::function<void()> closeAbout,
             QWidget* parent = nullptr);
    ~FrmAbout() override;

    // The start-up splash: a box that deletes itself once closed, already shown.
    static FrmAbout* Splash(AcercaEstado& estado, QString programDir, std::function<void()> closeAbout);
    // The About command of the Help menu: the box with the web address, modal;
    // returns when it has closed.
    static void mnuAcerca_Click(AcercaEstado& estado, QString programDir, QWidget* parent);

    // Shows the web-address labels (the About box has them, the splash not).
    void MostrarDirecciones();

    // The animation file, <programDir>/Dorvane.avi.
    QString Archivo() const { return archivo_; }

    QLabel* Image1 = nullptr;            // title picture
    ReproductorAvi* Picture1 = nullptr;  // black area holding the animation
    QLabel* Image2 = nullptr;            // credits picture
    QLabel* Label1 = nullptr;            // credits and contact, grey
    QLabel* Label5 = nullptr;            // the same in white
    QLabel* lblDisp1 = nullptr;          // web address, white
    QLabel* lblDisp2 = nullptr;          // the same in grey
    QTimer* Timer1 = nullptr;

signals:
    // The box has been unloaded (closed in any way).
    void Unloaded();

public slots:
    void Timer1_Timer();
    void Close_About();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Centrar(int anchoPantalla);
    void Open_Avi(QWidget* destino);
    void Replay();
    void Close_Avi();

    AcercaEstado& estado_;
    QString archivo_;
    std::function<void()> closeAbout_;
    bool cerrada_ = false;
};

}  // namespace dorvane
