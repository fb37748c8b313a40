// The OpenGL ES 3 renderer: draws the loaded scenes of a world (meshes, shadows, lines, sprites, particles).
#pragma once

#include "platform/gl/tile_damage.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
class Mesh;
}  // namespace engine

namespace engine::gl {

// Multisampling of the window's frame: none, the renderer smooths edges itself (Antialiasing).
inline constexpr int kWindowSamples = 0;

enum class Antialiasing {
    None,
    // A post pass over the 3D frame that blends across brightness edges (the overlay is drawn after it,
    // sharp): about a tenth of what 4x multisampling costs on a software rasteriser.
    EdgeFilter,
};

// The passes that draw a frame's content, in drawing order (the edge filter is Antialiasing's).
enum class Pass { Opaque, Shadows, Blended, Lines, Sprites, Particles, Overlay };

struct RenderStats {
    int drawCalls = 0;  // every pass, the overlay included
    int triangles = 0;
    int overlayDrawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int keptTriangles = 0;  // shown from the kept image of what stands still, not drawn this frame
};

// From this many usable cores up, a partial frame filters its damage afresh rather than keep a filtered
// frame (measured with a software rasteriser: 2, 4 and 8 cores gain from keeping it, 15 lose).
inline constexpr unsigned kKeptFilterCores = 12;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL ES 3 context. Loads the shaders from `shaderFolder`; false with `error` set on
    // failure.
    bool Init(const std::filesystem::path& shaderFolder, std::string& error);
    // Draws one frame into the bound framebuffer of `width` x `height` pixels.
    void Render(World& world, int width, int height);
    const RenderStats& stats() const { return _stats; }

    // Hook for the screen-space pass drawn over the 3D view (the UI).
    struct Overlay {
        virtual ~Overlay() = default;
        // Lays out this frame's overlay while the 3D frame is still being drawn. Returns screen rects
        // (x0, y0, x1, y1, pixels from the bottom left) that it will cover in opaque colour: the edge
        // filter leaves those out.
        virtual const std::vector<glm::vec4>& Prepare(World& world, int width, int height) = 0;
        // Draws what Prepare laid out; adds its draw calls and triangles to `stats`. With `within`, only
        // inside those boxes (disjoint): the target's pixels outside them must stay as they are.
        virtual void Draw(World& world, int width, int height, RenderStats& stats,
                          const std::vector<PixelRect>* within) = 0;
        // Folds what Prepare laid out into `damage`, so a target that keeps its pixels is redrawn only where
        // the overlay changed. An overlay that cannot tell damages everything.
        virtual void AddDamage(TileDamage& damage, int width, int height) {
            (void)width;
            (void)height;
            damage.DamageAll();
        }
    };
    void SetOverlay(std::unique_ptr<Overlay> overlay);

    // Takes effect from the next frame; EdgeFilter falls back to None when its shader did not load.
    void SetAntialiasing(Antialiasing mode);

    // Opaque meshes whose every input has held for a while are drawn once into a kept image that later
    // frames start from, while the view holds too (the edge filter's offscreen frame carries it); on at
    // first.
    void SetStillLayer(bool enabled);

    // Untextured meshes seen only from the front draw with a lighter lit program of the same look; on at
    // first. Off, every lit mesh takes the full program (to compare or measure).
    void SetPlainLit(bool enabled);

    // Whether a partial frame keeps the filtered 3D frame, to copy tiles damaged only by the overlay from it
    // rather than filter them again: less rasteriser work for one more pass, whose start and wait cost the
    // caller's thread (waking every rasteriser thread). It pays unless the rasteriser has many cores; on
    // below kKeptFilterCores.
    void SetKeepFilteredFrame(bool keep);

    // Whether the bound target still holds the last frame's pixels when Render is next called (a window that
    // presents only what changed). Then a frame may redraw only its damaged tiles; off at first.
    void SetTargetKeepsPixels(bool keeps);
    // Called each frame before the first draw into the target, as late as the frame allows: a window still
    // reading the last frame out of the target finishes there, while the frame's 3D part is drawn offscreen.
    void SetBeforeTargetDraw(std::function<void()> hook);
    // The next frame redraws everything (the target's pixels were lost, say by an expose).
    void DamageAll();
    // The tiles the last frame changed: all of them when the target does not keep its pixels.
    const TileDamage& damage() const;

    // Switches a pass off or back on, to measure what it costs; all are on at first.
    void SetPassEnabled(Pass pass, bool enabled);

    // The GL texture for a procedural name; white for unknown names.
    unsigned Texture(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
};

}  // namespace engine::gl
