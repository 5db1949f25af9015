// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window for tests played without a mouse: its dice come from a
// seeded generator, and every modal box it opens is answered with a key (Enter
// on whatever has the focus in it), as a keyboard user answers it.

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dialogs/FrmVolado.h"
#include "tests/VentanaSembrada.h"
#include "ui/FrmPrincipal.h"

namespace dorvane::test {

// Presses Enter in every modal box as it comes up; keeps what each said.
class ContestadorDeTeclas : public QObject {
public:
    std::vector<std::string> vistos;  // "<title>|<text>"

    ContestadorDeTeclas() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Mirar(); });
        timer_.start();
    }

private:
    void Mirar() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            vistos.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
        QWidget* foco = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
        QTest::keyClick(foco, Qt::Key_Return);
    }
    QTimer timer_;
};

class VentanaConTeclas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
        w_ = std::make_unique<VentanaSembrada>(acerca_, programa_dir_.path());
        w_->SetYieldSlice(0);
        w_->Form_Load();
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    }
    void TearDown() override {
        if (w_->isVisible()) w_->CerrarForzado();
    }
    // A key to whatever has the keyboard focus, as the keyboard sends it.
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = {}) {
        // A box that closed gives the keyboard back to the window, as the
        // desktop does (offscreen, nobody else does).
        if (QApplication::activeWindow() != w_.get() && QApplication::activeModalWidget() == nullptr) {
            w_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        }
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco != nullptr ? foco : static_cast<QWidget*>(w_.get()), tecla, mods);
        Esperar();
    }
    void Esperar() { EsperarReglas(*w_); }
    // A menu command, and what it sets off.
    void Disparar(const char* accion) {
        w_->Accion(accion)->trigger();
        Esperar();
    }

    QTemporaryDir config_;
    QTemporaryDir programa_dir_;
    AcercaEstado acerca_;
    std::unique_ptr<VentanaSembrada> w_;
    ContestadorDeTeclas contestador_;
};

}  // namespace dorvane::test
