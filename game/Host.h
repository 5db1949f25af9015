// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one channel between the rules and the world around them.
//
// The rules never touch a window, a speaker or a clock directly: whatever they
// need from outside goes through this interface. The Qt window implements it for
// play; the tests and the self-play harness implement it with recording fakes.

#include <cstdint>
#include <functional>
#include <string_view>

namespace dorvane {

// Message box styles: a button set plus an icon, as the game's boxes use them.
namespace Estilo {
inline constexpr int Ok = 0;
inline constexpr int SiNo = 4;
inline constexpr int Critico = 16;
inline constexpr int Pregunta = 32;
inline constexpr int Exclamacion = 48;
inline constexpr int Informacion = 64;
}  // namespace Estilo

// Buttons a message box returns.
namespace Boton {
inline constexpr int Ok = 1;
inline constexpr int Si = 6;
inline constexpr int No = 7;
}  // namespace Boton

class Host {
public:
    virtual ~Host() = default;

    // Starts one of the game's sound files ("bounce.Wav", "applaus.Wav", ...),
    // looked up in the "Sonidos" folder beside the program, without waiting.
    virtual void PlaySound(std::string_view file) = 0;
    // The system beep.
    virtual void SystemBeep() = 0;
    // A modal message box; returns the button pressed (Boton::...).
    virtual int MessageBox(std::string_view text, std::string_view title, int style) = 0;
    // A yield: lets the pending window events run once, then calls `seguir`
    // from the event loop. A host with no events of its own may call it at
    // once, before returning.
    virtual void Ceder(std::function<void()> seguir) = 0;
    // Runs `trabajo` away from the window's thread, then calls `hecho` from the
    // event loop: the computer's long thoughts, so that the window goes on
    // answering meanwhile. `trabajo` touches nothing the window uses. A host
    // with no threads of its own may run both at once, before returning.
    virtual void Pensar(std::function<void()> trabajo, std::function<void()> hecho) {
        trabajo();
        hecho();
    }
    // Shows the starting-player dialog over the board and, once it is closed,
    // calls `elegido` with the turn it leaves: the side that does NOT begin (-1
    // when white begins, 1 when brown begins), because the first roll flips the
    // turn before rolling. May call it at once, before returning.
    virtual void ShowStartingPlayer(std::function<void(int16_t)> elegido) = 0;
    // One uniform random number, 0 <= r < 1.
    virtual double Random() = 0;
    // The application-wide busy pointer on or off.
    virtual void SetBusy(bool busy) = 0;
    // The help topic F1 opens (1 game against the computer, 2 two players).
    virtual void SetHelpContext(int context) = 0;

    // What the statistics count; the rules depend on nothing they do, and a
    // window without statistics leaves them empty.
    // A roll is complete: both dice are shown for `side` (1 white, -1 brown).
    virtual void DiceRolled(int16_t /*side*/, int16_t /*d1*/, int16_t /*d2*/) {}
    // `winner` (1 white, -1 brown) has borne off its fifteenth chip.
    virtual void GameWon(int16_t /*winner*/) {}

    // Menu states the rules read.
    virtual bool SoundItemEnabled() const = 0;  // "&Sound": a sound device exists
    virtual bool BeginnerChecked() const = 0;   // "&Beginner" in the Level menu
    virtual bool ExpertChecked() const { return false; }  // "&Expert" in the Level menu
};

}  // namespace dorvane
