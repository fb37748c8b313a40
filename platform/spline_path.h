// A closed spline path through control points, sampled by arc length, queried by travelled distance.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

// What a distance beyond the ends means. The train always loops; the others suit open guides.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

// A centripetal Catmull-Rom loop through its control points, which are in the local space of the object the
// path sits on; every query answers in world space through that object's current transform. Distances are
// measured along the curve in local units and wrap into [0, length()), negative and huge ones included.
// Distances are doubles because a train's travelled distance keeps growing for as long as the game runs.
class SplinePath : public Component {
public:
    // Replaces the loop's points. Consecutive duplicates are dropped. Points that are not finite are refused
    // (returns false, the path is left as it was). Two points make a straight back-and-forth loop.
    bool SetControlPoints(const std::vector<glm::vec3>& localPoints);
    const std::vector<glm::vec3>& controlPoints() const { return _points; }
    bool IsValid() const { return _length > 0; }

    float length() const { return static_cast<float>(_length); }
    double lengthAsDouble() const { return _length; }
    double WrapDistance(double distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    glm::vec3 GetPointAtDistance(double distance,
                                 EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Forward along the path, up towards world +Y.
    glm::quat GetRotationAtDistance(double distance,
                                    EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetDirectionAtDistance(double distance,
                                     EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    // The same in the path object's local space.
    glm::vec3 GetLocalPointAtDistance(double distance,
                                      EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetLocalDirectionAtDistance(double distance,
                                          EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    std::size_t sampleCount() const { return _samples.size(); }

    // A follower's place on the path: its next look-up walks on from there instead of searching.
    struct Cursor {
        std::size_t upper = 0;
    };
    struct Pose {
        glm::vec3 point;
        glm::quat rotation;
    };
    // GetPointAtDistance and GetRotationAtDistance at once, for a follower that moves a little each time.
    Pose GetPoseAtDistance(double distance, EndOfPathInstruction end, Cursor& cursor) const;

private:
    struct Sample {
        double distance;  // arc length from the first point
        int segment;
        double u;  // curve parameter within the segment, 0..1
    };
    // A segment's four points and centripetal knots, fixed between rebuilds.
    struct Segment {
        glm::dvec3 p0, p1, p2, p3;
        double t1, t2, t3;
    };
    glm::dvec3 Evaluate(int segment, double u) const;
    static glm::dvec3 Blend(const Segment& g, double u);
    glm::dvec3 Tangent(int segment, double u) const;
    Sample Locate(double wrapped) const;
    Sample Search(double wrapped) const;
    std::size_t UpperSample(double wrapped) const;  // the first sample past the distance
    std::size_t UpperSample(double wrapped, Cursor& cursor) const;
    Sample Between(std::size_t upper, double wrapped) const;
    glm::vec3 LocalDirection(const Sample& s, double distance, EndOfPathInstruction end) const;
    glm::vec3 WorldDirection(const glm::vec3& local) const;
    static glm::quat RotationAlong(const glm::vec3& forward);
    void Rebuild();
    void BuildSegments();
    void BuildBuckets();

    std::vector<glm::vec3> _points;
    std::vector<Sample> _samples;
    std::vector<Segment> _segments;
    // _firstAfter[k]: the first sample past distance k * _bucket, so a search looks at a few samples only.
    std::vector<std::size_t> _firstAfter;
    double _bucket = 0;
    double _length = 0;
    // The last look-up: a follower asks for its point and its heading at one distance in turn.
    mutable double _lastWrapped = -1;
    mutable Sample _lastSample{};
};

}  // namespace engine
