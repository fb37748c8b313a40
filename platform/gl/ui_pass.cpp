// The screen-space UI pass (canvases arrive with the UI toolkit; until then nothing is drawn over the scene).
#include "platform/gl/ui_pass.h"

namespace engine::gl {

std::unique_ptr<Renderer::Overlay> MakeUIPass(Renderer&, const std::filesystem::path&) {
    return nullptr;
}

}  // namespace engine::gl
