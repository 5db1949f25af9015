// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window for the window tests: its dice come from a script the test
// writes, then from a seeded generator; and a wait for the rules' steps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <deque>
#include <random>

#include "ui/FrmPrincipal.h"

namespace dorvane::test {

class VentanaSembrada : public FrmPrincipal {
public:
    using FrmPrincipal::FrmPrincipal;
    std::deque<double> azar;
    std::mt19937 semilla{2026};
    double Random() override {
        if (azar.empty()) return std::uniform_real_distribution<double>(0.0, 1.0)(semilla);
        const double r = azar.front();
        azar.pop_front();
        return r;
    }
};

// The event loop runs until the rules wait for nobody: the roll, the
// computer's turn and the boxes they open are over (the tests' answerers
// close the boxes).
inline void EsperarReglas(FrmPrincipal& w) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.board().EnCurso() && QApplication::activeModalWidget() == nullptr; },
                                30000))
        << "the rules are still under way";
}

}  // namespace dorvane::test
