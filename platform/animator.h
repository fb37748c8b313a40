// Animation controllers: states switched by boolean parameters, each playing a keyframed clip on child
// transforms.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class TrackProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe {
    float time = 0;
    glm::vec3 value{0};
};

// One animated property of one transform, found by its path below the animator ("" is the animator's own).
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::LocalPosition;
    std::vector<Keyframe> keys;  // sorted by time; values between keys are blended smoothly

    glm::vec3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<AnimationTrack> tracks;

    AnimationClip& Add(const std::string& path, TrackProperty property, std::vector<Keyframe> keys);
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // "" or "*": from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float blendDuration = 0.15f;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the rest pose
    float speed = 1;
};

// Shared description of states, parameters and transitions; the Animator holds the per-object state.
struct AnimatorController {
    std::vector<AnimatorState> states;  // the first is the default
    std::map<std::string, bool> bools;  // parameters with their default values
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(const std::string& name) const;
};

class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    // Unknown parameters are reported once per name and otherwise ignored.
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    bool HasParameter(const std::string& parameter) const;
    const std::string& currentState() const { return _current; }
    float stateTime() const { return _time; }
    void Play(const std::string& stateName);  // jump to a state at once
    // Advances by `seconds` and writes the pose; Update calls it with the frame time.
    void Tick(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    struct RestPose {
        Ref<Transform> target;
        glm::vec3 position, euler, scale;
    };
    void EnsureInitialised();
    void EvaluateTransitions();
    void ApplyPose();
    RestPose* Rest(const std::string& path);
    glm::vec3 Sample(const AnimatorState* state, float time, const std::string& path, TrackProperty property,
                     const RestPose& rest) const;

    // The channels of the current pair of states, found once per pair: the pose is written every frame.
    struct PoseChannel {
        RestPose* rest;
        TrackProperty property;
        const AnimationTrack* current;  // null: the rest value
        const AnimationTrack* previous;
    };
    glm::vec3 SampleChannel(const AnimatorState* state, const AnimationTrack* track, float time,
                            const PoseChannel& channel) const;
    void ApplyPoseOfNewStates(const AnimatorState* cur, const AnimatorState* prev);

    std::map<std::string, bool> _bools;
    std::shared_ptr<const AnimatorController> _boolsController;  // whose parameters _bools holds
    std::map<std::string, RestPose> _rest;
    std::vector<PoseChannel> _channels;
    std::shared_ptr<const AnimatorController> _channelsController;  // held, so its address is not reused
    const AnimatorState* _channelsCurrent = nullptr;
    const AnimatorState* _channelsPrevious = nullptr;
    std::set<std::pair<std::string, TrackProperty>> _touched;
    std::vector<std::string> _warned;
    std::string _current, _previous;
    float _time = 0, _previousTime = 0;
    float _blend = 1, _blendDuration = 0;
    bool _initialised = false;
};

}  // namespace engine
