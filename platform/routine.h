// Routines: coroutines owned by a behaviour that wait on game time, real time, frames or conditions.
#pragma once

#include "platform/object.h"

#include <concepts>
#if __has_include(<coroutine>)
#include <coroutine>
#else
// Older libc++ (the browser toolchain's) ships the coroutine support under std::experimental only.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;
class Routine;

namespace detail {

// Asked once per frame whether the awaited thing is ready; `context` is the awaiter in the routine's frame.
using ReadyCheck = bool (*)(void* context);

struct RoutineTask;

template <class T>
concept HasKeepWaiting = requires(T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

template <class A>
concept KeepWaitingArg = HasKeepWaiting<std::remove_cvref_t<A>> ||
    (std::is_pointer_v<std::remove_cvref_t<A>>&&
         HasKeepWaiting<std::remove_pointer_t<std::remove_cvref_t<A>>>);

}  // namespace detail

// A lazy, move-only coroutine task. Start it on a behaviour or co_await it from another routine.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_handle); }
    bool done() const { return !_handle || _handle.done(); }

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {_handle}; }
    ChildAwaiter operator co_await() && noexcept { return {_handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

namespace detail {

// Waits on any object with `bool keepWaiting()`, asked every frame. An object that also has
// `OnAbandoned()` hears about it when the waiting routine is stopped before the wait ended.
template <class T>
struct KeepWaitingAwaiter {
    T* object;
    bool finished = false;
    bool suspended = false;

    KeepWaitingAwaiter(T* o) : object(o) {}
    KeepWaitingAwaiter(KeepWaitingAwaiter&& other) noexcept
        : object(std::exchange(other.object, nullptr)),
          finished(other.finished),
          suspended(other.suspended) {}
    KeepWaitingAwaiter(const KeepWaitingAwaiter&) = delete;
    KeepWaitingAwaiter& operator=(const KeepWaitingAwaiter&) = delete;
    ~KeepWaitingAwaiter() {
        if constexpr (requires(T & t) { t.OnAbandoned(); }) {
            if (object && suspended && !finished) object->OnAbandoned();
        }
    }

    bool await_ready() const noexcept { return object == nullptr; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}

    static bool Ready(void* context) {
        auto* self = static_cast<KeepWaitingAwaiter*>(context);
        if (self->object->keepWaiting()) return false;
        self->finished = true;
        return true;
    }
};

void Suspend(std::coroutine_handle<Routine::promise_type> h, void* context, ReadyCheck ready);

}  // namespace detail

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <detail::KeepWaitingArg A>
    auto await_transform(A&& waitObject) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<A>>) {
            return detail::KeepWaitingAwaiter<std::remove_pointer_t<std::remove_cvref_t<A>>>(waitObject);
        } else {
            return detail::KeepWaitingAwaiter<std::remove_reference_t<A>>(&waitObject);
        }
    }
    template <class A>
    requires(!detail::KeepWaitingArg<A>) A && await_transform(A&& awaitable)
    noexcept { return std::forward<A>(awaitable); }
};

template <class T>
void detail::KeepWaitingAwaiter<T>::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    suspended = true;
    Suspend(h, this, &KeepWaitingAwaiter::Ready);
}

// Awaitables. Every wait is first checked on the frame after the one it began in.

// Game time (engine::Time::timeAsDouble); stands still while the time scale is 0.
struct Wait {
    explicit Wait(double seconds) : seconds(seconds) {}
    double seconds;
    double until = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Real time since start-up; ignores the time scale.
struct WaitRealtime {
    explicit WaitRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    double until = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Resumes once the predicate holds (an empty predicate holds at once).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Resumes once the predicate stops holding (an empty predicate never holds).
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {

struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    bool owned = false;
    Ref<Behaviour> owner;
    const Behaviour* ownerAddress = nullptr;  // compared only, never dereferenced
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, suspended on `ready`
    void* context = nullptr;
    ReadyCheck ready = nullptr;
    long long stamp = 0;  // the frame during which it last suspended
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

}  // namespace detail

// Owns every live routine of a world and resumes them once per frame, in start order.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. An inactive owner gets an error line and no routine.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    // A routine without an owner: it ends when it finishes, is stopped by handle or the world goes.
    RoutineHandle StartUnowned(Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(const Behaviour& owner);
    void StopAll();

    // Once per frame, after every Update. A wait is first checked on the frame after the one it began in.
    void ResumeAll();

    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t Count() const;
    std::size_t CountOwnedBy(const Behaviour& owner) const;

private:
    struct Busy;

    RoutineHandle Launch(std::unique_ptr<detail::RoutineTask> task);
    void Run(detail::RoutineTask& task, std::coroutine_handle<> from);
    void Kill(detail::RoutineTask& task);
    bool OwnerGone(const detail::RoutineTask& task) const;
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> _tasks;  // start order
    std::uint64_t _nextId = 1;
    int _busy = 0;
};

// Starts on the current world's scheduler without an owner; an empty handle when there is no world.
RoutineHandle StartRoutine(Routine routine);
void StopRoutine(const RoutineHandle& handle);

}  // namespace engine
