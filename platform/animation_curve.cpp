// Keyframed curves: evaluation, key editing and loading from data.
#include "platform/animation_curve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Evaluates keyframed curves made of cubic Hermite segments, and builds or edits their keys.
// Evaluate folds the time into the key range with WrapTime, then finds the two keys around it by
// binary search, which needs _keys sorted by time. The constructor sorts, AddKey inserts in place
// and FromJson rejects unordered keys, so each of them keeps that order. Tangents are slopes in
// value per unit of time, and an infinite one turns its segment into a step.
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float dt = timeEnd - timeStart;
    // With this slope at both ends the cubic is exactly the straight line: (0, 0) to (2, 6) gives
    // 3. Equal times give 0 instead of a division by zero.
    const float slope = dt != 0 ? (valueEnd - valueStart) / dt : 0.0f;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Zero tangents leave the blend 3s² - 2s³, so a quarter of the way through the time covers
    // about 0.156 of the value change.
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void AnimationCurve::Sort() {
    // Stable, so keys sharing a time keep the order they were given in, and the last of them
    // governs the segment that follows.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float AnimationCurve::WrapTime(float time) const {
    const float start = startTime();
    const float end = endTime();
    const float span = end - start;
    // Catches NaN, which the comparisons below would let through, and infinities, for which fmod
    // has no finite result.
    if (!std::isfinite(time)) return start;
    if (span <= 0) return start;
    // A time inside the range takes Clamp, which leaves it unchanged; under Loop the exact end
    // time therefore still gives the last key and not the first.
    const WrapMode mode = time < start ? preWrapMode : (time > end ? postWrapMode : WrapMode::Clamp);
    switch (mode) {
        case WrapMode::Clamp:
            return std::clamp(time, start, end);
        case WrapMode::Loop: {
            float local = std::fmod(time - start, span);
            // fmod keeps the sign of its first argument. With keys from 0 to 2, time -0.5 leaves
            // -0.5, and adding the span gives 1.5.
            if (local < 0) local += span;
            return start + local;
        }
        case WrapMode::PingPong: {
            // One period is a trip there and back, twice the span. With keys from 0 to 2, time 3
            // lies on the way back and becomes 4 - 3 = 1.
            float local = std::fmod(time - start, 2 * span);
            if (local < 0) local += 2 * span;
            return start + (local <= span ? local : 2 * span - local);
        }
    }
    return start;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (_keys.size() == 1) return _keys.front().value;
    const float t = WrapTime(time);
    // Past these two checks t lies strictly between the first and last key, so the search below
    // finds a key on both sides.
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;

    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float value, const CurveKey& k) { return value < k.time; });
    const CurveKey& k1 = *next;
    const CurveKey& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent on either side of the segment holds the left value. This must come
    // before the polynomial, where infinity would spread into the result.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The Hermite weights: h00 and h01 apply to the two values, h10 and h11 to the two tangents.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. For (0, 0) to
    // (2, 6) with slopes of 3, t = 1 gives s = 0.5; the tangent terms are 0.75 and -0.75, and the
    // result is 3.
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

int AnimationCurve::AddKey(const CurveKey& key) {
    // A NaN time would break the ordering that the searches rely on. Tangents are not checked,
    // because infinity is a valid value there.
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const CurveKey& k, float value) { return k.time < value; });
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
    } else {
        at = _keys.insert(at, key);
    }
    return static_cast<int>(at - _keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    // If a key already stands at this time it is replaced whole, so its old tangents are lost too.
    const int index = AddKey(CurveKey{time, value, 0, 0});
    if (index < 0) return index;
    SetLinearTangents(index);
    // The neighbours' facing tangents now aim at the new key too.
    if (index > 0) _keys[index - 1].outTangent = _keys[index].inTangent;
    // The slope between two keys is the same seen from either end, so the new key's own tangent
    // can be copied.
    if (index + 1 < length()) _keys[index + 1].inTangent = _keys[index].outTangent;
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    // The neighbours keep their tangents, which may still aim at the removed key.
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetLinearTangents(int index) {
    if (index < 0 || index >= length()) return;
    CurveKey& k = _keys[index];
    auto slope = [](const CurveKey& a, const CurveKey& b) {
        const float dt = b.time - a.time;
        return dt != 0 ? (b.value - a.value) / dt : 0.0f;
    };
    if (index > 0) k.inTangent = slope(_keys[index - 1], k);
    if (index + 1 < length()) k.outTangent = slope(k, _keys[index + 1]);
    // An end key has no neighbour on its outer side and copies the inner slope. A lone key ends
    // with both tangents equal to its outTangent.
    if (index == 0) k.inTangent = k.outTangent;
    if (index + 1 == length()) k.outTangent = k.inTangent;
}

void AnimationCurve::SetConstant(int index) {
    if (index < 0 || index >= length()) return;
    _keys[index].outTangent = kConstant;
    // One infinite side is enough for Evaluate to hold the value; with both set, making only one
    // of the two keys linear does not end the step.
    if (index + 1 < length()) _keys[index + 1].inTangent = kConstant;
}

// -- data -------------------------------------------------------------------------------------------------

namespace {

// Returns false so that a reader can report and fail in one statement; `error` may be null.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool ReadNumber(const nlohmann::json& object, const char* field, float& out, bool required,
                const std::string& where, std::string* error) {
    auto it = object.find(field);
    // A missing optional field leaves `out` as it was, so the defaults of CurveKey stand.
    if (it == object.end()) return required ? Fail(error, where + "." + field + ": missing") : true;
    if (!it->is_number()) return Fail(error, where + "." + field + ": not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v)) return Fail(error, where + "." + field + ": not finite");
    out = static_cast<float>(v);
    return true;
}

bool ReadWrap(const nlohmann::json& data, const char* field, WrapMode& out, std::string* error) {
    auto it = data.find(field);
    if (it == data.end()) return true;
    // A value that is not a string matches none of the names and fails with the same message.
    const std::string name = it->is_string() ? it->get<std::string>() : std::string();
    if (name == "clamp")
        out = WrapMode::Clamp;
    else if (name == "loop")
        out = WrapMode::Loop;
    else if (name == "pingpong")
        out = WrapMode::PingPong;
    else
        return Fail(error, std::string(field) + ": expected \"clamp\", \"loop\" or \"pingpong\"");
    return true;
}

}  // namespace

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& data, std::string* error) {
    if (!data.is_object()) {
        Fail(error, "curve: expected an object");
        return std::nullopt;
    }
    auto keysIt = data.find("keys");
    if (keysIt == data.end() || !keysIt->is_array()) {
        Fail(error, "keys: expected an array");
        return std::nullopt;
    }
    // Filled locally and returned only after every check, so bad data never yields a half-loaded
    // curve.
    AnimationCurve curve;
    if (!ReadWrap(data, "preWrapMode", curve.preWrapMode, error) ||
        !ReadWrap(data, "postWrapMode", curve.postWrapMode, error))
        return std::nullopt;

    enum class Tangents { Given, Linear, Constant, Flat };
    // Runs parallel to `keys`. Tangents wait until all keys are read, because a linear one needs
    // the key that follows.
    std::vector<Tangents> modes;
    std::vector<CurveKey> keys;
    for (std::size_t i = 0; i < keysIt->size(); ++i) {
        const nlohmann::json& item = (*keysIt)[i];
        const std::string where = "keys[" + std::to_string(i) + "]";
        CurveKey key;
        Tangents mode = Tangents::Given;
        if (item.is_array()) {
            if (item.size() != 2 || !item[0].is_number() || !item[1].is_number()) {
                Fail(error, where + ": expected [time, value]");
                return std::nullopt;
            }
            key.time = item[0].get<float>();
            key.value = item[1].get<float>();
            if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
                Fail(error, where + ": not finite");
                return std::nullopt;
            }
            mode = Tangents::Linear;
        } else if (item.is_object()) {
            if (!ReadNumber(item, "time", key.time, true, where, error) ||
                !ReadNumber(item, "value", key.value, true, where, error) ||
                !ReadNumber(item, "inTangent", key.inTangent, false, where, error) ||
                !ReadNumber(item, "outTangent", key.outTangent, false, where, error))
                return std::nullopt;
            // A named mode is applied after the numbers are read, so it overrides whichever
            // inTangent or outTangent it sets.
            if (auto t = item.find("tangents"); t != item.end()) {
                const std::string name = t->is_string() ? t->get<std::string>() : std::string();
                if (name == "linear")
                    mode = Tangents::Linear;
                else if (name == "constant")
                    mode = Tangents::Constant;
                else if (name == "flat")
                    mode = Tangents::Flat;
                else {
                    Fail(error, where + ".tangents: expected \"linear\", \"constant\" or \"flat\"");
                    return std::nullopt;
                }
            }
        } else {
            Fail(error, where + ": expected an object or [time, value]");
            return std::nullopt;
        }
        // Equal times are refused as well. The keys can then be moved in below without sorting.
        if (!keys.empty() && key.time <= keys.back().time) {
            Fail(error, where + ".time: keys must be in increasing time order");
            return std::nullopt;
        }
        keys.push_back(key);
        modes.push_back(mode);
    }
    curve._keys = std::move(keys);
    for (int i = 0; i < curve.length(); ++i) {
        if (modes[i] == Tangents::Linear) curve.SetLinearTangents(i);
        if (modes[i] == Tangents::Flat) curve._keys[i].inTangent = curve._keys[i].outTangent = 0;
    }
    // Steps last, so that a neighbour's linear tangent cannot undo them.
    for (int i = 0; i < curve.length(); ++i)
        if (modes[i] == Tangents::Constant) curve.SetConstant(i);
    return curve;
}

}  // namespace engine
