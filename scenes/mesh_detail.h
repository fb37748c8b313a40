// MeshDetail: round parts drawn with coarser meshes where the rail's view shows them too small for their
// facets to tell apart; chosen once per view, never per frame.
#pragma once

#include "platform/object.h"
#include "platform/render.h"

#include <array>
#include <vector>

namespace engine {
class World;
}

class MeshDetail : public engine::Behaviour {
public:
    // Fine, coarse where a world unit takes fewer than kCoarseBelow pixels at the loop, tiny below
    // kTinyBelow.
    static constexpr int kLevels = 3;
    static constexpr float kCoarseBelow = 48;
    static constexpr float kTinyBelow = 24;
    using Meshes = std::array<engine::MeshPtr, kLevels>;

    static int LevelFor(float pixelsPerUnit);

    // A part of this object's tree and its meshes, finest first; it shows the one that suits the current
    // view.
    void Add(engine::MeshFilter& part, Meshes meshes);
    void Show(float pixelsPerUnit);
    int level() const { return _level; }

    // Every active MeshDetail of the world, for a view of this scale.
    static void ShowAll(const engine::World& world, float pixelsPerUnit);

protected:
    void OnEnable() override;

private:
    struct Part {
        engine::Ref<engine::MeshFilter> filter;
        Meshes meshes;
    };
    std::vector<Part> _parts;
    int _level = 0;
};
