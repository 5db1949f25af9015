// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP) reach the game as a queued call
// on its own thread, so a close forced from outside runs like any other event.
//
// Closing never hangs: once Vigilar() has started the watch, from a termination
// signal or from Plazo() (the game has decided to end) the process has one
// second to finish on its own; then the watch thread ends it, whatever a
// library is still waiting for.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace dorvane {

class Senales : public QObject {
public:
    // `alTerminar` runs on the event loop once a signal has arrived.
    explicit Senales(std::function<void()> alTerminar, QObject* parent = nullptr);
    ~Senales() override;

    // Starts the watch thread (once per process; the game's main does it).
    static void Vigilar();

    // The game is ending (its settings are written): the process ends within
    // a second, with status 0 if it must be ended from outside.
    static void Plazo();

    // How long the process may take to end once Plazo() or a signal came. A
    // sanitizer build runs many times slower and looks for leaks at exit.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int kPlazoMs = 20000;
#else
    static constexpr int kPlazoMs = 1000;
#endif

private:
    std::function<void()> alTerminar_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace dorvane
