// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Senales.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace dorvane {

namespace {

int tubo[2] = {-1, -1};   // written by the signal handler, read by the event loop
int vigia[2] = {-1, -1};  // the exit status to use, read by the watch thread

void Avisar(unsigned char estado) {
    [[maybe_unused]] const ssize_t n = ::write(vigia[1], &estado, 1);
}

void AlRecibir(int senal) {
    const int error = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tubo[0], &c, 1);
    if (vigia[1] >= 0) Avisar(static_cast<unsigned char>(128 + senal));
    errno = error;
}

// Waits for the first word that the game is ending, gives it kPlazoMs to end by
// itself, then ends the process. Never joined: it goes with the process.
void EsperarElFin() {
    unsigned char estado = 0;
    while (::read(vigia[0], &estado, 1) < 0 && errno == EINTR) {
    }
    pollfd nada{-1, 0, 0};
    ::poll(&nada, 0, Senales::kPlazoMs);
    ::_exit(estado);
}

}  // namespace

Senales::Senales(std::function<void()> alTerminar, QObject* parent)
    : QObject(parent), alTerminar_(std::move(alTerminar)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tubo) != 0) return;
    for (int fd : tubo) ::fcntl(fd, F_SETFL, O_NONBLOCK);  // neither end may ever block the game
    notifier_ = new QSocketNotifier(tubo[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char c;
        while (::read(tubo[1], &c, 1) > 0) {
        }
        if (alTerminar_) alTerminar_();
    });
    struct sigaction sa = {};
    sa.sa_handler = AlRecibir;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

void Senales::Vigilar() {
    if (vigia[0] >= 0 || ::pipe2(vigia, O_CLOEXEC) != 0) return;
    ::fcntl(vigia[1], F_SETFL, O_NONBLOCK);  // the signal handler never waits
    std::thread(EsperarElFin).detach();
}

void Senales::Plazo() {
    if (vigia[1] >= 0) Avisar(0);
}

Senales::~Senales() {
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
    for (int& fd : tubo) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

}  // namespace dorvane
