// Closed centripetal Catmull-Rom path with an arc-length table.
#include "platform/spline_path.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Table spacing along the curve. Points are evaluated on the curve itself, so the spacing only affects how
// evenly distance maps to the parameter: at 2 cm that error stays far below a millimetre.
constexpr double kSampleSpacing = 0.02;
constexpr int kMinSamplesPerSegment = 16;
constexpr int kMaxSamplesPerSegment = 20000;

bool Finite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

bool SplinePath::SetControlPoints(const std::vector<glm::vec3>& localPoints) {
    std::vector<glm::vec3> kept;
    for (const glm::vec3& p : localPoints) {
        if (!Finite(p)) {
            Debug::LogError("SplinePath: a control point is not a finite number; the path was not changed");
            return false;
        }
        if (kept.empty() || glm::length(p - kept.back()) > 1e-6f) kept.push_back(p);
    }
    while (kept.size() > 1 && glm::length(kept.back() - kept.front()) <= 1e-6f) kept.pop_back();
    _points = std::move(kept);
    Rebuild();
    return true;
}

glm::dvec3 SplinePath::Blend(const Segment& g, double u) {
    const glm::dvec3 &p0 = g.p0, &p1 = g.p1, &p2 = g.p2, &p3 = g.p3;
    const double t0 = 0, t1 = g.t1, t2 = g.t2, t3 = g.t3;
    const double t = t1 + (t2 - t1) * u;
    const glm::dvec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::dvec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::dvec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::dvec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::dvec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

glm::dvec3 SplinePath::Evaluate(int segment, double u) const {
    const Segment& g = _segments[static_cast<std::size_t>(segment)];
    if (_points.size() < 3) return glm::mix(g.p1, g.p2, u);
    return Blend(g, u);
}

glm::dvec3 SplinePath::Tangent(int segment, double u) const {
    constexpr double h = 1e-5;
    const double lo = std::max(0.0, u - h), hi = std::min(1.0, u + h);
    const glm::dvec3 d = Evaluate(segment, hi) - Evaluate(segment, lo);
    const double len = glm::length(d);
    return len > 0 ? d / len : glm::dvec3(0, 0, 1);
}

void SplinePath::Rebuild() {
    _lastWrapped = -1;
    _samples.clear();
    _segments.clear();
    _firstAfter.clear();
    _bucket = 0;
    _length = 0;
    const int n = static_cast<int>(_points.size());
    if (n < 2) return;
    BuildSegments();
    double total = 0;
    for (int s = 0; s < n; ++s) {
        // A first coarse pass sizes the segment's table to its length.
        double coarse = 0;
        glm::dvec3 prev = Evaluate(s, 0);
        for (int k = 1; k <= 32; ++k) {
            const glm::dvec3 p = Evaluate(s, k / 32.0);
            coarse += glm::length(p - prev);
            prev = p;
        }
        const int count = std::clamp(static_cast<int>(std::ceil(coarse / kSampleSpacing)),
                                     kMinSamplesPerSegment, kMaxSamplesPerSegment);
        prev = Evaluate(s, 0);
        _samples.push_back({total, s, 0.0});
        for (int k = 1; k <= count; ++k) {
            const double u = static_cast<double>(k) / count;
            const glm::dvec3 p = Evaluate(s, u);
            total += glm::length(p - prev);
            prev = p;
            // The segment's end is the next segment's start; keep only one entry for that distance.
            if (k < count) _samples.push_back({total, s, u});
        }
    }
    _samples.push_back({total, n - 1, 1.0});
    _length = total;
    BuildBuckets();
}

// Centripetal knots (alpha 0.5): no cusps or self-loops within a segment, even with uneven spacing.
void SplinePath::BuildSegments() {
    const int n = static_cast<int>(_points.size());
    auto at = [&](int i) { return glm::dvec3(_points[static_cast<std::size_t>(((i % n) + n) % n)]); };
    auto knot = [](const glm::dvec3& a, const glm::dvec3& b) {
        return std::max(std::sqrt(glm::length(b - a)), 1e-9);
    };
    for (int s = 0; s < n; ++s) {
        Segment g{at(s - 1), at(s), at(s + 1), at(s + 2), 0, 0, 0};
        g.t1 = knot(g.p0, g.p1);
        g.t2 = g.t1 + knot(g.p1, g.p2);
        g.t3 = g.t2 + knot(g.p2, g.p3);
        _segments.push_back(g);
    }
}

void SplinePath::BuildBuckets() {
    if (!(_length > 0)) return;
    const std::size_t count = _samples.size();
    _bucket = _length / static_cast<double>(count);
    _firstAfter.resize(count + 1);
    std::size_t i = 0;
    for (std::size_t k = 0; k <= count; ++k) {
        const double edge = _bucket * static_cast<double>(k);
        while (i < count && !(edge < _samples[i].distance)) ++i;
        _firstAfter[k] = i;
    }
}

double SplinePath::WrapDistance(double distance, EndOfPathInstruction end) const {
    if (_length <= 0 || !std::isfinite(distance)) return 0;
    switch (end) {
        case EndOfPathInstruction::Stop:
            return std::clamp(distance, 0.0, _length);
        case EndOfPathInstruction::Reverse: {
            double d = std::fmod(distance, 2 * _length);
            if (d < 0) d += 2 * _length;
            return d > _length ? 2 * _length - d : d;
        }
        case EndOfPathInstruction::Loop:
            break;
    }
    if (distance >= 0) {
        // A train's distance only grows: take off whole laps with one fused step. The remainder is exactly
        // representable, so when it lands in range it is fmod's answer to the bit; fmod's own long
        // division is the slow path.
        const double laps = std::floor(distance / _length);
        const double d = std::fma(-laps, _length, distance);
        if (d >= 0 && d < _length) return d;
    }
    double d = std::fmod(distance, _length);
    if (d < 0) d += _length;
    if (d >= _length) d = 0;  // a tiny negative value plus the length can round up to it
    return d;
}

SplinePath::Sample SplinePath::Locate(double wrapped) const {
    if (wrapped == _lastWrapped) return _lastSample;
    _lastWrapped = wrapped;
    _lastSample = Search(wrapped);
    return _lastSample;
}

SplinePath::Sample SplinePath::Search(double wrapped) const {
    return Between(UpperSample(wrapped), wrapped);
}

std::size_t SplinePath::UpperSample(double wrapped) const {
    auto from = _samples.begin(), to = _samples.end();
    if (!_firstAfter.empty()) {
        // The buckets around the distance's own; one to each side absorbs rounding in the division.
        const double at = std::floor(wrapped / _bucket);
        const std::size_t last = _firstAfter.size() - 1;
        const std::size_t k = at <= 0 ? 0 : std::min(static_cast<std::size_t>(at), last);
        from += static_cast<std::ptrdiff_t>(_firstAfter[k > 0 ? k - 1 : 0]);
        to = _samples.begin() +
             static_cast<std::ptrdiff_t>(k + 2 <= last ? _firstAfter[k + 2] : _samples.size());
    }
    auto it = std::upper_bound(from, to, wrapped, [](double d, const Sample& s) { return d < s.distance; });
    return static_cast<std::size_t>(it - _samples.begin());
}

std::size_t SplinePath::UpperSample(double wrapped, Cursor& cursor) const {
    // A follower moves a few samples a frame: walk on from where it was, else search afresh.
    constexpr std::size_t kWalk = 32;
    std::size_t j = cursor.upper;
    if (j == 0 || j >= _samples.size() || !(_samples[j - 1].distance <= wrapped)) j = _samples.size();
    for (std::size_t n = 0; j < _samples.size() && n < kWalk; ++j, ++n)
        if (wrapped < _samples[j].distance) return cursor.upper = j;
    return cursor.upper = UpperSample(wrapped);
}

SplinePath::Sample SplinePath::Between(std::size_t upper, double wrapped) const {
    if (upper == 0) return _samples.front();
    if (upper >= _samples.size()) return _samples.back();
    const Sample& a = _samples[upper - 1];
    const Sample& b = _samples[upper];
    const double span = b.distance - a.distance;
    const double f = span > 0 ? (wrapped - a.distance) / span : 0;
    // b may start the next segment at u = 0; within a's segment it stands for u = 1.
    const double bu = b.segment == a.segment ? b.u : 1.0;
    return {wrapped, a.segment, a.u + (bu - a.u) * f};
}

glm::vec3 SplinePath::GetLocalPointAtDistance(double distance, EndOfPathInstruction end) const {
    if (_points.empty()) return glm::vec3(0);
    if (_samples.empty()) return _points.front();
    const Sample s = Locate(WrapDistance(distance, end));
    return glm::vec3(Evaluate(s.segment, s.u));
}

glm::vec3 SplinePath::GetLocalDirectionAtDistance(double distance, EndOfPathInstruction end) const {
    if (_samples.empty()) return glm::vec3(0, 0, 1);
    return LocalDirection(Locate(WrapDistance(distance, end)), distance, end);
}

glm::vec3 SplinePath::LocalDirection(const Sample& s, double distance, EndOfPathInstruction end) const {
    glm::dvec3 t = Tangent(s.segment, s.u);
    // Running backwards along a reversing path faces the other way.
    if (end == EndOfPathInstruction::Reverse && _length > 0 && std::isfinite(distance)) {
        double d = std::fmod(distance, 2 * _length);
        if (d < 0) d += 2 * _length;
        if (d > _length) t = -t;
    }
    return glm::vec3(t);
}

glm::vec3 SplinePath::GetPointAtDistance(double distance, EndOfPathInstruction end) const {
    return transform().TransformPoint(GetLocalPointAtDistance(distance, end));
}

glm::vec3 SplinePath::GetDirectionAtDistance(double distance, EndOfPathInstruction end) const {
    return WorldDirection(GetLocalDirectionAtDistance(distance, end));
}

glm::vec3 SplinePath::WorldDirection(const glm::vec3& local) const {
    // Through the full matrix, so a non-uniformly scaled path still points along its drawn curve.
    const glm::vec3 d = glm::vec3(transform().localToWorldMatrix() * glm::vec4(local, 0.0f));
    const float len = glm::length(d);
    return len > 0 ? d / len : glm::vec3(0, 0, 1);
}

glm::quat SplinePath::GetRotationAtDistance(double distance, EndOfPathInstruction end) const {
    return RotationAlong(GetDirectionAtDistance(distance, end));
}

SplinePath::Pose SplinePath::GetPoseAtDistance(double distance, EndOfPathInstruction end,
                                               Cursor& cursor) const {
    if (_samples.empty()) return {GetPointAtDistance(distance, end), GetRotationAtDistance(distance, end)};
    const double wrapped = WrapDistance(distance, end);
    const Sample s = Between(UpperSample(wrapped, cursor), wrapped);
    return {transform().TransformPoint(glm::vec3(Evaluate(s.segment, s.u))),
            RotationAlong(WorldDirection(LocalDirection(s, distance, end)))};
}

glm::quat SplinePath::RotationAlong(const glm::vec3& forward) {
    glm::vec3 up(0, 1, 0);
    // Straight up or down has no heading of its own; borrow one so the result stays defined.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0, 0, forward.y > 0 ? -1 : 1);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace engine
