// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A world that answers nothing: for a board that is only looked at (the review
// window's) or played by a harness. Boxes are answered OK at once, yields
// return at once, brown begins, the dice always read the middle, and nothing
// sounds. A harness that needs more overrides what it needs.

#include "game/Board.h"
#include "game/Host.h"

namespace dorvane {

class HostMudo : public Host {
public:
    void PlaySound(std::string_view) override {}
    void SystemBeep() override {}
    int MessageBox(std::string_view, std::string_view, int) override { return Boton::Ok; }
    void Ceder(std::function<void()> seguir) override { seguir(); }
    void ShowStartingPlayer(std::function<void(int16_t)> elegido) override { elegido(kCafe); }
    double Random() override { return 0.5; }
    void SetBusy(bool) override {}
    void SetHelpContext(int) override {}
    bool SoundItemEnabled() const override { return false; }
    bool BeginnerChecked() const override { return false; }
};

}  // namespace dorvane
