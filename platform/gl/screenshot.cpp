// Offscreen frames: a hidden GLFW window for the context, a multisampled framebuffer, PNG out through stb.
#include "platform/gl/screenshot.h"

#include "platform/gl/gl_renderer.h"
#include "platform/gl/ui_pass.h"
#include "platform/screen.h"
#include "platform/world.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>

namespace engine::gl {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // Four bytes per pixel, so 720x1280 needs at least 3,686,400 bytes; the size_t cast keeps the
    // product out of int arithmetic, and surplus bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    std::error_code ec;
    // A folder that cannot be made does not throw, since the error goes into `ec`; it shows up as
    // a failed write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// Reads from whatever is bound as GL_READ_FRAMEBUFFER, which must be single-sampled, because
// glReadPixels refuses a multisampled one.
std::vector<std::uint8_t> ReadPixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Row y of the result comes from GL row height - 1 - y: for 2x3 pixels a row is 8 bytes, and
    // the top row is copied from offset 16.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    return flipped;
}

FrontEndResult RenderScreenshot(World& world, const ScreenshotOptions& o) {
    if (o.width <= 0 || o.height <= 0 || o.width > 8192 || o.height > 8192) {
        std::fprintf(stderr, "screenshot: screenshot size %dx%d is out of range (1..8192)\n", o.width,
                     o.height);
        return FrontEndResult::Failed;
    }
    // Written as negated comparisons so that NaN fails too. Zero seconds is allowed and renders
    // the world without stepping it.
    if (!(o.frameTime > 0) || !(o.seconds >= 0)) {
        std::fprintf(stderr, "screenshot: screenshot needs a positive frame time and non-negative seconds\n");
        return FrontEndResult::Failed;
    }
    // With no callback set, errors are fetched through glfwGetError and reported in the single
    // line printed here.
    glfwSetErrorCallback(nullptr);
    if (!glfwInit()) {
        const char* why = nullptr;
        glfwGetError(&why);
        std::fprintf(stderr,
                     "screenshot: no display for the screenshot (%s); run it under xvfb-run or use the "
                     "headless mode\n",
                     why ? why : "GLFW could not start");
        return FrontEndResult::NoDisplay;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // The window only supplies a context. Its 64x64 size does not limit the picture, which is
    // drawn into a framebuffer of the requested size.
    GLFWwindow* window = glfwCreateWindow(64, 64, "offscreen", nullptr, nullptr);
    if (!window) {
        const char* why = nullptr;
        // The message belongs to GLFW and lasts only until the next error or glfwTerminate, so it
        // is printed before terminating.
        glfwGetError(&why);
        std::fprintf(stderr, "screenshot: cannot create an OpenGL ES 3 context (%s)\n",
                     why ? why : "unknown");
        glfwTerminate();
        return FrontEndResult::NoDisplay;
    }
    glfwMakeContextCurrent(window);

    // From here on failures set `result` instead of returning, so that every path reaches the
    // window and GLFW clean-up at the end.
    FrontEndResult result = FrontEndResult::Ok;
    {
        // The inner scope destroys the renderer while the context is still current; after
        // glfwDestroyWindow its GL calls would have no context to act on.
        Renderer renderer;
        std::string error;
        if (!renderer.Init(o.shaderFolder, error)) {
            std::fprintf(stderr, "screenshot: renderer start failed: %s\n", error.c_str());
            result = FrontEndResult::Failed;
        } else {
            renderer.SetOverlay(MakeUIPass(renderer, o.shaderFolder));
            // Set before the first step, so that game code asking for the screen size while
            // stepping sees the size of the picture.
            Screen::SetSize(o.width, o.height);
            if (o.beforeFrame || o.afterFrame) {
                // Frames counted up front, as StepFor does, so float drift adds or drops none.
                const long long frames = static_cast<long long>(std::ceil(o.seconds / o.frameTime - 1e-6f));
                // Half a second at 0.2 per frame is 2.5, rounded up to 3 steps. A quit request
                // ends the stepping early, but the frame is still rendered from the state reached.
                for (long long i = 0; i < frames && !world.quitRequested(); ++i) {
                    if (o.beforeFrame) o.beforeFrame(world, o.frameTime);
                    world.Step(o.frameTime);
                    if (o.afterFrame) o.afterFrame(world);
                }
            } else {
                world.StepFor(o.seconds, o.frameTime);
            }

            GLint maxSamples = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
            // Asking for more samples than the driver supports is a GL error, so 8 becomes 4 where
            // the limit is 4; 0 gives plain single-sampled storage.
            const int samples = std::clamp(o.samples, 0, static_cast<int>(maxSamples));
            // Names start at 0 because glDelete calls ignore 0: when the framebuffer is
            // incomplete, `fbo` and `color` are never made, yet the shared clean-up below still
            // works.
            GLuint msFbo = 0, msColor = 0, msDepth = 0, fbo = 0, color = 0;
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, o.width, o.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            // Depth must have the same sample count as colour, otherwise the framebuffer is
            // incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, o.width,
                                             o.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                std::fprintf(stderr, "screenshot: offscreen framebuffer of %dx%d is incomplete\n", o.width,
                             o.height);
                result = FrontEndResult::Failed;
            } else {
                // Draws while the multisampled framebuffer is bound; the resolve below takes its
                // colour from there.
                renderer.Render(world, o.width, o.height);
                glGenFramebuffers(1, &fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
                glGenRenderbuffers(1, &color);
                glBindRenderbuffer(GL_RENDERBUFFER, color);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, o.width, o.height);
                glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
                // Bound explicitly as the blit's source, so the resolve does not depend on what
                // rendering left bound for reading.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
                // Averages the samples into the single-sampled buffer. A multisample resolve needs
                // equal rectangles and matching colour formats, hence the same size and GL_RGBA8
                // on both sides.
                glBlitFramebuffer(0, 0, o.width, o.height, 0, 0, o.width, o.height, GL_COLOR_BUFFER_BIT,
                                  GL_NEAREST);
                // The blit wrote to `fbo` through the draw binding; reading needs it on the read
                // binding as well.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
                std::vector<std::uint8_t> pixels = ReadPixels(o.width, o.height);
                // Alpha is every fourth byte, starting at 3. Whatever blending left there would
                // otherwise make parts of the PNG see-through.
                for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
                if (!WritePng(o.file, o.width, o.height, pixels)) {
                    std::fprintf(stderr, "screenshot: cannot write %s\n", o.file.string().c_str());
                    result = FrontEndResult::Failed;
                }
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &msFbo);
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &msColor);
            glDeleteRenderbuffers(1, &msDepth);
            glDeleteRenderbuffers(1, &color);
        }
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return result;
}

}  // namespace engine::gl
