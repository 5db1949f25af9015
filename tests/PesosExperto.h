// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Expert's shipped weights, read once per test program (the build names
// the file in DORVANE_EXPERT_WEIGHTS).

#include <gtest/gtest.h>

#include <string>

#include "computer/Red.h"

namespace dorvane::test {

inline const Red& Pesos() {
    static const Red red = [] {
        Red r;
        std::string error;
        EXPECT_TRUE(r.Cargar(DORVANE_EXPERT_WEIGHTS, error)) << error;
        return r;
    }();
    return red;
}

}  // namespace dorvane::test
