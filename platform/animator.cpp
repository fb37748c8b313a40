// Animation controllers: transitions on boolean parameters, clip sampling and cross-fades between states.
#include "platform/animator.h"

#include "platform/debug_log.h"
#include "platform/time.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

// Plays clips on a transform hierarchy and cross-fades between states. Each Tick takes at most one
// transition whose conditions match the bool parameters, advances the clocks of the current state
// and of the one fading out, then has ApplyPose write the mixed values. While the controller and
// both states stay the same, ApplyPose works from the cached _channels; a change goes through
// ApplyPoseOfNewStates, which returns dropped channels to rest and rebuilds the cache. Rest poses
// are captured when a path is first used, before the animator writes to it.
glm::vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The time lies strictly between the first and last key here, so both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    float t = span > 0 ? (time - prev->time) / span : 1.0f;
    // Smoothstep: motion starts and stops gently at each key. A quarter of the way in time gives
    // 0.0625 * 2.5, about 0.156 of the change.
    t = t * t * (3 - 2 * t);
    return glm::mix(prev->value, next->value, t);
}

AnimationClip& AnimationClip::Add(const std::string& path, TrackProperty property,
                                  std::vector<Keyframe> keys) {
    // Evaluate's binary search needs this order. The sort is not stable, so keys sharing a time
    // may end up in either order.
    std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({path, property, std::move(keys)});
    return *this;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Awake() {
    EnsureInitialised();
}

void Animator::Update() {
    // Poses are only seen; unseen, the animator leaves the frame (its parameters still take values).
    if (!world().drawn()) return Behaviour::Update();
    Tick(Time::deltaTime());
}

void Animator::EnsureInitialised() {
    // Without a controller nothing is marked done, so one assigned later is picked up by the next
    // Tick, SetBool or Play.
    if (_initialised || !controller) return;
    for (const auto& [key, value] : controller->bools) _bools.try_emplace(key, value);
    _boolsController = controller;
    // The first state in the controller's list is the starting one.
    if (_current.empty() && !controller->states.empty()) _current = controller->states.front().name;
    _initialised = true;
}

bool Animator::HasParameter(const std::string& parameter) const {
    return controller && controller->bools.count(parameter) > 0;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    EnsureInitialised();
    // Often set every frame: with the controller it started with, a known name costs one look-up.
    if (controller == _boolsController)
        if (auto it = _bools.find(parameter); it != _bools.end()) {
            it->second = value;
            return;
        }
    // Reached when the name is not yet stored or the controller has been swapped; the present
    // controller must declare it.
    if (!HasParameter(parameter)) {
        // Each unknown name is warned about once per animator, since callers may set it every
        // frame.
        if (std::find(_warned.begin(), _warned.end(), parameter) == _warned.end()) {
            _warned.push_back(parameter);
            Debug::LogWarning("Parameter '" + parameter + "' does not exist.", this);
        }
        return;
    }
    _bools[parameter] = value;
}

// Falls back from the stored value to the controller's default, then to false. A condition asking
// for false therefore holds on an undeclared parameter.
bool Animator::GetBool(const std::string& parameter) const {
    auto it = _bools.find(parameter);
    if (it != _bools.end()) return it->second;
    if (controller) {
        auto def = controller->bools.find(parameter);
        if (def != controller->bools.end()) return def->second;
    }
    return false;
}

void Animator::Play(const std::string& stateName) {
    EnsureInitialised();
    if (!controller || !controller->FindState(stateName)) {
        Debug::LogWarning("Animator has no state '" + stateName + "'", this);
        return;
    }
    // A hard cut: a full blend and no previous state mean no cross-fade, and playing the current
    // state again restarts it.
    _current = stateName;
    _time = 0;
    _blend = 1;
    _previous.clear();
}

void Animator::EvaluateTransitions() {
    // List order is priority, because the first transition that qualifies wins.
    for (const auto& tr : controller->transitions) {
        if (!(tr.from.empty() || tr.from == "*" || tr.from == _current)) continue;
        // Skipping the current state keeps a "*" transition from restarting its own target on each
        // frame its conditions hold.
        if (tr.to == _current || !controller->FindState(tr.to)) continue;
        // A transition without conditions passes at once, as all_of is true for an empty list.
        const bool ok =
            std::all_of(tr.conditions.begin(), tr.conditions.end(),
                        [&](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; });
        if (!ok) continue;
        // During an unfinished fade, the state fading in becomes the previous one and the older
        // state is dropped.
        _previous = _current;
        _previousTime = _time;
        _current = tr.to;
        _time = 0;
        _blendDuration = std::max(tr.blendDuration, 0.0f);
        _blend = _blendDuration > 0 ? 0.0f : 1.0f;
        if (_blend >= 1) _previous.clear();
        return;  // one transition per frame, like a state machine that settles over frames
    }
}

void Animator::Tick(float seconds) {
    EnsureInitialised();
    if (!controller || controller->states.empty()) return;
    EvaluateTransitions();
    const float dt = std::max(seconds, 0.0f) * speed;
    const AnimatorState* cur = controller->FindState(_current);
    const AnimatorState* prev = _previous.empty() ? nullptr : controller->FindState(_previous);
    _time += dt * (cur ? cur->speed : 1);
    if (prev) _previousTime += dt * prev->speed;
    if (_blend < 1) {
        // The animator's speed scales the fade, a state's own speed does not. With a duration of
        // 0.25 and dt of 0.05 each tick adds 0.2, beginning in the tick that took the transition.
        _blend = _blendDuration > 0 ? std::min(1.0f, _blend + dt / _blendDuration) : 1.0f;
        // This changes the pair of states ApplyPose compares, so the same tick rebuilds the
        // channels and sends those only the old state animated back to rest.
        if (_blend >= 1) _previous.clear();
    }
    ApplyPose();
}

Animator::RestPose* Animator::Rest(const std::string& path) {
    auto it = _rest.find(path);
    if (it != _rest.end()) return it->second.target ? &it->second : nullptr;
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (!t) {
        Debug::LogWarning("Animator finds no child '" + path + "'", this);
        // The failed path is remembered as an entry without a target, so the search and the
        // warning are not repeated.
        _rest[path] = RestPose{};
        return nullptr;
    }
    auto& r = _rest[path];
    r = RestPose{Ref<Transform>(t), t->localPosition(), t->localEulerAngles(), t->localScale()};
    return &r;
}

// Looks the track up by name for the frame on which states change. SampleChannel does the same
// from cached tracks, so both must treat time and rest values alike or the pose would jump on the
// next frame.
glm::vec3 Animator::Sample(const AnimatorState* state, float time, const std::string& path,
                           TrackProperty property, const RestPose& rest) const {
    const glm::vec3 restValue = property == TrackProperty::LocalPosition      ? rest.position
                                : property == TrackProperty::LocalEulerAngles ? rest.euler
                                                                              : rest.scale;
    if (!state || !state->clip) return restValue;
    const AnimationClip& clip = *state->clip;
    float t = time;
    // At time 5 a looping clip of length 2 samples 1, while one that does not loop stays at 2.
    if (clip.length > 0) t = clip.loop ? std::fmod(time, clip.length) : std::min(time, clip.length);
    for (const auto& track : clip.tracks)
        if (track.path == path && track.property == property && !track.keys.empty()) return track.Evaluate(t);
    return restValue;
}

namespace {
// Must choose the same track as Sample: the first with this path and property that has keys.
const AnimationTrack* FindTrack(const AnimatorState* state, const std::string& path, TrackProperty property) {
    if (!state || !state->clip) return nullptr;
    for (const auto& track : state->clip->tracks)
        if (track.path == path && track.property == property && !track.keys.empty()) return &track;
    return nullptr;
}

void Write(Transform& t, TrackProperty property, const glm::vec3& value) {
    switch (property) {
        case TrackProperty::LocalPosition:
            t.SetLocalPosition(value);
            break;
        case TrackProperty::LocalEulerAngles:
            t.SetLocalEulerAngles(value);
            break;
        case TrackProperty::LocalScale:
            t.SetLocalScale(value);
            break;
    }
}
}  // namespace

glm::vec3 Animator::SampleChannel(const AnimatorState* state, const AnimationTrack* track, float time,
                                  const PoseChannel& channel) const {
    const RestPose& rest = *channel.rest;
    const glm::vec3 restValue = channel.property == TrackProperty::LocalPosition      ? rest.position
                                : channel.property == TrackProperty::LocalEulerAngles ? rest.euler
                                                                                      : rest.scale;
    // A non-null track was found through this state's clip, which is why both can be dereferenced
    // below.
    if (!track) return restValue;
    const AnimationClip& clip = *state->clip;
    float t = time;
    if (clip.length > 0) t = clip.loop ? std::fmod(time, clip.length) : std::min(time, clip.length);
    return track->Evaluate(t);
}

void Animator::ApplyPose() {
    const AnimatorState* cur = controller->FindState(_current);
    const AnimatorState* prev = _previous.empty() ? nullptr : controller->FindState(_previous);
    // Compares pointers only, so edits made inside the same state's clip do not trigger a rebuild.
    if (controller != _channelsController || cur != _channelsCurrent || prev != _channelsPrevious) {
        ApplyPoseOfNewStates(cur, prev);
        return;
    }
    for (const PoseChannel& channel : _channels) {
        if (!channel.rest->target) continue;
        glm::vec3 value = SampleChannel(cur, channel.current, _time, channel);
        // At a blend of 0.25 the old state still counts for three quarters. A channel that one
        // state lacks uses its rest value on that side, so it fades from or to rest.
        if (prev && _blend < 1)
            value = glm::mix(SampleChannel(prev, channel.previous, _previousTime, channel), value, _blend);
        Write(*channel.rest->target, channel.property, value);
    }
}

void Animator::ApplyPoseOfNewStates(const AnimatorState* cur, const AnimatorState* prev) {
    std::set<std::pair<std::string, TrackProperty>> channels;
    for (const AnimatorState* s : {cur, prev})
        if (s && s->clip)
            for (const auto& track : s->clip->tracks) channels.insert({track.path, track.property});
    // Channels animated earlier but not now go back to where they started, once; then the object is free.
    std::set<std::pair<std::string, TrackProperty>> all = channels;
    // _touched holds the channels of the last rebuild. Those that neither state animates now get
    // their rest value from Sample.
    all.insert(_touched.begin(), _touched.end());
    _touched = channels;
    for (const auto& [path, property] : all) {
        RestPose* rest = Rest(path);
        if (!rest) continue;
        glm::vec3 value = Sample(cur, _time, path, property, *rest);
        if (prev && _blend < 1)
            value = glm::mix(Sample(prev, _previousTime, path, property, *rest), value, _blend);
        Write(*rest->target, property, value);
    }
    // While the states stay, the channels are those of these states alone (the rest went back above).
    _channels.clear();
    // The pointers into _rest need its entries to stay in place as paths are added. Entries for
    // missing children are included, and ApplyPose skips them by their empty target.
    for (const auto& [path, property] : channels)
        if (auto it = _rest.find(path); it != _rest.end())
            _channels.push_back(
                {&it->second, property, FindTrack(cur, path, property), FindTrack(prev, path, property)});
    // Recorded last, as the key that tells ApplyPose whether _channels still fits.
    _channelsController = controller;
    _channelsCurrent = cur;
    _channelsPrevious = prev;
}

}  // namespace engine
