// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window for the window tests: its dice come from a script the test
// writes, then from a seeded generator; and waits for the rules' steps and for
// the hint.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <deque>
#include <memory>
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

// The event loop runs until the hint asked for has been thought and its answer
// given (its arrows drawn, or its box closed by the tests' answerers): a mark
// given to think after it, on the same one-at-a-time thread, has come back.
inline void EsperarPista(FrmPrincipal& w) {
    auto vuelta = std::make_shared<bool>(false);
    w.Pensar([] {}, [vuelta] { *vuelta = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return *vuelta && QApplication::activeModalWidget() == nullptr; }, 30000))
        << "the hint's answer has not come back";
}

}  // namespace dorvane::test
