// Tweens: eases, the tween and sequence timelines, the per-world manager and the creation helpers.
#include "platform/tween.h"

#include "platform/debug_log.h"
#include "platform/world.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {

// ---------------------------------------------------------------------------------------------------------
// Eases

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness, each lifted so that neighbours meet at 1. At t = 1 / 2.75 the
// first gives 7.5625 / 7.5625 = 1, and the second starts there at 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Elastic(float t, float amplitude, float period) {
    // One decaying swing per period; the phase shift keeps the curve through 0 and 1 at the ends.
    const float a = std::max(1.0f, amplitude);
    // asin accepts at most 1, which the floor on the amplitude ensures. With amplitude 1 the shift
    // is a quarter period; at t = 1 the result is a * sin(asin(1 / a)) = 1.
    const float shift = period / (2 * kPi) * std::asin(1 / a);
    return -(a * std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period));
}

struct EaseEntry {
    Ease ease;
    const char* name;
};
// Read in both directions by EaseFromName and EaseName. An ease without a row here cannot be found
// by name and is reported as "Unset".
constexpr EaseEntry kEaseNames[] = {
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

// Turns linear progress into eased progress. The ends are pinned to exactly 0 and 1, which
// ValueTween relies on to land on its exact end values; in between, the Back and Elastic eases may
// leave that range.
float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    // One argument serves two families: strength for Back, amplitude for Elastic. NaN means unset
    // because 0 is a usable strength, with which InBack becomes plain t cubed.
    const float s = std::isnan(overshoot) ? kBackOvershoot : overshoot;
    const float amplitude = std::isnan(overshoot) ? 1.0f : overshoot;
    auto power = [t](int n, bool in) {
        return in ? std::pow(t, static_cast<float>(n)) : 1 - std::pow(1 - t, static_cast<float>(n));
    };
    auto powerInOut = [t](int n) {
        // The halves meet at 0.5: for n = 3 and t = 0.5 the first gives 4 * 0.125 = 0.5 and the
        // second 1 - 1 / 2 = 0.5.
        return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                        : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
    };
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return power(2, true);
        case Ease::OutQuad:
            return power(2, false);
        case Ease::InOutQuad:
            return powerInOut(2);
        case Ease::InCubic:
            return power(3, true);
        case Ease::OutCubic:
            return power(3, false);
        case Ease::InOutCubic:
            return powerInOut(3);
        case Ease::InQuart:
            return power(4, true);
        case Ease::OutQuart:
            return power(4, false);
        case Ease::InOutQuart:
            return powerInOut(4);
        case Ease::InQuint:
            return power(5, true);
        case Ease::OutQuint:
            return power(5, false);
        case Ease::InOutQuint:
            return powerInOut(5);
        case Ease::InExpo:
            // Tends to 2^-10, about 0.001, near t = 0; the early return above supplies the exact
            // 0.
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InElastic:
            return Elastic(t, amplitude, period > 0 ? period : 0.3f);
        case Ease::OutElastic:
            return 1 - Elastic(1 - t, amplitude, period > 0 ? period : 0.3f);
        case Ease::InOutElastic: {
            const float p = period > 0 ? period : 0.45f;
            return t < 0.5f ? Elastic(2 * t, amplitude, p) / 2 : 1 - Elastic(2 - 2 * t, amplitude, p) / 2;
        }
        case Ease::InBack:
            // Dips below 0 before it rises: with the default strength, t = 0.42 gives about -0.1.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const float c = s * 1.525f;
            return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // A value no case handles runs linearly.
    return t;
}

Ease EaseFromName(std::string_view name, Ease fallback) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts keep std::tolower defined for bytes above 127, which are negative
                   // where char is signed.
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const EaseEntry& e : kEaseNames)
        if (same(name, e.name)) return e.ease;
    return fallback;
}

const char* EaseName(Ease ease) {
    for (const EaseEntry& e : kEaseNames)
        if (e.ease == ease) return e.name;
    return "Unset";
}

// ---------------------------------------------------------------------------------------------------------
// Timelines

namespace detail {

// A tween's callback, fired through a second hold on the callable rather than a copy of it: it may
// still replace its own slot while it runs, and an update fired every frame allocates nothing.
class CallbackSlot {
public:
    CallbackSlot& operator=(TweenCallback callback) {
        // An empty callback is stored as null, so the bool test tells whether there is anything to
        // call. A callable that is running survives this assignment through the hold its caller
        // took.
        _held = callback ? std::make_shared<const TweenCallback>(std::move(callback)) : nullptr;
        return *this;
    }
    explicit operator bool() const { return _held != nullptr; }
    std::shared_ptr<const TweenCallback> Hold() const { return _held; }

private:
    std::shared_ptr<const TweenCallback> _held;
};

// The timeline common to value tweens, empty tweens and sequences. GotoPosition turns a position
// into loop ends, callbacks and a final Render; subclasses supply what starting, rendering and
// resetting mean. Callbacks may kill the tween at any point, so code that fires one checks
// `killed` before going on.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0;  // one loop
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    Ease ease = Ease::Linear;
    // NaN stands for unset; EvaluateEase then takes its own default.
    float easeOvershoot = std::numeric_limits<float>::quiet_NaN();
    float easePeriod = 0;
    std::shared_ptr<const AnimationCurve> curve;
    bool relative = false;
    bool isFrom = false;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool seenOnly = false;
    float timeScale = 1;
    TweenId id;
    const void* target = nullptr;
    // Separate from `link` so that a tween without a link can be told from one whose linked object
    // is gone. `hasGuard` does the same for `guard`.
    bool hasLink = false;
    Ref<GameObject> link;
    bool hasGuard = false;
    Ref<Object> guard;  // the animated object, for typed tweens
    CallbackSlot onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    // Set by SequenceCore::Place. From then on the sequence moves this tween, and the manager
    // skips it and drops it from its list.
    bool nested = false;
    bool started = false;
    bool complete = false;
    bool paused = false;
    double position = 0;  // seconds since the end of the delay, across loops
    // Counted down by TweenManager::Advance. A sequence reads `delay` instead, because it works
    // out the child's position from its own time.
    float delayLeft = 0;

    virtual bool IsSequence() const { return false; }
    virtual bool Alive() const { return !hasGuard || guard; }
    // A tween of zero length does not count as endless, whatever its loops say: it has one loop,
    // finishes on its first move, and LoopOf is spared a division by zero.
    bool Endless() const { return loops < 0 && duration > 0; }
    // Endless tweens store -1, which comes out as 1 here; LengthInSequence depends on that to give
    // an endless step the length of one loop.
    int EffectiveLoops() const { return duration > 0 ? std::max(1, loops) : 1; }
    double TotalDuration() const {
        return Endless() ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(duration) * EffectiveLoops();
    }
    // Length as a step of a sequence, where an endless tween plays one loop.
    double LengthInSequence() const { return delay + static_cast<double>(duration) * EffectiveLoops(); }

    float EaseAt(float p) const {
        // A curve takes precedence over the named ease, which stays stored but unused until
        // SetEase clears the curve.
        if (curve) return curve->Evaluate(p);
        return EvaluateEase(ease, p, easeOvershoot, easePeriod);
    }

    // Runs a callback so that it may replace itself; false once the tween got killed by it.
    bool Fire(const CallbackSlot& slot) {
        if (slot) {
            const std::shared_ptr<const TweenCallback> held = slot.Hold();
            (*held)();
        }
        return !killed;
    }
    // Sequence steps hold plain callbacks rather than slots, so here a copy keeps the callable
    // alive while it runs.
    bool Fire(const TweenCallback& callback) {
        if (callback) {
            TweenCallback copy = callback;
            copy();
        }
        return !killed;
    }

    void EnsureStarted(bool callbacks) {
        if (started) return;
        // Set before Startup and onStart, so a callback that moves this same tween does not start
        // it twice. onStart may also kill it, hence the check callers make afterwards.
        started = true;
        Startup();
        if (callbacks) Fire(onStart);
    }

    long long LoopOf(double pos) const {
        // The exact end belongs to the last loop: with duration 2 and 3 loops, position 6 gives 3,
        // which is cut to loop 2. Needs a duration above 0.
        long long l = static_cast<long long>(std::floor(pos / duration));
        if (!Endless()) l = std::min<long long>(l, EffectiveLoops() - 1);
        return std::max<long long>(l, 0);
    }
    float LoopEnd(long long loop) const {
        // Odd Yoyo loops run backwards and so end at 0.
        return loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.0f : duration;
    }

    // Moves to `target` seconds (delay excluded), passing loop ends in order.
    void GotoPosition(double target, bool callbacks) {
        if (killed) return;
        EnsureStarted(callbacks);
        if (killed) return;
        // With no length there is no loop arithmetic to do: one render, one onUpdate, then
        // finished. ValueTween takes the progress as 1 here, so the end value is shown.
        if (duration <= 0) {
            position = 0;
            Render(0, callbacks);
            if (killed) return;
            if (callbacks && !Fire(onUpdate)) return;
            Finish(callbacks);
            return;
        }
        const double total = TotalDuration();
        // Written this way round so that NaN becomes 0 too.
        if (!(target >= 0)) target = 0;
        target = std::min(target, total);
        long long from = LoopOf(position);
        const long long to = LoopOf(target);
        // Loop ends crossed in one step are still shown. With duration 1 and Restart, going from
        // 0.8 to 2.3 renders the ends of loops 0 and 1, with onStepComplete after each, and then
        // 0.3 of loop 2.
        if (to > from) {
            // A huge frame over a short loop: only the last loop ends are played out.
            if (to - from > 64) from = to - 64;
            // After the cut above, going from loop 0 to loop 1000 plays the ends of loops 936 to
            // 999.
            for (long long l = from; l < to; ++l) {
                Render(LoopEnd(l), callbacks);
                if (killed) return;
                if (callbacks && !Fire(onStepComplete)) return;
                // A Restart loop begins again at 0, so a sequence has to forget what its steps
                // have shown. A Yoyo keeps that state, because its next loop walks the same steps
                // backwards.
                if (loopType == LoopType::Restart) ResetLoop();
            }
        } else if (to < from || target < position) {
            // Going back rewinds a sequence without callbacks; the Render below then plays it from
            // 0 up to the new place. A value tween has nothing to reset.
            ResetLoop();
        }
        // Stored only after the loop ends have been played, so onStepComplete for those still sees
        // the position before this move.
        position = target;
        // Moving a finished tween away from its end makes it playable again; Finish sets the flag
        // once more if the target is the end.
        complete = false;
        // Subtracts in double and narrows afterwards, so an endless tween keeps its precision
        // within the loop as `position` grows.
        const float local = static_cast<float>(target - static_cast<double>(to) * duration);
        // Mirrors odd Yoyo loops: with duration 2, position 2.5 is 0.5 into loop 1 and is shown as
        // 1.5.
        const float inLoop = loopType == LoopType::Yoyo && to % 2 == 1 ? duration - local : local;
        Render(std::clamp(inLoop, 0.0f, duration), callbacks);
        if (killed) return;
        if (callbacks && !Fire(onUpdate)) return;
        if (!Endless() && target >= total) Finish(callbacks);
    }

    void Finish(bool callbacks) {
        // Set before the callbacks so that they see a finished tween. The last loop's
        // onStepComplete comes from here, as LoopOf does not count the exact end as a further
        // loop. onComplete is skipped if that callback kills the tween.
        complete = true;
        if (callbacks && Fire(onStepComplete)) Fire(onComplete);
    }

    // Straight to the end; an endless tween ends the loop it is in.
    void CompleteNow(bool callbacks) {
        if (killed || complete) return;
        delayLeft = 0;
        if (!Endless()) {
            GotoPosition(TotalDuration(), callbacks);
            return;
        }
        EnsureStarted(callbacks);
        if (killed) return;
        // With duration 2, Yoyo and position 3, the tween is in loop 1, so it settles at 0, where
        // that loop would have ended.
        Render(LoopEnd(LoopOf(position)), callbacks);
        if (!killed) Finish(callbacks);
    }

    void MarkKilled() {
        // Only raises the flag, for the children as well; the manager frees the tween in its next
        // sweep. Children go without their onKill, which KillCore fires for the tween it was given
        // alone.
        killed = true;
        KillChildren();
    }

    virtual void Startup() {}
    // Shows the state at `time` seconds into one loop (0..duration), before the ease.
    virtual void Render(float time, bool callbacks) = 0;
    virtual void ResetLoop() {}
    virtual void KillChildren() {}
    // Does nothing unless overridden, so From() has no effect on sequences and empty tweens.
    virtual void MakeFrom() {}
};

// A value read through a getter at start and written through a setter on every step.
template <class T>
class ValueTween : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    // `endSpec` is the end as given at creation. Startup derives `start` and `end` from it, so
    // relative and From can still change their meaning until then.
    T start{}, end{}, endSpec{};
    // Blend between start and end at eased progress e; plain linear when empty.
    std::function<T(const T&, const T&, float)> mix;
    std::function<T(const T&, const T&)> relativeEnd;  // start + spec when empty
    bool endsAtStart = false;                          // punches

    void Startup() override {
        // Read at the first step rather than at creation, so the tween leaves from wherever the
        // value is after the delay or the earlier steps of a sequence.
        start = getter ? getter() : T{};
        if (endsAtStart) {
            end = start;
            return;
        }
        // A relative tween with start 3 and spec 2 ends at 5; made a From tween as well, it runs
        // from 5 to 3 after the swap.
        end = relative ? (relativeEnd ? relativeEnd(start, endSpec) : start + endSpec) : endSpec;
        if (isFrom) std::swap(start, end);
    }

    void Render(float time, bool) override {
        if (!Alive() || !setter) return;
        const float p = duration > 0 ? time / duration : 1.0f;
        const float e = EaseAt(std::clamp(p, 0.0f, 1.0f));
        // Without a mix, eased progress of exactly 0 or 1 hands over the end value itself, since
        // start + (end - start) can round to a slightly different number.
        T value;
        if (mix)
            value = mix(start, end, e);
        else if (e == 0)
            value = start;
        else if (e == 1)
            value = end;
        else
            value = start + (end - start) * e;
        setter(value);
    }

    void MakeFrom() override {
        // Starts the tween at once, delay or not, so that the from value shows immediately.
        // SetDelay and SetRelative are ignored once a tween has started, so they have to be called
        // before From.
        if (started || endsAtStart) return;
        isFrom = true;
        started = true;
        Startup();
        Render(0, false);
    }
};

// Writes nothing and serves for its timing and callbacks; DelayedCall is built on it.
class EmptyTween : public TweenCore {
public:
    void Render(float, bool) override {}
};

// A timeline whose Render moves child tweens and fires callbacks instead of writing a value. Steps
// are placed before it starts. Each one remembers what it last showed, so a move leaves unchanged
// steps alone and knows which callbacks it has crossed.
class SequenceCore : public TweenCore {
public:
    struct Step {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // or
        TweenCallback callback;
        // Taken when the step is placed. SetLoops and SetDelay refuse nested tweens so that it
        // stays true.
        double length = 0;
        double shown = 0;      // the step's own position last rendered
        bool touched = false;  // the step has been rendered since the last rewind
        bool reached = false;  // callbacks: passed in the current direction
    };
    std::vector<Step> steps;  // ordered by start time, then by insertion
    // The eased time last rendered; Render compares the new time with it to tell forwards from
    // backwards.
    double shownTime = 0;
    // Start of the tween placed last, where Join puts the next one. Placing a callback does not
    // change it.
    double lastPlaced = 0;

    bool IsSequence() const override { return true; }

    bool Accepts(const std::shared_ptr<TweenCore>& child) const {
        // A placed sequence is closed: adding to it could make a cycle of sequences.
        if (killed || started || nested) return false;
        // A null child comes from an empty or expired handle. A nested one already has a sequence
        // that moves it, and a second would fight over its position.
        if (!child || child->killed || child->nested || child.get() == this) return false;
        // A From tween has shown its first value already; anything further along has played.
        if (child->complete || child->position > 0) return false;
        return true;
    }

    void Place(double at, std::shared_ptr<TweenCore> tween, TweenCallback callback) {
        Step step;
        step.at = std::max(0.0, at);
        // Read before `tween` is moved from on the next line.
        step.length = tween ? tween->LengthInSequence() : 0;
        step.tween = std::move(tween);
        step.callback = std::move(callback);
        if (step.tween) step.tween->nested = true;
        // The loop grows to reach the latest step's end: with duration 3, a step at 2 of length 2
        // makes it 4.
        duration = static_cast<float>(std::max<double>(duration, step.at + step.length));
        // upper_bound goes past equal start times, so steps placed at the same moment keep the
        // order they were added in.
        auto pos = std::upper_bound(steps.begin(), steps.end(), step.at,
                                    [](double value, const Step& s) { return value < s.at; });
        steps.insert(pos, std::move(step));
    }

    void Shift(double by) {
        for (Step& s : steps) s.at += by;
        lastPlaced += by;
        duration = static_cast<float>(duration + by);
    }

    // Brings one step to the sequence's time. A false result means that a callback killed the
    // sequence and the caller has to stop.
    bool MoveStep(Step& s, double time, bool callbacks) {
        if (s.tween) {
            const double local = std::clamp(time - s.at, 0.0, s.length);
            // A step whose place has not changed is left alone. A finished step therefore does not
            // keep writing its end value over a later step on the same property.
            if (s.touched && local == s.shown) return true;
            // Not reached yet: the child stays unstarted, so its getter runs only when its turn
            // comes.
            if (!s.touched && time < s.at) return true;
            s.touched = true;
            s.shown = local;
            // While local time is inside the child's delay, an unstarted child is left untouched;
            // one that had started, as when playing backwards, is held at its beginning.
            if (local >= s.tween->delay)
                s.tween->GotoPosition(local - s.tween->delay, callbacks);
            else if (s.tween->started)
                s.tween->GotoPosition(0, callbacks);
            // This is the sequence's own flag, which a child's callback may have raised.
            return !killed;
        }
        // A callback step fires when its time is crossed in either direction. Going back past it
        // clears `reached`, so a Yoyo sequence calls it on the way out and again on the way back.
        const bool passed = time >= s.at;
        if (passed == s.reached) return true;
        s.reached = passed;
        return callbacks ? Fire(s.callback) : true;
    }

    void Render(float time, bool callbacks) override {
        // An ease on a sequence bends its clock: with duration 4 and InQuad, time 2 shows the
        // steps at 4 * 0.25 = 1. Clamping keeps eases that overshoot within the timeline.
        double t = time;
        if (duration > 0 && (curve || ease != Ease::Linear))
            t = std::clamp(static_cast<double>(duration) * EaseAt(time / duration), 0.0, double(duration));
        // Later steps win where steps overlap: forwards they are applied last, backwards first.
        if (t >= shownTime) {
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (!MoveStep(steps[i], t, callbacks)) return;
        } else {
            for (std::size_t i = steps.size(); i-- > 0;)
                if (!MoveStep(steps[i], t, callbacks)) return;
        }
        shownTime = t;
    }

    void ResetLoop() override {
        // Goes backwards so that, where steps animate the same property, the earliest one writes
        // its start value last.
        for (std::size_t i = steps.size(); i-- > 0;) {
            Step& s = steps[i];
            if (s.tween && s.touched) {
                s.tween->GotoPosition(0, false);
                // A child of zero length marks itself complete even when sent to 0, so the flag is
                // cleared separately.
                s.tween->complete = false;
            }
            // Forgets what was shown but leaves the child started: the next loop reuses the start
            // and end values from the first one instead of reading them again.
            s.touched = false;
            s.shown = 0;
            s.reached = false;
        }
        shownTime = 0;
    }

    void KillChildren() override {
        for (Step& s : steps)
            if (s.tween) s.tween->MarkKilled();
    }
};

}  // namespace detail

using detail::SequenceCore;
using detail::TweenCore;
using detail::ValueTween;

// ---------------------------------------------------------------------------------------------------------
// Handles

std::shared_ptr<TweenCore> Tween::Live() const {
    // Locking gives the caller a share in the tween for the length of the call. One that is killed
    // but not swept yet counts as gone, so the setters do nothing on it.
    auto core = _core.lock();
    return core && !core->killed ? core : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}
bool Tween::IsPlaying() const {
    auto c = Live();
    // A tween still waiting out its delay counts as playing.
    return c && !c->paused && !c->complete;
}
bool Tween::IsComplete() const {
    auto c = Live();
    return c && c->complete;
}
float Tween::Duration(bool includeLoops) const {
    auto c = Live();
    if (!c) return 0;
    // Infinity for an endless tween when loops are included.
    return includeLoops ? static_cast<float>(c->TotalDuration()) : c->duration;
}
float Tween::Elapsed(bool includeLoops) const {
    auto c = Live();
    if (!c) return 0;
    // A zero duration has to leave here, as LoopOf divides by it. Otherwise, with duration 2 and 3
    // loops, position 5 reports 1 and the finished position 6 reports 2, not 0.
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
    return static_cast<float>(c->position - c->LoopOf(c->position) * static_cast<double>(c->duration));
}
int Tween::CompletedLoops() const {
    auto c = Live();
    if (!c) return 0;
    // An endless tween that was completed counts the loop it stopped in: position 3 with duration
    // 2 gives 1 + 1 = 2.
    if (c->complete) return c->Endless() ? static_cast<int>(c->LoopOf(c->position)) + 1 : c->EffectiveLoops();
    return c->duration > 0 ? static_cast<int>(c->position / c->duration) : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Live()) {
        c->ease = ease == Ease::Unset ? tween::DefaultEase() : ease;
        // Clears what an earlier SetEase left behind, so the latest call decides alone. The
        // overload with an overshoot relies on this and fills in its values afterwards.
        c->curve.reset();
        c->easeOvershoot = std::numeric_limits<float>::quiet_NaN();
        c->easePeriod = 0;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    SetEase(ease);
    if (auto c = Live()) {
        // Values that make no sense fall back to unset: NaN selects the default overshoot, and a
        // period of 0 selects the ease's own, 0.3 or 0.45.
        c->easeOvershoot = std::isfinite(overshoot) ? overshoot : std::numeric_limits<float>::quiet_NaN();
        c->easePeriod = std::isfinite(period) && period > 0 ? period : 0;
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    // The tween keeps its own copy of the curve, so the caller's may change or go away.
    if (auto c = Live()) c->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Live(); c && !c->nested) {
        // Negative counts become -1, endless; 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    } else if (c && c->nested) {
        // Inside a sequence the step length is fixed once placed; endless steps play one loop.
        Debug::LogWarning("SetLoops ignored on a tween that is already in a sequence");
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Refused once started or placed: the delay is already over, or already part of the step's
    // length in its sequence.
    if (auto c = Live(); c && !c->started && !c->nested) {
        c->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
        c->delayLeft = c->delay;
    }
    return *this;
}
Tween& Tween::SetId(const void* id) {
    if (auto c = Live()) c->id = id ? TweenId(id) : TweenId();
    return *this;
}
// Keeps string ids apart from pointer ids. Without this overload a literal would convert to const
// void* and be matched by address instead of by its text.
Tween& Tween::SetId(const char* id) {
    if (auto c = Live()) c->id = id ? TweenId(std::string(id)) : TweenId();
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (auto c = Live()) c->id = TweenId(std::move(id));
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    // Only compared as an address and not dereferenced, so it does not need to outlive the tween.
    if (auto c = Live()) c->target = target;
    return *this;
}
Tween& Tween::SetLink(GameObject& object) {
    if (auto c = Live()) {
        // Once the object is gone, the next Advance kills the tween without completing it, and
        // onKill still fires.
        c->hasLink = true;
        c->link = Ref<GameObject>(object);
    }
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto c = Live()) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetTimeScale(float factor) {
    // Negative factors become 0, which holds the tween in place; those that are not finite become
    // 1.
    if (auto c = Live()) c->timeScale = std::isfinite(factor) ? std::max(0.0f, factor) : 1.0f;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto c = Live(); c && !c->started) c->relative = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto c = Live()) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetSeenOnly() {
    // Advance passes over such a tween while the manager's `_drawn` is false, and the time skipped
    // is not made up later.
    if (auto c = Live()) c->seenOnly = true;
    return *this;
}
Tween& Tween::From() {
    if (auto c = Live()) c->MakeFrom();
    return *this;
}
// As with the setters below, there is one slot per event: a second call replaces the first
// callback instead of adding to it.
Tween& Tween::OnStart(TweenCallback callback) {
    if (auto c = Live()) c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto c = Live()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (auto c = Live()) c->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto c = Live()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (auto c = Live()) c->onKill = std::move(callback);
    return *this;
}

namespace {

// The one path to a kill with callbacks: complete first if asked, then raise the flag, then call
// onKill. The flag is up by then, so killing the tween again from inside onKill does nothing.
void KillCore(TweenCore& core, bool complete, bool callbacks) {
    if (core.killed) return;
    // Completing writes the end value, so it is skipped when the animated or linked object no
    // longer exists.
    if (complete && core.Alive() && (!core.hasLink || core.link)) core.CompleteNow(callbacks);
    // A callback fired while completing may have killed the tween already, and with it called
    // onKill.
    if (core.killed) return;
    core.MarkKilled();
    if (callbacks && core.onKill) {
        const std::shared_ptr<const TweenCallback> onKill = core.onKill.Hold();
        // Emptied before the call, so what the callback captured is released when it returns, even
        // if somebody still holds the tween.
        core.onKill = nullptr;
        (*onKill)();
    }
}

bool Matches(const TweenCore& core, const TweenId& id) {
    if (const void* const* p = std::get_if<const void*>(&id)) {
        const void* const* own = std::get_if<const void*>(&core.id);
        // A pointer matches either the id or the target, so passing a transform finds the tweens
        // created on it without SetId. A string matches a string id alone.
        return (own && *own == *p) || (core.target && core.target == *p);
    }
    if (const std::string* s = std::get_if<std::string>(&id)) {
        const std::string* own = std::get_if<std::string>(&core.id);
        return own && *own == *s;
    }
    return false;
}

}  // namespace

void Tween::Kill(bool complete) {
    // Works on a step inside a sequence too: the sequence plays on, and GotoPosition ignores the
    // killed child.
    if (auto c = Live()) KillCore(*c, complete, true);
}
void Tween::Complete(bool withCallbacks) {
    auto c = Live();
    // A nested tween's position belongs to its sequence, so this call, Rewind and Goto leave it
    // alone.
    if (!c || c->nested) return;
    if (!c->Alive() || (c->hasLink && !c->link)) {
        KillCore(*c, false, withCallbacks);
        return;
    }
    c->CompleteNow(withCallbacks);
    // With auto-kill off the finished tween stays, ready for Restart.
    if (c->complete && c->autoKill) KillCore(*c, false, withCallbacks);
}
void Tween::Pause() {
    if (auto c = Live()) c->paused = true;
}
void Tween::Play() {
    if (auto c = Live()) c->paused = false;
}
void Tween::Rewind() {
    auto c = Live();
    if (!c || c->nested) return;
    // An unstarted tween is not moved, because that would start it and read its start value too
    // early. No callbacks fire on the way back.
    if (c->started) c->GotoPosition(0, false);
    // Going to 0 finishes a tween of zero length, so the flag is cleared here.
    c->complete = false;
    c->delayLeft = c->delay;
    c->paused = true;
}
void Tween::Restart() {
    // Brings the delay back as well. The start value is not read again, so the tween repeats the
    // same path.
    Rewind();
    Play();
}
void Tween::Goto(float seconds, bool andPlay) {
    auto c = Live();
    if (!c || c->nested || !std::isfinite(seconds)) return;
    c->delayLeft = 0;
    // Seconds count across all loops and leave out the delay. The jump is silent, and one that
    // reaches the end leaves the tween complete without killing it.
    c->GotoPosition(std::max(0.0f, seconds), false);
    c->paused = !andPlay;
}

// -- sequences --------------------------------------------------------------------------------------------

namespace {
std::shared_ptr<SequenceCore> AsSequence(const std::shared_ptr<TweenCore>& core) {
    // The cast relies on IsSequence being overridden by SequenceCore alone.
    return core && core->IsSequence() ? std::static_pointer_cast<SequenceCore>(core) : nullptr;
}
// Refuses what would make a cycle, a tween placed twice, or one that has already played.
std::shared_ptr<TweenCore> Adoptable(const SequenceCore& seq, const Tween& tween) {
    auto child = tween.Weak().lock();
    if (!seq.Accepts(child)) {
        Debug::LogWarning(
            "Sequence: cannot add a tween that is killed, playing, already placed or the sequence itself");
        return nullptr;
    }
    return child;
}
}  // namespace

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    auto seq = AsSequence(Live());
    if (!seq) return *this;
    auto child = Adoptable(*seq, tween);
    if (!child) return *this;
    const double at = std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0;
    // Remembered for Join. It is set only after the child was accepted, so a refused tween does
    // not move the point.
    seq->lastPlaced = at;
    seq->Place(at, std::move(child), nullptr);
    return *this;
}
Sequence& Sequence::Append(const Tween& tween) {
    // Duration(false) is the length of one loop, the current end of the sequence, including any
    // interval appended before.
    return Insert(Duration(false), tween);
}
Sequence& Sequence::Join(const Tween& tween) {
    auto seq = AsSequence(Live());
    // With A of length 2 at 0 and B appended at 2, a joined C starts at 2 together with B.
    return seq ? Insert(static_cast<float>(seq->lastPlaced), tween) : *this;
}
Sequence& Sequence::Prepend(const Tween& tween) {
    auto seq = AsSequence(Live());
    if (!seq) return *this;
    // Checked before the shift, so a refused tween does not leave a gap at the front.
    auto child = Adoptable(*seq, tween);
    if (!child) return *this;
    // A child of length 1 moves steps at 0 and 2 to 1 and 3 and lengthens the loop by 1. With
    // `lastPlaced` back at 0, a following Join starts beside the new first step.
    seq->Shift(child->LengthInSequence());
    seq->lastPlaced = 0;
    seq->Place(0, std::move(child), nullptr);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto seq = AsSequence(Live());
    // A pause is only extra duration: there is no step for it, and the next Append starts after
    // it.
    if (seq && !seq->started && std::isfinite(seconds) && seconds > 0) seq->duration += seconds;
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    auto seq = AsSequence(Live());
    if (seq && !seq->started && std::isfinite(seconds) && seconds > 0) seq->Shift(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    return InsertCallback(Duration(false), std::move(callback));
}
Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    auto seq = AsSequence(Live());
    if (!seq || seq->started || !callback) return *this;
    // Leaves `lastPlaced` alone, so a Join after a callback still lines up with the tween before
    // it.
    seq->Place(std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0, nullptr, std::move(callback));
    return *this;
}

// ---------------------------------------------------------------------------------------------------------
// Manager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    // The list owns the tween and the handle only watches it, so a handle kept too long becomes
    // inactive instead of dangling.
    std::weak_ptr<TweenCore> weak = core;
    _tweens.push_back(std::move(core));
    return Tween(weak);
}

void TweenManager::Advance(float scaledDeltaTime, float unscaledDeltaTime) {
    // A delta that is negative, zero or not finite counts as no time passed, so a bad frame cannot
    // move a tween backwards.
    auto safe = [](float dt) { return std::isfinite(dt) && dt > 0 ? dt : 0.0f; };
    const float scaled = safe(scaledDeltaTime);
    const float unscaled = safe(unscaledDeltaTime);
    // Tweens created by callbacks during this pass wait for the next frame.
    const std::size_t count = _tweens.size();
    // Goes by index because a callback may add tweens, and push_back can then move the vector's
    // storage.
    for (std::size_t i = 0; i < count; ++i) {
        // Not a counted copy: nothing leaves the list before the pass ends, so the tween outlives its step.
        TweenCore* t = _tweens[i].get();
        // An earlier callback in this same pass may have killed it or put it into a sequence.
        if (t->killed || t->nested) continue;
        if ((t->hasLink && !t->link) || !t->Alive()) {
            KillCore(*t, false, true);
            continue;
        }
        if (t->paused || t->complete || (t->seenOnly && !_drawn)) continue;
        float dt = (t->ignoreTimeScale ? unscaled : scaled) * t->timeScale;
        if (t->delayLeft > 0) {
            // Time left over from the delay goes into the tween: with 0.1 s of delay left and a
            // step of 0.25 s, it starts 0.15 s in.
            t->delayLeft -= dt;
            if (t->delayLeft > 0) continue;
            dt = -t->delayLeft;
            t->delayLeft = 0;
        }
        t->GotoPosition(t->position + dt, true);
        if (t->complete && t->autoKill) KillCore(*t, false, true);
    }
    // Killed tweens are only flagged until this point. Nested ones leave the list too and live on
    // through their sequence's step.
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

// Returns shared copies, so callbacks fired while working through the result may add tweens to the
// list, and the matched ones stay alive.
std::vector<std::shared_ptr<TweenCore>> TweenManager::Matching(const TweenId& id) const {
    std::vector<std::shared_ptr<TweenCore>> out;
    for (auto& t : _tweens)
        if (!t->killed && !t->nested && Matches(*t, id)) out.push_back(t);
    return out;
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    int n = 0;
    // The callback of one kill can kill a later match, which is then neither killed again nor
    // counted.
    for (auto& t : Matching(id))
        if (!t->killed) {
            KillCore(*t, complete, true);
            ++n;
        }
    return n;
}

int TweenManager::Complete(const TweenId& id, bool withCallbacks) {
    int n = 0;
    for (auto& t : Matching(id)) {
        if (t->killed || t->complete) continue;
        // Goes through the handle to get its treatment of vanished objects and of auto-kill.
        Tween(t).Complete(withCallbacks);
        ++n;
    }
    return n;
}

int TweenManager::CompleteAll(bool withCallbacks) {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (auto& t : _tweens)
        if (!t->killed && !t->nested) all.push_back(t);
    // Ends every tween in the snapshot, including those with auto-kill off, which Complete by id
    // would keep. Endless ones settle at the end of their current loop.
    for (auto& t : all) KillCore(*t, true, withCallbacks);
    return static_cast<int>(all.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (auto& t : _tweens)
        if (!t->killed && !t->nested) all.push_back(t);
    for (auto& t : all) KillCore(*t, complete, true);
    return static_cast<int>(all.size());
}

bool TweenManager::IsTweening(const TweenId& id) const {
    for (auto& t : _tweens)
        if (!t->killed && !t->nested && !t->paused && !t->complete && Matches(*t, id)) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    // Paused and finished tweens that are still kept count here, although IsTweening ignores them.
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return !t->killed && !t->nested; }));
}

// ---------------------------------------------------------------------------------------------------------
// Creation

namespace tween {
namespace {

// The creation helpers all go through the current world's manager. Without a world they log an
// error and give back an empty handle or 0, which callers can use without a check.
TweenManager* Manager() {
    World* world = World::Current();
    if (!world) {
        Debug::LogError("Tween: no world to run it in");
        return nullptr;
    }
    return &world->tweens();
}

float SafeDuration(float seconds) {
    // A duration that is negative or not finite becomes 0, so such a tween shows its end value on
    // its first step.
    return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

template <class Core>
void Init(Core& core, float duration) {
    core.duration = SafeDuration(duration);
    if (TweenManager* m = Manager())
        core.ease = m->defaultEase == Ease::Unset ? Ease::OutQuad : m->defaultEase;
}

template <class T>
std::shared_ptr<ValueTween<T>> MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end,
                                         float duration) {
    auto core = std::make_shared<ValueTween<T>>();
    Init(*core, duration);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endSpec = end;
    return core;
}

Tween Register(std::shared_ptr<TweenCore> core) {
    TweenManager* m = Manager();
    // Without a manager nobody owns the tween, so it is freed here and the caller's further
    // settings on the empty handle have no effect.
    return m ? m->Add(std::move(core)) : Tween();
}

template <class T>
Tween RegisterOn(Transform& transform, std::shared_ptr<ValueTween<T>> core) {
    // The target lets the transform's address find this tween in Kill, Complete and IsTweening;
    // the guard makes Advance kill it once the transform is gone.
    core->target = &transform;
    core->hasGuard = true;
    core->guard = Ref<Object>(&transform);
    return Register(std::move(core));
}

// Reads and writes a transform through a weak reference, so a late step never touches a freed object.
template <class T, class Get, class Set>
Tween TransformTween(Transform& transform, T end, float duration, Get get, Set set) {
    Ref<Transform> ref(transform);
    auto core = MakeValue<T>([ref, get]() { return ref ? get(*ref) : T{}; },
                             [ref, set](T v) {
                                 if (ref) set(*ref, v);
                             },
                             end, duration);
    return RegisterOn(transform, std::move(core));
}

Tween RotateTween(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode, bool local) {
    Ref<Transform> ref(transform);
    // Going from 0 to 720 degrees makes two full turns here, whereas as quaternions the two ends
    // are the same rotation and nothing would move.
    if (mode == RotateMode::FastBeyond360) {
        // Angles run as plain numbers, so a turn past 360 degrees is kept.
        auto core = MakeValue<glm::vec3>(
            [ref, local]() {
                return !ref ? glm::vec3(0) : local ? ref->localEulerAngles() : ref->eulerAngles();
            },
            [ref, local](glm::vec3 v) {
                if (!ref) return;
                if (local)
                    ref->SetLocalRotation(Euler(v));
                else
                    ref->SetRotation(Euler(v));
            },
            endEuler, duration);
        return RegisterOn(transform, std::move(core));
    }
    auto core = MakeValue<glm::quat>(
        [ref, local]() {
            return !ref ? glm::quat(1, 0, 0, 0) : local ? ref->localRotation() : ref->rotation();
        },
        [ref, local](glm::quat q) {
            if (!ref) return;
            if (local)
                ref->SetLocalRotation(q);
            else
                ref->SetRotation(q);
        },
        Euler(endEuler), duration);
    // Adds the angles in degrees to the start's own. The quaternion passed as the spec is ignored,
    // since adding two quaternions does not combine their rotations.
    core->relativeEnd = [endEuler](const glm::quat& start, const glm::quat&) {
        return Euler(ToEuler(start) + endEuler);
    };
    // slerp keeps unit length and an even turning speed and takes the shorter way round: from 0 to
    // 270 degrees it turns 90 degrees backwards.
    core->mix = [](const glm::quat& a, const glm::quat& b, float e) { return glm::slerp(a, b, e); };
    return RegisterOn(transform, std::move(core));
}

Tween QuatTween(Transform& transform, glm::quat end, float duration, bool local) {
    Ref<Transform> ref(transform);
    auto core = MakeValue<glm::quat>(
        [ref, local]() {
            return !ref ? glm::quat(1, 0, 0, 0) : local ? ref->localRotation() : ref->rotation();
        },
        [ref, local](glm::quat q) {
            if (!ref) return;
            if (local)
                ref->SetLocalRotation(q);
            else
                ref->SetRotation(q);
        },
        glm::normalize(end), duration);
    // Multiplying on the right applies the added turn about the start's own axes, not those of the
    // parent or the world.
    core->relativeEnd = [](const glm::quat& start, const glm::quat& spec) { return start * spec; };
    core->mix = [](const glm::quat& a, const glm::quat& b, float e) { return glm::slerp(a, b, e); };
    return RegisterOn(transform, std::move(core));
}

// 0 at both ends; forward swings full, backswings scaled by elasticity, shrinking linearly.
float PunchWave(float e, int vibrato, float elasticity) {
    // `vibrato` is the number of full swings. With 1 swing and elasticity 0.5, e = 0.25 gives 0.75
    // * 1 and e = 0.75 gives 0.25 * -0.5 = -0.125.
    const float swing = std::sin(2 * kPi * static_cast<float>(vibrato) * e);
    return (1 - e) * (swing < 0 ? swing * elasticity : swing);
}

template <class Get, class Set>
Tween Punch(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity, Get get,
            Set set) {
    Ref<Transform> ref(transform);
    auto core = MakeValue<glm::vec3>([ref, get]() { return ref ? get(*ref) : glm::vec3(0); },
                                     [ref, set](glm::vec3 v) {
                                         if (ref) set(*ref, v);
                                     },
                                     glm::vec3(0), duration);
    const int v = std::max(1, vibrato);
    const float el = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    // Makes Startup use the start value for both ends, so the object returns to where it was. It
    // also turns From and relative into no-ops for punches.
    core->endsAtStart = true;
    core->mix = [punch, v, el](const glm::vec3& start, const glm::vec3&, float e) {
        // Gives back the exact start at both ends, and also where an overshooting ease leaves
        // 0..1.
        if (e <= 0 || e >= 1) return start;
        return start + punch * PunchWave(e, v, el);
    };
    return RegisterOn(transform, std::move(core));
}

}  // namespace

// The To family sets neither target nor guard. Whatever the getter and setter capture has to
// outlive the tween unless SetLink ties it to an object.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Register(MakeValue<float>(std::move(getter), std::move(setter), end, duration));
}
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
         float duration) {
    return Register(MakeValue<glm::vec2>(std::move(getter), std::move(setter), end, duration));
}
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
         float duration) {
    return Register(MakeValue<glm::vec3>(std::move(getter), std::move(setter), end, duration));
}
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
         float duration) {
    return Register(MakeValue<glm::vec4>(std::move(getter), std::move(setter), end, duration));
}

Tween Move(Transform& transform, glm::vec3 end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}
Tween LocalMove(Transform& transform, glm::vec3 end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}
Tween Scale(Transform& transform, glm::vec3 end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}
Tween Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}

namespace {
Tween ScaleAxis(Transform& transform, int axis, float end, float duration) {
    return TransformTween(
        transform, end, duration, [axis](Transform& t) { return t.localScale()[axis]; },
        [axis](Transform& t, float v) {
            // Reads the whole scale again on each step and replaces one axis, so tweens on the
            // other axes can run at the same time.
            glm::vec3 s = t.localScale();
            s[axis] = v;
            t.SetLocalScale(s);
        });
}
}  // namespace
Tween ScaleX(Transform& transform, float end, float duration) {
    return ScaleAxis(transform, 0, end, duration);
}
Tween ScaleY(Transform& transform, float end, float duration) {
    return ScaleAxis(transform, 1, end, duration);
}
Tween ScaleZ(Transform& transform, float end, float duration) {
    return ScaleAxis(transform, 2, end, duration);
}

Tween Rotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode) {
    return RotateTween(transform, endEuler, duration, mode, false);
}
Tween Rotate(Transform& transform, glm::quat end, float duration) {
    return QuatTween(transform, end, duration, false);
}
Tween LocalRotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode) {
    return RotateTween(transform, endEuler, duration, mode, true);
}
Tween LocalRotate(Transform& transform, glm::quat end, float duration) {
    return QuatTween(transform, end, duration, true);
}

Tween Jump(Transform& transform, glm::vec3 end, float jumpPower, int numJumps, float duration) {
    Ref<Transform> ref(transform);
    auto core = MakeValue<glm::vec3>([ref]() { return ref ? ref->position() : glm::vec3(0); },
                                     [ref](glm::vec3 v) {
                                         if (ref) ref->SetPosition(v);
                                     },
                                     end, duration);
    const float height = std::isfinite(jumpPower) ? jumpPower : 0.0f;
    const int jumps = std::max(1, numJumps);
    core->mix = [height, jumps](const glm::vec3& a, const glm::vec3& b, float e) {
        if (e <= 0) return a;
        if (e >= 1) return b;
        // Splits progress into hops of equal length. With 2 jumps, e = 0.25 gives f = 0.5 and
        // phase 0.5, so the lift is 4 * height * 0.25 = height, the top of the first hop, on top
        // of a quarter of the straight way.
        const float f = e * static_cast<float>(jumps);
        const float phase = f - std::floor(f);
        return a + (b - a) * e + glm::vec3(0, 4 * height * phase * (1 - phase), 0);
    };
    return RegisterOn(transform, std::move(core));
}

Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(
        transform, punch, duration, vibrato, elasticity, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(
        transform, punch, duration, vibrato, elasticity, [](Transform& t) { return t.localScale(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}
// The punch is in degrees, added to the local Euler angles read at the start.
Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(
        transform, punch, duration, vibrato, elasticity, [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalRotation(Euler(v)); });
}

Sequence NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Set explicitly because the world's default ease would bend the timing of the steps, which
    // have eases of their own.
    core->ease = Ease::Linear;
    TweenManager* m = Manager();
    return m ? Sequence(m->Add(core).Weak()) : Sequence();
}

Tween DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::EmptyTween>();
    core->ease = Ease::Linear;
    // The tween itself has no length, so it finishes and fires onComplete in the step that uses up
    // the delay. Even with 0 seconds the call waits for an Advance and does not happen here.
    core->delay = core->delayLeft = SafeDuration(seconds);
    core->onComplete = std::move(callback);
    core->ignoreTimeScale = ignoreTimeScale;
    return Register(std::move(core));
}

int Kill(const void* idOrTarget, bool complete) {
    TweenManager* m = Manager();
    // A null pointer selects nothing and returns 0.
    return m && idOrTarget ? m->Kill(TweenId(idOrTarget), complete) : 0;
}
int Kill(const char* id, bool complete) {
    // Goes by the text of the id, not the address of the characters.
    return id ? Kill(std::string(id), complete) : 0;
}
int Kill(const std::string& id, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill(TweenId(id), complete) : 0;
}
int Complete(const void* idOrTarget, bool withCallbacks) {
    TweenManager* m = Manager();
    return m && idOrTarget ? m->Complete(TweenId(idOrTarget), withCallbacks) : 0;
}
int Complete(const char* id, bool withCallbacks) {
    return id ? Complete(std::string(id), withCallbacks) : 0;
}
int Complete(const std::string& id, bool withCallbacks) {
    TweenManager* m = Manager();
    return m ? m->Complete(TweenId(id), withCallbacks) : 0;
}
int CompleteAll(bool withCallbacks) {
    TweenManager* m = Manager();
    return m ? m->CompleteAll(withCallbacks) : 0;
}
int KillAll(bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillAll(complete) : 0;
}
bool IsTweening(const void* idOrTarget) {
    TweenManager* m = Manager();
    return m && idOrTarget && m->IsTweening(TweenId(idOrTarget));
}
bool IsTweening(const char* id) {
    return id && IsTweening(std::string(id));
}
bool IsTweening(const std::string& id) {
    TweenManager* m = Manager();
    return m && m->IsTweening(TweenId(id));
}
void SetDefaultEase(Ease ease) {
    // Affects tweens created afterwards in this world and later calls of SetEase with Unset;
    // existing ones keep the ease they were given.
    if (TweenManager* m = Manager()) m->defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}
Ease DefaultEase() {
    TweenManager* m = Manager();
    return m ? m->defaultEase : Ease::OutQuad;
}

}  // namespace tween
}  // namespace engine
