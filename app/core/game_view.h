// The drawn game: the scene renderer with the UI over it, as the window, the page and the screenshot use it.
#pragma once

#include "platform/gl/gl_renderer.h"

#include <filesystem>
#include <string>

namespace engine {
class World;
}

class GameView {
public:
    // Needs a current GL ES 3 / WebGL2 context. False, with the reason in `error`, when a shader fails.
    bool Init(const std::filesystem::path& shaderFolder, std::string& error);
    void Draw(engine::World& world, int width, int height);
    // Where the target keeps its pixels, the renderer may redraw only what changed; damage() says what.
    engine::gl::Renderer& renderer() { return _renderer; }

private:
    engine::gl::Renderer _renderer;
};
