#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP) reach the game as a queued call
// on its own thread, so a close forced from outside runs like any other event.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace dorvane {

class Senales : public QObject {
public:
    // `alTerminar` runs on the event loop once a signal has arrived.
    explicit Senales(std::function<void()> alTerminar, QObject* parent = nullptr);
    ~Senales() override;

private:
    std::function<void()> alTerminar_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace dorvane
