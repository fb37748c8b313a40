// MeshDetail: round parts drawn with a coarser mesh where the rail's view shows them too small for their
// facets to tell apart; chosen once per view, never per frame.
#pragma once

#include "platform/object.h"
#include "platform/render.h"

#include <vector>

namespace engine {
class World;
}

class MeshDetail : public engine::Behaviour {
public:
    // Below this many pixels per world unit at the loop, the coarse meshes are drawn.
    static constexpr float kCoarseBelow = 48;

    // A part of this object's tree and its two meshes; it shows the one that suits the current view.
    void Add(engine::MeshFilter& part, engine::MeshPtr fine, engine::MeshPtr coarse);
    void Show(float pixelsPerUnit);
    bool coarse() const { return _coarse; }

    // Every active MeshDetail of the world, for a view of this scale.
    static void ShowAll(const engine::World& world, float pixelsPerUnit);

protected:
    void OnEnable() override;

private:
    struct Part {
        engine::Ref<engine::MeshFilter> filter;
        engine::MeshPtr fine, coarse;
    };
    std::vector<Part> _parts;
    bool _coarse = false;
};
