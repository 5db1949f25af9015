// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a process that has used the sound library ends: once main() has torn
// down everything of its own, Salir() ends the process without running the
// libraries' exit-time destructors.
//
// Why: Qt Multimedia 6.4 keeps one PulseAudio connection in a global object
// whose destructor, run at exit, calls pa_context_disconnect() without taking
// the lock of the PulseAudio thread that serves that connection. The two
// threads then change the same list of file watches at once, and now and then
// PulseAudio's own check fails ("Assertion 'm->io_events_please_scan == 0'
// failed ... cleanup_io_events") and aborts a process whose work was done: a
// game that had already written its settings, a test program that had passed.
// The server notices a closed connection just as well, so nothing is lost by
// not saying goodbye.
//
// Standard output and error are flushed first, and under LeakSanitizer the
// leak check that would have run at exit runs here (a leak still fails the
// process with the sanitizer's exit status).

#include <cstdio>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace dorvane {

[[noreturn]] inline void Salir(int estado) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    ::_exit(estado);
}

}  // namespace dorvane
