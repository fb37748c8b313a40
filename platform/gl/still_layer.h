// Decides which opaque draws stand still: those are drawn once into a kept colour and depth image that later
// frames start from, so a frame draws only what moves. No GL here: the renderer does the drawing.
#pragma once

#include "platform/color.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::gl {

// Everything outside the draws that shapes the kept image: equal views give equal pixels.
struct StillView {
    glm::mat4 viewProj{1};
    glm::vec3 toLight{0}, lightColor{0}, ambient{0};
    Color background{0};
    int width = 0, height = 0;
    bool mirrored = false;
    bool operator==(const StillView&) const = default;
};

// Everything that shapes one opaque draw's pixels.
struct StillDraw {
    static constexpr int kMaxFloats = 8;
    std::uint64_t mesh = 0, version = 0;
    glm::mat4 model{1};
    Color colour{1}, emission{0};
    unsigned texture = 0;
    glm::vec2 textureOffset{0}, textureScale{1};
    bool unlit = false, doubleSided = false;
    std::array<float, kMaxFloats> floats{};
    bool operator==(const StillDraw&) const = default;
};

class StillLayer {
public:
    // How this frame's opaque draws reach the frame.
    enum class Plan {
        DrawAll,   // no kept image: draw everything
        Rebuild,   // draw the members into the kept image first, then copy it and draw the rest
        UseImage,  // copy the kept image and draw the rest
        Extend,    // draw the joining draws into the kept image on top, then as UseImage
    };

    // Frames an input must hold before what it shapes is kept.
    static constexpr long long kSettleFrames = 30;
    // A valid image takes in newly still draws at most this often.
    static constexpr long long kRefreshFrames = 120;

    void SetEnabled(bool enabled);
    // Forgets the kept image (its GL target was lost).
    void Drop();

    // Call Add for every opaque draw of the frame in order between these. `who` names the draw across frames.
    void Begin(const StillView& view);
    void Add(const void* who, const StillDraw& draw, int triangles);
    Plan End();

    // Whether this frame's draw `index` (in Add order) is in the kept image, after End.
    bool InImage(size_t index) const { return index < _member.size() && _member[index]; }
    // Whether it joins the image this frame (Extend): drawn into it on top of what it already holds.
    bool Joins(size_t index) const { return index < _joining.size() && _joining[index]; }
    int keptTriangles() const { return _keptTriangles; }
    // This frame's kept draws whose inputs changed (Add order, and what they were), after End. When no member
    // went missing, a rebuilt image differs from the last only where these were and are.
    struct Change {
        size_t index;
        StillDraw was;
    };
    const std::vector<Change>& ChangedMembers() const { return _changed; }
    bool LostMembers() const { return _lost; }

private:
    struct Track {
        StillDraw draw;
        long long since = 0;  // first frame of the current draw
        long long seen = 0;
        bool member = false;
    };
    void Forget();
    void Sweep();

    bool _enabled = true;
    long long _frame = 0;
    StillView _view, _imageView;
    long long _viewSince = 0;
    bool _haveImage = false;
    long long _builtAt = 0;
    int _members = 0, _keptTriangles = 0;
    // This frame's tally.
    int _membersSeen = 0, _settledOutside = 0;
    bool _memberChanged = false, _lost = false;
    std::vector<Change> _changed;
    std::vector<bool> _settled, _member, _joining;
    std::vector<int> _triangles;
    std::vector<Track*> _tracks;
    std::unordered_map<const void*, Track> _byWho;
};

}  // namespace engine::gl
