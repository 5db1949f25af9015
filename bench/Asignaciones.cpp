// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Asignaciones.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAsignaciones{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t n) {
    gAsignaciones.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return ::operator new(n); }
// Not inlined: the compiler would otherwise see free() meet a pointer from new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace dorvane {

uint64_t Asignaciones() { return gAsignaciones.load(std::memory_order_relaxed); }

}  // namespace dorvane
