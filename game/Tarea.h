// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A procedure of the rules that pauses: a roll, the computer's turn, a new game.
//
// It is written in the order its steps are taken, with `co_await` where it lets
// the window's events run; whoever it asked resumes it from the event loop, so
// no handler ever runs inside another. It starts at once, as a call does, and
// runs up to its first pause. The object owns the procedure: destroying it ends
// the procedure where it waits. A procedure that awaits another goes on when
// that one has ended.

#include <array>
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <new>
#include <utility>

namespace dorvane {

// Room for the procedures of one board: a turn takes its few frames from here
// and gives them back, so that it allocates nothing. A frame that does not fit,
// or comes when every block is taken, goes to the heap instead.
class Reserva {
public:
    static constexpr std::size_t kBloque = 512;
    static constexpr std::size_t kBloques = 12;

    Reserva() = default;
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;

    void* Tomar(std::size_t n) {
        if (n > kBloque) return nullptr;
        for (std::size_t i = 0; i < kBloques; ++i)
            if (!usado_[i]) {
                usado_[i] = true;
                return datos_.data() + i * kBloque;
            }
        return nullptr;
    }
    void Devolver(void* p) { usado_[static_cast<std::size_t>(static_cast<std::byte*>(p) - datos_.data()) / kBloque] = false; }

private:
    alignas(std::max_align_t) std::array<std::byte, kBloque * kBloques> datos_;
    std::array<bool, kBloques> usado_{};
};

class Tarea {
public:
    struct promise_type {
        std::coroutine_handle<> continuacion;  // the procedure awaiting this one

        Tarea get_return_object() { return Tarea(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct AlTerminar {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                const std::coroutine_handle<> c = h.promise().continuacion;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        AlTerminar final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        // A procedure of an object that keeps a Reserva (a member function of
        // the board or of the computer) takes its frame from there.
        template <class Duenio, class... Args>
            requires requires(Duenio& d) {
                { d.Memoria() } -> std::same_as<Reserva&>;
            }
        static void* operator new(std::size_t n, Duenio& d, Args&...) {
            return Pedir(n, &d.Memoria());
        }
        static void* operator new(std::size_t n) { return Pedir(n, nullptr); }
        static void operator delete(void* p, std::size_t) noexcept {
            auto* bloque = static_cast<std::byte*>(p) - kCabecera;
            Reserva* r = *reinterpret_cast<Reserva**>(bloque);
            if (r != nullptr)
                r->Devolver(bloque);
            else
                ::operator delete(bloque);
        }

    private:
        // Each frame is preceded by the Reserva it came from, or null for the heap.
        static constexpr std::size_t kCabecera = alignof(std::max_align_t);
        static void* Pedir(std::size_t n, Reserva* r) {
            void* bloque = r != nullptr ? r->Tomar(n + kCabecera) : nullptr;
            if (bloque == nullptr) {
                bloque = ::operator new(n + kCabecera);
                r = nullptr;
            }
            *static_cast<Reserva**>(bloque) = r;
            return static_cast<std::byte*>(bloque) + kCabecera;
        }
    };

    Tarea() = default;
    Tarea(Tarea&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Tarea& operator=(Tarea&& o) noexcept {
        if (this != &o) {
            Destruir();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Tarea(const Tarea&) = delete;
    Tarea& operator=(const Tarea&) = delete;
    ~Tarea() { Destruir(); }

    // Nothing is left to run: it ended, or there was none.
    bool Terminada() const { return !h_ || h_.done(); }

    // co_await: the awaiting procedure goes on once this one has ended.
    bool await_ready() const noexcept { return Terminada(); }
    void await_suspend(std::coroutine_handle<> quien) noexcept { h_.promise().continuacion = quien; }
    void await_resume() const noexcept {}

private:
    explicit Tarea(std::coroutine_handle<promise_type> h) : h_(h) {}
    void Destruir() {
        if (h_) h_.destroy();
        h_ = {};
    }

    std::coroutine_handle<promise_type> h_;
};

}  // namespace dorvane
