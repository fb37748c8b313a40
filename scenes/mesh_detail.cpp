// MeshDetail: the meshes of a tree's round parts for the current rail's view.
#include "scenes/mesh_detail.h"

#include "platform/world.h"
#include "scenes/rail_framing.h"
#include "train/rail_manager.h"

int MeshDetail::LevelFor(float pixelsPerUnit) {
    // 0: no view measured yet, so nothing is known to be small.
    if (!(pixelsPerUnit > 0) || pixelsPerUnit >= kCoarseBelow) return 0;
    return pixelsPerUnit >= kTinyBelow ? 1 : 2;
}

void MeshDetail::Add(engine::MeshFilter& part, Meshes meshes) {
    part.sharedMesh = meshes[static_cast<std::size_t>(_level)];
    _parts.push_back({engine::Ref<engine::MeshFilter>(&part), std::move(meshes)});
}

void MeshDetail::Show(float pixelsPerUnit) {
    _level = LevelFor(pixelsPerUnit);
    for (const Part& p : _parts)
        if (engine::MeshFilter* filter = p.filter.get())
            filter->sharedMesh = p.meshes[static_cast<std::size_t>(_level)];
}

void MeshDetail::ShowAll(const engine::World& world, float pixelsPerUnit) {
    for (MeshDetail* detail : world.FindObjectsOfType<MeshDetail>()) detail->Show(pixelsPerUnit);
}

void MeshDetail::OnEnable() {
    // A cart made or woken while a rail is on screen takes that rail's view; a rail fitted later tells it.
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    RailFraming* framing = rail ? rail->GetComponent<RailFraming>() : nullptr;
    Show(framing ? framing->pixelsPerUnit() : 0);
}
