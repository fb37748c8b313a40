// Routines: the coroutine task, its awaitables and the per-world scheduler.
#include "platform/routine.h"

#include "platform/debug_log.h"
#include "platform/time.h"
#include "platform/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

// Runs coroutines as tasks of a per-world scheduler. Starting one moves its frame into a task and
// runs it up to its first wait, which records itself through Suspend as the task's leaf; ResumeAll
// later polls that wait and resumes the leaf. An awaited child shares its parent's task and
// returns control through its continuation, so a whole chain is one task. Finishing and stopping
// both lead to Kill, which destroys the root frame, and the emptied entries go when the outermost
// scheduler call returns.
RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return world().routines().Start(*this, std::move(routine));
}
void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    world().routines().Stop(handle);
}
void Behaviour::StopAllCoroutines() {
    world().routines().StopOwnedBy(*this);
}

// ---------------------------------------------------------------------------------------------------------
// The task

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().continuation = parent;
    // Sharing the task lets a wait at any depth register in the same place, and one stop ends the
    // whole chain.
    child.promise().task = parent.promise().task;
    return child;  // the child starts at once, without growing the stack
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A failed or stopped chain does not hand control back to its parents; the scheduler frees it.
    if (p.task && p.task->stopRequested) return std::noop_coroutine();
    // A child goes back to its parent here. The root has no continuation, so it marks the task
    // finished and returns to Run, which can then destroy the frame.
    if (p.continuation) return p.continuation;
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

// An exception does not cross co_await: one thrown in a child is logged and stops the whole task,
// so a parent cannot catch it.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight to sort it by type; one not derived from std::exception
        // keeps the default text.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("Routine stopped by an exception: " + what,
                    task && task->owned ? task->owner.get() : nullptr);
    if (task) task->stopRequested = true;
}

void detail::Suspend(std::coroutine_handle<Routine::promise_type> h, void* context, ReadyCheck ready) {
    RoutineTask* task = h.promise().task;
    assert(task && "an engine wait was awaited outside a started routine");
    if (!task) return;
    task->leaf = h;
    task->context = context;
    task->ready = ready;
    // ResumeAll skips a task stamped with the current frame, so a wait begun in frame 10 is first
    // polled in frame 11, even Wait(0).
    task->stamp = Time::frameCount();
}

// ---------------------------------------------------------------------------------------------------------
// Awaitables

namespace {
double SafeSeconds(double seconds) {
    // A NaN deadline would fail every >= test and the wait would never end, so NaN counts as 0.
    // Negative values pass through and are due at the first poll.
    return std::isnan(seconds) ? 0.0 : seconds;
}
}  // namespace

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // The deadline is fixed when the wait begins: Wait(1.5) at time 12.0 is due once the time
    // reaches 13.5.
    until = Time::timeAsDouble() + SafeSeconds(seconds);
    // The awaiter lives in the suspended coroutine's frame, so this raw pointer is good only until
    // the routine resumes or is destroyed; Run and Kill clear it first.
    detail::Suspend(h, this, [](void* c) { return Time::timeAsDouble() >= static_cast<Wait*>(c)->until; });
}

void WaitRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    until = Time::realtimeSinceStartup() + SafeSeconds(seconds);
    detail::Suspend(h, this, [](void* c) {
        return Time::realtimeSinceStartup() >= static_cast<WaitRealtime*>(c)->until;
    });
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // Always ready when polled: the frame stamp alone makes the delay.
    detail::Suspend(h, this, [](void*) { return true; });
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::Suspend(h, this, [](void* c) {
        auto* self = static_cast<WaitUntil*>(c);
        return !self->predicate || self->predicate();
    });
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::Suspend(h, this, [](void* c) {
        auto* self = static_cast<WaitWhile*>(c);
        return !self->predicate || !self->predicate();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Scheduler

// Tasks are only erased from the list when no scheduler call is on the stack, so indices and
// references held by an outer call stay valid while routines start and stop each other.
struct RoutineScheduler::Busy {
    // Calls nest when a running routine starts or stops others; only the outermost exit brings the
    // count to 0.
    explicit Busy(RoutineScheduler& s) : scheduler(s) { ++scheduler._busy; }
    ~Busy() {
        if (--scheduler._busy == 0) scheduler.Compact();
    }
    RoutineScheduler& scheduler;
};

RoutineScheduler::~RoutineScheduler() {
    // Never lowered again, so scheduler calls made by destructors in the dying frames cannot
    // compact the list under this loop.
    ++_busy;
    for (std::size_t i = 0; i < _tasks.size(); ++i) Kill(*_tasks[i]);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner.gameObject().name +
                            "' is inactive!",
                        &owner);
        return {};
    }
    auto task = std::make_unique<detail::RoutineTask>();
    task->owned = true;
    task->owner = Ref<Behaviour>(owner);
    task->ownerAddress = &owner;
    // The task owns the frame from here; Release empties the Routine so that its destructor does
    // not destroy the frame too.
    task->root = routine.Release();
    return Launch(std::move(task));
}

RoutineHandle RoutineScheduler::StartUnowned(Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<detail::RoutineTask>();
    task->root = routine.Release();
    return Launch(std::move(task));
}

RoutineHandle RoutineScheduler::Launch(std::unique_ptr<detail::RoutineTask> owned) {
    Busy guard(*this);
    detail::RoutineTask& task = *owned;
    // Ids start at 1 because 0 marks an empty handle.
    task.id = _nextId++;
    task.scheduler = this;
    task.root.promise().task = &task;
    // Listed before its first step, so the routine can already be found, counted or stopped from
    // inside that step.
    _tasks.push_back(std::move(owned));
    const RoutineHandle handle{task.id};
    Run(task, task.root);
    return handle;
}

void RoutineScheduler::Run(detail::RoutineTask& task, std::coroutine_handle<> from) {
    // While this is set, Kill only flags the task, because a frame that is executing must not be
    // destroyed.
    task.running = true;
    task.ready = nullptr;
    task.context = nullptr;
    from.resume();
    task.running = false;
    // Control is out of the frame again, so a stop asked for during the step can be carried out.
    if (task.finished || task.stopRequested) Kill(task);
}

void RoutineScheduler::Kill(detail::RoutineTask& task) {
    // An empty root marks a dead task waiting for Compact, so a second Kill does nothing.
    if (!task.root) return;
    if (task.running) {
        // Its frame is on the stack: it stops at its next wait.
        task.stopRequested = true;
        return;
    }
    // Emptied before the frame is destroyed, so a destructor that stops this same routine returns
    // early instead of destroying it twice.
    Routine::Handle root = std::exchange(task.root, {});
    task.leaf = {};
    task.ready = nullptr;
    task.context = nullptr;
    task.owner.reset();
    root.destroy();  // runs the destructors of every frame of the chain, innermost wait object included
}

bool RoutineScheduler::OwnerGone(const detail::RoutineTask& task) const {
    if (!task.owned) return false;
    Behaviour* owner = task.owner.get();
    if (!owner) return true;
    // Destroy is deferred to the end of the frame, but a routine must not run once it was asked for.
    for (const GameObject* o = &owner->gameObject(); o; o = o->parent())
        if (o->IsDestroyRequested()) return true;
    // An owner inactive when the pass reaches its routine ends it for good; one switched off and
    // on again between passes keeps it.
    return !owner->gameObject().activeInHierarchy();
}

void RoutineScheduler::ResumeAll() {
    Busy guard(*this);
    // Routines that suspended during this frame (in an Update or in this very pass) wait for the next one.
    const long long frame = Time::frameCount();
    // Routines started during the pass land beyond this count; Launch has already run their first
    // step.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the heap object, not the vector slot, so it stays valid when a resumed routine
        // starts another and the vector grows.
        detail::RoutineTask& task = *_tasks[i];
        if (!task.root || task.running || task.stamp >= frame) continue;
        if (OwnerGone(task)) {
            Kill(task);
            continue;
        }
        bool ready = true;
        if (task.ready) {
            try {
                ready = task.ready(task.context);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Routine stopped: its wait condition threw: ") + e.what(),
                                task.owner.get());
                Kill(task);
                continue;
            }
        }
        // The wait condition may have ended this task, which leaves no leaf to resume, so its
        // state is read again.
        if (!ready || !task.root || task.stopRequested) continue;
        Run(task, task.leaf);
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle) return;
    Busy guard(*this);
    // Ids are not reused within a scheduler, so a handle to an ended routine finds nothing or a
    // dead entry that Kill ignores.
    for (std::size_t i = 0; i < _tasks.size(); ++i)
        if (_tasks[i]->id == handle.id) {
            Kill(*_tasks[i]);
            return;
        }
}

void RoutineScheduler::StopOwnedBy(const Behaviour& owner) {
    Busy guard(*this);
    for (std::size_t i = 0; i < _tasks.size(); ++i)
        if (_tasks[i]->owned && _tasks[i]->ownerAddress == &owner) Kill(*_tasks[i]);
}

void RoutineScheduler::StopAll() {
    Busy guard(*this);
    // A routine that calls this is only flagged and runs on to its next wait or its end; suspended
    // ones are destroyed here.
    for (std::size_t i = 0; i < _tasks.size(); ++i) Kill(*_tasks[i]);
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    // A routine flagged to stop no longer counts as running, though its frame may still be
    // executing.
    return handle && std::any_of(_tasks.begin(), _tasks.end(),
                                 [&](auto& t) { return t->id == handle.id && t->root && !t->stopRequested; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](auto& t) { return t->root && !t->stopRequested; }));
}

std::size_t RoutineScheduler::CountOwnedBy(const Behaviour& owner) const {
    return static_cast<std::size_t>(std::count_if(_tasks.begin(), _tasks.end(), [&](auto& t) {
        return t->root && !t->stopRequested && t->owned && t->ownerAddress == &owner;
    }));
}

void RoutineScheduler::Compact() {
    std::erase_if(_tasks, [](const std::unique_ptr<detail::RoutineTask>& t) { return !t->root; });
}

RoutineHandle StartRoutine(Routine routine) {
    World* world = World::Current();
    if (!world) {
        Debug::LogError("A routine couldn't be started because there is no world");
        return {};
    }
    // Without a world the routine never gets here: its frame is destroyed unrun when the parameter
    // dies.
    return world->routines().StartUnowned(std::move(routine));
}

void StopRoutine(const RoutineHandle& handle) {
    if (World* world = World::Current()) world->routines().Stop(handle);
}

}  // namespace engine
