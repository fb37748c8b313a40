// Renderer start-up and one frame of drawing.
#include "app/core/game_view.h"

#include "platform/gl/ui_pass.h"

bool GameView::Init(const std::filesystem::path& shaderFolder, std::string& error) {
    if (!_renderer.Init(shaderFolder, error)) return false;
    // The overlay is built from the renderer, so it has to follow a successful Init; both are
    // given the same shader folder.
    _renderer.SetOverlay(engine::gl::MakeUIPass(_renderer, shaderFolder));
    return true;
}

void GameView::Draw(engine::World& world, int width, int height) {
    _renderer.Render(world, width, height);
}
