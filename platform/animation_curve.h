// Keyframed curves: values over time with linear, constant or Hermite segments, built in code or from data.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A point of a curve. A tangent of +infinity makes the segment on that side hold its left value (a step).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// What a curve returns before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    static constexpr float kConstant = std::numeric_limits<float>::infinity();

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // From {"keys": [...], "preWrapMode": "clamp"|"loop"|"pingpong", "postWrapMode": ...}. A key is
    // {"time", "value", "inTangent", "outTangent"} or {"time", "value", "tangents":
    // "linear"|"constant"|"flat"} or a bare [time, value] (linear). On bad data returns nothing and names the
    // field in `error`.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& data, std::string* error = nullptr);

    // Value at `time`. An empty curve is 0; a single key is its value everywhere.
    float Evaluate(float time) const;

    // Keeps the keys sorted by time; a key at an existing time replaces it. Returns its index.
    int AddKey(const CurveKey& key);
    int AddKey(float time, float value);  // tangents follow the straight lines to its neighbours
    void RemoveKey(int index);
    void SetLinearTangents(int index);  // both sides of key `index` point at its neighbours
    void SetConstant(int index);        // the segment after key `index` holds its value

    const std::vector<CurveKey>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    float startTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float endTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float WrapTime(float time) const;
    void Sort();

    std::vector<CurveKey> _keys;
};

}  // namespace engine
