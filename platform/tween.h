// Tweens: values animated over time through getters and setters, sequences, eases, loops and ids.
#pragma once

#include "platform/animation_curve.h"
#include "platform/color.h"
#include "platform/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class Ease {
    Unset,  // take the manager's default ease
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in 0..1; exactly 0 at t <= 0 and 1 at t >= 1. `overshoot` is the overshoot of the
// Back eases and the amplitude of the Elastic ones (NaN: their usual value); `period` 0 is the usual period.
float EvaluateEase(Ease ease, float t, float overshoot = std::numeric_limits<float>::quiet_NaN(),
                   float period = 0);
// The enum's own spelling ("OutQuad"), case-insensitive; `fallback` for anything else.
Ease EaseFromName(std::string_view name, Ease fallback = Ease::Unset);
const char* EaseName(Ease ease);

enum class LoopType { Restart, Yoyo };

// Fast: the shortest way to the end orientation. FastBeyond360: each Euler angle runs the whole distance
// to its end value, so 0 -> 720 turns twice.
enum class RotateMode { Fast, FastBeyond360 };

using TweenCallback = std::function<void()>;
// A tween is identified by a pointer (an object's identity) or by a string.
using TweenId = std::variant<std::monostate, const void*, std::string>;

namespace detail {
class TweenCore;
}

// A handle to a running tween or sequence. Copies are cheap; once the tween is killed every call is a no-op
// and the queries read as inactive.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    bool IsActive() const;  // created and not yet killed
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;  // endless loops read as infinity
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    std::weak_ptr<detail::TweenCore> Weak() const { return _core; }  // internal

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot, float period = 0);
    Tween& SetEase(const AnimationCurve& curve);  // the curve maps progress 0..1 to eased progress
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetDelay(float seconds);                                 // once, before the first loop
    Tween& SetId(const void* id);
    Tween& SetId(const char* id);
    Tween& SetId(std::string id);
    Tween& SetTarget(const void* target);  // also matched by the pointer forms of Kill and Complete
    Tween& SetLink(GameObject& object);    // killed when the object is destroyed
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetTimeScale(float factor);  // this tween's own speed factor
    Tween& SetRelative(bool relative = true);
    Tween& SetAutoKill(bool autoKill);
    // Only changes how something looks, and nothing waits for it: in a world nobody sees it holds where it
    // is (no steps, no callbacks) until it is killed.
    Tween& SetSeenOnly();
    // Plays from the end value to the current one, and shows the end value at once. Call after SetRelative.
    Tween& From();

    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    void Kill(bool complete = false);
    void Complete(bool withCallbacks = true);
    void Pause();
    void Play();
    void Restart();
    void Rewind();  // back to the start, delay included, paused
    void Goto(float seconds, bool andPlay = false);

protected:
    std::shared_ptr<detail::TweenCore> Live() const;
    std::weak_ptr<detail::TweenCore> _core;
};

// A timeline of tweens and callbacks played as one tween. Build it in the frame it is created.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& Join(const Tween& tween);  // at the start of the last appended or joined tween
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

    // The settings of Tween, returning the sequence for further building.
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetEase(const AnimationCurve& curve) { return Self(Tween::SetEase(curve)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetId(const void* id) { return Self(Tween::SetId(id)); }
    Sequence& SetId(const char* id) { return Self(Tween::SetId(id)); }
    Sequence& SetId(std::string id) { return Self(Tween::SetId(std::move(id))); }
    Sequence& SetTarget(const void* target) { return Self(Tween::SetTarget(target)); }
    Sequence& SetLink(GameObject& object) { return Self(Tween::SetLink(object)); }
    Sequence& SetUpdate(bool ignoreTimeScale) { return Self(Tween::SetUpdate(ignoreTimeScale)); }
    Sequence& SetTimeScale(float factor) { return Self(Tween::SetTimeScale(factor)); }
    Sequence& SetAutoKill(bool autoKill) { return Self(Tween::SetAutoKill(autoKill)); }
    Sequence& OnStart(TweenCallback c) { return Self(Tween::OnStart(std::move(c))); }
    Sequence& OnUpdate(TweenCallback c) { return Self(Tween::OnUpdate(std::move(c))); }
    Sequence& OnStepComplete(TweenCallback c) { return Self(Tween::OnStepComplete(std::move(c))); }
    Sequence& OnComplete(TweenCallback c) { return Self(Tween::OnComplete(std::move(c))); }
    Sequence& OnKill(TweenCallback c) { return Self(Tween::OnKill(std::move(c))); }

private:
    Sequence& Self(Tween&) { return *this; }
};

// Owns every live tween of a world and advances them once per frame, in creation order.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Advance(float scaledDeltaTime, float unscaledDeltaTime);

    // The ease of tweens created without one: OutQuad, as mainstream tween libraries do. Sequences are
    // linear.
    Ease defaultEase = Ease::OutQuad;

    // Id operations act on top-level tweens; a pointer matches a tween's id or its target. Each returns
    // how many tweens it acted on.
    int Kill(const TweenId& id, bool complete = false);
    int Complete(const TweenId& id, bool withCallbacks = true);
    // Every running tween jumps to its end value and is killed. Without callbacks none of its callbacks runs,
    // not even OnKill.
    int CompleteAll(bool withCallbacks = false);
    int KillAll(bool complete = false);
    bool IsTweening(const TweenId& id) const;
    int ActiveCount() const;

    // Whether the world is drawn; see Tween::SetSeenOnly.
    void SetDrawn(bool drawn) { _drawn = drawn; }

    // Internal: takes a new tween into the advance order.
    Tween Add(std::shared_ptr<detail::TweenCore> core);

private:
    std::vector<std::shared_ptr<detail::TweenCore>> Matching(const TweenId& id) const;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    bool _drawn = true;
};

// Creating and controlling tweens in the current world.
namespace tween {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
         float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
         float duration);
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
         float duration);  // colours too

// Transform tweens hold a weak reference: once the object is gone they stop and are killed.
Tween Move(Transform& transform, glm::vec3 end, float duration);
Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
Tween Scale(Transform& transform, glm::vec3 end, float duration);
Tween Scale(Transform& transform, float end, float duration);
Tween ScaleX(Transform& transform, float end, float duration);
Tween ScaleY(Transform& transform, float end, float duration);
Tween ScaleZ(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& transform, glm::quat end, float duration);
Tween LocalRotate(Transform& transform, glm::vec3 endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, glm::quat end, float duration);
// World position along the straight path plus `numJumps` arcs of height `jumpPower` on the world up axis.
Tween Jump(Transform& transform, glm::vec3 end, float jumpPower, int numJumps, float duration);
// Local position, scale or Euler angles swing around their start `vibrato` times, the backswings scaled by
// `elasticity` (0..1), the swing shrinking to nothing; the value ends exactly at its start.
Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);

Sequence NewSequence();
// A callback after `seconds` of game time (a tween of nothing).
Tween DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = false);

int Kill(const void* idOrTarget, bool complete = false);
int Kill(const char* id, bool complete = false);
int Kill(const std::string& id, bool complete = false);
int Complete(const void* idOrTarget, bool withCallbacks = true);
int Complete(const char* id, bool withCallbacks = true);
int Complete(const std::string& id, bool withCallbacks = true);
int CompleteAll(bool withCallbacks = false);
int KillAll(bool complete = false);
bool IsTweening(const void* idOrTarget);
bool IsTweening(const char* id);
bool IsTweening(const std::string& id);
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace tween
}  // namespace engine
