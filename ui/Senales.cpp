#include "ui/Senales.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dorvane {

namespace {

int tubo[2] = {-1, -1};  // written by the signal handler, read by the event loop

void AlRecibir(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tubo[0], &c, 1);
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
