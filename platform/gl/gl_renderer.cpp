// The scene renderer: lit flat meshes, blob shadows, then alpha-blended strips, sprites and particles.
#include "platform/gl/gl_renderer.h"

#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/gl/code_pages.h"
#include "platform/gl/mipmaps.h"
#include "platform/gl/present_rects.h"
#include "platform/gl/shader_program.h"
#include "platform/gl/still_layer.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/startup_trace.h"
#include "platform/texture_library.h"
#include "platform/world.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine::gl {
namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    long long lastUsed = 0;
};

void SetupLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

void PushVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec2& uv, const Color& c,
                const glm::vec3& n = glm::vec3(0, 1, 0)) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
}

// Two triangles for a quad a b c d.
void PushQuad(std::vector<float>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& d, const Color& ca, const Color& cb, const Color& cc, const Color& cd,
              glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1}) {
    PushVertex(out, a, {uv0.x, uv0.y}, ca);
    PushVertex(out, b, {uv1.x, uv0.y}, cb);
    PushVertex(out, c, {uv1.x, uv1.y}, cc);
    PushVertex(out, a, {uv0.x, uv0.y}, ca);
    PushVertex(out, c, {uv1.x, uv1.y}, cc);
    PushVertex(out, d, {uv0.x, uv1.y}, cd);
}

struct MeshDraw {
    engine::Renderer* renderer;
    const Mesh* mesh;
    glm::mat4 model;
    float depth;        // distance from the camera, for sorting blended draws
    float farthest;     // how far its farthest point may lie, for drawing opaque ones near to far
    glm::vec4 rect{0};  // on screen, in pixels, once a partial frame has worked it out
};

// Pixels of screen a draw may reach beyond its rect: the edge filter reads up to three pixels around, and
// one more for rounding.
constexpr float kDamageMargin = 4;
// What one more redrawn box costs, in pixels: each box is one more scissored draw of every UI batch in it.
constexpr long long kRedrawBoxCostPixels = 16 * 1024;

// The screen rect (pixels from the bottom left) holding points given in clip space; the whole screen when
// one lies behind the eye, where projecting says nothing.
struct ScreenRect {
    glm::vec2 lo{1e30f}, hi{-1e30f};
    bool behind = false;
    void Add(const glm::vec4& clip) {
        if (clip.w <= 1e-5f) {
            behind = true;
            return;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    glm::vec4 Pixels(int width, int height) const {
        const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
        if (behind) return {0, 0, size.x, size.y};
        if (lo.x > hi.x) return {-1e6f, -1e6f, -1e6f, -1e6f};  // no points: off screen
        const glm::vec2 a = (lo * 0.5f + 0.5f) * size, b = (hi * 0.5f + 0.5f) * size;
        return {a.x, a.y, b.x, b.y};
    }
};

// CPU-built quads of one pass in runs of one texture, built before drawing so a frame knows their damage.
struct DynamicPass {
    static constexpr size_t kQuadFloats = 6 * kFloatsPerVertex;
    struct Run {
        GLuint texture;
        size_t first;  // float
    };
    std::vector<float> data;
    std::vector<Run> runs;
    std::vector<glm::vec4> quads;  // each quad's screen rect, once a partial frame has worked them out

    void Clear() {
        data.clear();
        runs.clear();
        quads.clear();
    }
    // Quads pushed from here on draw with `texture`.
    void Use(GLuint texture) {
        if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, data.size()});
    }
    size_t End(size_t run) const { return run + 1 < runs.size() ? runs[run + 1].first : data.size(); }
};

// One lit instance as the vertex stage reads it: model matrix columns, tint, emission, and the normal
// matrix (worked out once here rather than for every vertex).
struct Instance {
    glm::mat4 model;
    Color tint;
    glm::vec4 emission;
    glm::vec4 normal[3];
};
constexpr int kInstanceAttribute = 4;  // model at 4..7, tint 8, emission 9, normal matrix 10..12
constexpr int kInstanceVectors = static_cast<int>(sizeof(Instance) / sizeof(glm::vec4));

// Draws of one mesh whose materials draw alike, as one instanced call.
struct Batch {
    const Mesh* mesh;
    const SceneMaterial* material;
    size_t first = 0, count = 0;
    float farthest = 0;  // the least of its draws'
};

// Two materials draw alike when only their colour and emission differ: those go per instance.
bool DrawAlike(const SceneMaterial& a, const SceneMaterial& b, const ShaderProgram& program) {
    if (&a == &b) return true;
    if (a.mainTexture != b.mainTexture || a.unlit != b.unlit || a.doubleSided != b.doubleSided ||
        a.mainTextureOffset != b.mainTextureOffset || a.mainTextureScale != b.mainTextureScale)
        return false;
    for (const auto& entry : program.materialFloats)
        if (a.GetFloat(entry.first, 0) != b.GetFloat(entry.first, 0)) return false;
    return true;
}

// Textures the renderer itself draws with, for names no content registered.
TextureImage BuiltinTexture(const std::string& name) {
    if (name == "white")
        return PaintTexture(
            4, [](glm::vec2) { return glm::vec4(1); }, true);
    if (name == "blob")  // the blob shadow: dense centre, long soft falloff
        return PaintTexture(64, [](glm::vec2 uv) {
            const float d = glm::length(uv - 0.5f) * 2;
            const float t = std::clamp((d - 1.0f) / (0.25f - 1.0f), 0.0f, 1.0f);
            return glm::vec4(1, 1, 1, t * t * (3 - 2 * t));
        });
    return {};
}

bool IsOneColour(const TextureImage& img) {
    const size_t bytes = static_cast<size_t>(img.width) * img.height * 4;
    for (size_t i = 4; i < bytes; ++i)
        if (img.rgba[i] != img.rgba[i % 4]) return false;
    return true;
}

// The lit program's per-draw uniforms, looked up once.
struct LitUniforms {
    GLint viewProj, lightDir, lightColor, ambient, texture, texOffset, texScale, unlit;
    void Find(ShaderProgram& p) {
        viewProj = p.Uniform("uViewProj");
        lightDir = p.Uniform("uLightDir");
        lightColor = p.Uniform("uLightColor");
        ambient = p.Uniform("uAmbient");
        texture = p.Uniform("uTexture");
        texOffset = p.Uniform("uTexOffset");
        texScale = p.Uniform("uTexScale");
        unlit = p.Uniform("uUnlit");
    }
};

}  // namespace

// The 3D frame drawn into a texture for the edge filter to read. Its stencil marks the tiles a partial frame
// redraws.
struct OffscreenFrame {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool depthSampled = false;  // depth (and stencil) in a texture a shader can read, not a renderbuffer

    // False when this call made the buffers anew (their pixels are undefined).
    bool Resize(int w, int h, bool withDepth = true, bool sampledDepth = false) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        depthSampled = withDepth && sampledDepth;
        if (depthSampled) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL,
                         GL_UNSIGNED_INT_24_8, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        } else if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        }
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (depthSampled)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        else if (withDepth)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Release();
        return false;
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth && depthSampled) glDeleteTextures(1, &depth);
        if (depth && !depthSampled) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
};

struct Renderer::Impl {
    ShaderProgram lit, sprite, edge;
    // Untextured meshes seen only from the front take a lit program with half the outputs, which a software
    // rasteriser sets up for every triangle on the drawing thread.
    ShaderProgram plainLit;
    bool plainLitOn = true;
    Antialiasing antialiasing = Antialiasing::EdgeFilter;
    OffscreenFrame offscreen;
    // The filtered 3D frame, kept while frames are partial: tiles damaged only by the overlay are copied
    // from it instead of filtered again. The filter's texture reads are most of a partial frame's cost on a
    // software rasteriser.
    OffscreenFrame filtered;
    bool keepFiltered = UsableCores() < kKeptFilterCores;
    ShaderProgram copy;            // id 0 when it failed to build: every damaged tile is filtered
    bool filteredCurrent = false;  // `filtered` holds the filter of the offscreen frame as it stands
    GLuint filterVao = 0, filterVbo = 0;
    std::vector<float> filterArea;  // clip-space x, y of the edge filter's triangles
    std::vector<glm::vec4> noCover;
    GLint target = 0;  // the framebuffer the caller bound
    LitUniforms litU{}, plainLitU{};
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::string, GLuint> textures;
    std::unordered_map<std::uint32_t, GLuint> oneColourTextures;
    GLuint dynVao = 0, dynVbo = 0;
    size_t dynCapacity = 0;
    long long frame = 0;
    std::unique_ptr<Overlay> overlay;
    bool ready = false;
    bool targetKeepsPixels = false;
    std::function<void()> beforeTargetDraw;
    bool codePagesDropped = false;
    TileDamage damage;
    unsigned skipped = 0;  // bits of Pass
    RenderStats* stats = nullptr;

    // This frame's view and light.
    glm::mat4 viewProj{1};
    glm::vec3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    glm::vec3 toLight{0, 1, 0}, lightColor{1}, ambient{0.5f};
    float shadowStrength = 0.35f;

    // This frame's draw lists, kept between frames for their capacity.
    std::vector<MeshDraw> opaque, blended;
    std::vector<engine::Renderer*> shadowCasters;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<float> scratch;
    std::vector<Instance> instances;
    std::vector<GLuint> particleTextures;
    std::unordered_map<GLuint, std::vector<float>> particleData;
    std::vector<Batch> batches;
    std::vector<std::vector<size_t>> batchDraws;
    std::vector<size_t> batchOrder;
    std::unordered_map<std::uint64_t, std::vector<size_t>> batchesOfMesh;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;

    // What stands still, drawn once and copied into later frames.
    StillLayer still;
    OffscreenFrame stillFrame;
    OffscreenFrame stillRead;       // the copy the restore draw reads
    bool stillReadCurrent = false;  // it holds the kept image as it stands
    StillLayer::Plan stillPlan = StillLayer::Plan::DrawAll;
    std::vector<MeshDraw> keptDraws, movingDraws, joinDraws;
    bool mirrored = false;

    // CPU-built quads, per pass.
    DynamicPass shadowQuads, lineQuads, spriteQuads, particleQuads;

    // Partial frames: the offscreen frame keeps its pixels too, and only the tiles some draw changed are put
    // back (from the kept image or the background) and drawn again, under a stencil mark.
    ShaderProgram fill;
    // Puts damaged tiles back from the kept image as a draw, where a copy would make this thread wait for
    // every frame still being drawn (the last one's window among them) before it may write the offscreen
    // frame. The draw reads a copy of the kept image that is never drawn into, since reading an image some
    // unfinished frame drew waits the same.
    ShaderProgram restore;
    TileDamage sceneDamage;  // the 3D frame's; `damage` adds the overlay's
    // Everything outside the draws that shapes the frame: when it changes, the frame is drawn in full.
    struct FrameKey {
        StillView view;
        GLint target = 0;
        unsigned skipped = 0;
        bool image = false;
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey lastKey;
    bool haveKey = false;
    bool partial = false;            // this frame's 3D passes draw only the damaged tiles
    bool windowPartial = false;      // and the filter and the overlay too
    std::vector<PixelRect> redrawn;  // boxes around the damage, redrawn whole in the target on such a frame
    int stencilRef = 0;              // this frame's mark in both stencils; 0 on a full frame
    bool stencilWrapped = false;     // the mark starts over: old marks must go first
    GLint stencilTarget = -1;        // the target whose stencil bits were looked up
    bool targetStencil = false;
    std::vector<MeshDraw> culled;
    std::vector<float> rectArea;

    // GL state of the lit pass, so unchanged values cost no call.
    const ShaderProgram* boundLit = nullptr;
    bool litBegun[2] = {};  // the full and the plain program have this pass's view and light
    GLuint boundTexture = 0;
    int cullFace = -1;
    const SceneMaterial* lastMaterial = nullptr;

    GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.id()];
        g.lastUsed = frame;
        if (g.vao && g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        std::vector<float> data;
        data.reserve(mesh.vertices.size() * kFloatsPerVertex);
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
            const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0);
            const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1);
            PushVertex(data, mesh.vertices[i], uv, c, n);
        }
        // Indices out of range would read past the buffer on some drivers: drop those triangles here.
        std::vector<std::uint32_t> indices;
        indices.reserve(mesh.triangles.size());
        const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
            if (mesh.triangles[t] < count && mesh.triangles[t + 1] < count && mesh.triangles[t + 2] < count)
                indices.insert(indices.end(),
                               {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        SetupLayout();
        for (int i = 0; i < kInstanceVectors; ++i) {
            glEnableVertexAttribArray(kInstanceAttribute + i);
            glVertexAttribDivisor(kInstanceAttribute + i, 1);
        }
        glBindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(indices.size());
        g.version = mesh.version();
        return g;
    }

    void Evict() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > 120) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint Texture(const std::string& name) {
        const std::string key = name.empty() ? "white" : name;
        auto it = textures.find(key);
        if (it != textures.end()) return it->second;
        TextureImage img = TextureLibrary::Paint(key);
        if (img.rgba.empty()) img = BuiltinTexture(key);
        if (img.rgba.empty() || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) {
            Debug::LogWarning("No texture named '" + key + "'; drawing it white");
            const GLuint white = Texture("white");
            textures[key] = white;
            return white;
        }
        const bool oneColour = IsOneColour(img);
        std::uint32_t colour = 0;
        if (oneColour) {
            std::memcpy(&colour, img.rgba.data(), sizeof colour);
            // Textures of one colour share one, so their draws can share a call.
            if (auto same = oneColourTextures.find(colour); same != oneColourTextures.end()) {
                textures[key] = same->second;
                return same->second;
            }
        }
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        if (oneColour) {
            oneColourTextures[colour] = tex;
            // One texel read without filtering: a software rasteriser filters every pixel it samples.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        } else {
            UploadWithMipmaps(img);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        const GLint wrap = img.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        textures[key] = tex;
        boundTexture = 0;
        return tex;
    }

    void BindTexture(GLuint texture) {
        if (texture == boundTexture) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture = texture;
    }

    // Streams CPU-built triangles through one dynamic buffer.
    void DrawDynamic(const float* data, size_t floats, GLuint texture) {
        if (floats == 0) return;
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        const size_t bytes = floats * sizeof(float);
        if (bytes > dynCapacity) {
            dynCapacity = std::max(bytes, dynCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
        BindTexture(texture);
        const auto vertices = static_cast<GLsizei>(floats / kFloatsPerVertex);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        stats->drawCalls++;
        stats->triangles += vertices / 3;
    }

    // A pass's runs; a partial frame leaves out the quads outside its damage.
    void DrawQuads(const DynamicPass& pass) {
        for (size_t r = 0; r < pass.runs.size(); ++r) {
            const size_t first = pass.runs[r].first, end = pass.End(r);
            if (!partial) {
                DrawDynamic(pass.data.data() + first, end - first, pass.runs[r].texture);
                continue;
            }
            scratch.clear();
            for (size_t f = first; f < end; f += DynamicPass::kQuadFloats)
                if (sceneDamage.Touches(pass.quads[f / DynamicPass::kQuadFloats], kDamageMargin))
                    scratch.insert(
                        scratch.end(), pass.data.begin() + static_cast<std::ptrdiff_t>(f),
                        pass.data.begin() + static_cast<std::ptrdiff_t>(f + DynamicPass::kQuadFloats));
            DrawDynamic(scratch.data(), scratch.size(), pass.runs[r].texture);
        }
    }

    // -- the passes, in drawing order ---------------------------------------------------------------------

    // The stencil too: a packed depth and stencil clears in one pass only whole, and a partial frame needs
    // no old marks.
    void ClearView() {
        glClearColor(background.x, background.y, background.z, 1);
        glClearStencil(0);
        glDepthMask(GL_TRUE);
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    void SetUpCamera(World& world, int width, int height) {
        Camera* camera = Camera::main();
        if (!camera) camera = world.FindFirstObjectOfType<Camera>();
        background = camera ? camera->backgroundColor : Color(0.55f, 0.75f, 0.6f, 1);

        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        glm::mat4 view, proj;
        if (camera) {
            view = camera->viewMatrix();
            proj = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClipPlane,
                                    camera->farClipPlane);
            cameraPos = camera->transform().position();
            cameraRight = camera->transform().right();
            cameraUp = camera->transform().up();
            cameraForward = camera->transform().forward();
        } else {
            cameraPos = glm::vec3(0, 20, -20);
            view = glm::lookAt(cameraPos, glm::vec3(0), glm::vec3(0, 1, 0));
            proj = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 500.0f);
            const glm::mat4 inv = glm::inverse(view);
            cameraRight = glm::vec3(inv[0]);
            cameraUp = glm::vec3(inv[1]);
            cameraForward = -glm::vec3(inv[2]);
        }
        viewProj = proj * view;
        // The camera looks along +z with +x to its right, a mirror of GL's view space: front faces flip too.
        mirrored = glm::determinant(glm::mat3(view)) < 0;
        glFrontFace(mirrored ? GL_CW : GL_CCW);
    }

    void SetUpLight(World& world) {
        Light* light = nullptr;
        for (Light* l : world.FindObjectsOfType<Light>())
            if (l->enabled()) {
                light = l;
                break;
            }
        toLight = light ? -glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.4f, 1, 0.3f));
        lightColor = light ? glm::vec3(light->color) * light->intensity : glm::vec3(1.0f, 0.96f, 0.88f);
        ambient = light ? glm::vec3(light->ambientColor) : glm::vec3(0.55f, 0.62f, 0.75f);
        shadowStrength = light ? light->shadowStrength : 0.35f;
    }

    void Gather(World& world) {
        opaque.clear();
        blended.clear();
        shadowCasters.clear();
        lines.clear();
        sprites.clear();
        for (engine::Renderer* r : world.FindObjectsOfType<engine::Renderer>()) {
            if (!r->enabled()) continue;
            const Mesh* mesh = nullptr;
            if (auto* skinned = ComponentCast<SkinnedMeshRenderer>(r)) {
                mesh = skinned->BakedMesh();
            } else if (ComponentCast<MeshRenderer>(r)) {
                if (auto* filter = r->GetComponent<MeshFilter>()) mesh = filter->sharedMesh.get();
            } else if (auto* line = ComponentCast<LineRenderer>(r)) {
                lines.push_back(line);
                continue;
            } else if (auto* sprite = ComponentCast<SpriteRenderer>(r)) {
                sprites.push_back(sprite);
                continue;
            }
            if (!mesh || mesh->vertices.empty()) continue;
            const glm::mat4 model = r->transform().localToWorldMatrix();
            const float depth = glm::length(glm::vec3(model[3]) - cameraPos);
            const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
            const glm::vec3 centre =
                glm::vec3(model * glm::vec4((mesh->boundsMin() + mesh->boundsMax()) * 0.5f, 1));
            const float radius = glm::length(mesh->boundsMax() - mesh->boundsMin()) * 0.5f * scale;
            const float farthest = glm::length(centre - cameraPos) + radius;
            const bool transparent =
                (r->sharedMaterial && r->sharedMaterial->transparent()) || r->tint.w < 0.999f;
            (transparent ? blended : opaque).push_back({r, mesh, model, depth, farthest});
            if (r->castShadow) shadowCasters.push_back(r);
        }
        std::sort(blended.begin(), blended.end(),
                  [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
        particleSystems.clear();
        for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>())
            if (ps->enabled() && ps->particleCount() > 0) particleSystems.push_back(ps);
    }

    // A frame of only UI (a loading screen) needs no offscreen frame, nor the edge filter's program.
    bool Draws3D() const {
        return !opaque.empty() || !blended.empty() || !lines.empty() || !sprites.empty() ||
               !particleSystems.empty();
    }

    // Each batch binds the program it needs.
    void BeginLit() {
        boundLit = nullptr;
        litBegun[0] = litBegun[1] = false;
        cullFace = -1;
    }

    void UseLit(bool plain) {
        ShaderProgram& program = plain ? plainLit : lit;
        if (&program == boundLit) return;
        glUseProgram(program.id);
        boundLit = &program;
        lastMaterial = nullptr;  // material uniforms are per program
        if (litBegun[plain]) return;
        litBegun[plain] = true;
        const LitUniforms& u = plain ? plainLitU : litU;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(u.lightDir, 1, glm::value_ptr(toLight));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
        glUniform1i(u.texture, 0);
    }

    // The plain program draws the same pixels where the texture is white and no back face shows.
    bool DrawsPlain(const SceneMaterial& m) {
        return plainLitOn && plainLit.id && !m.doubleSided && Texture(m.mainTexture) == Texture("white");
    }

    void SetMaterial(const SceneMaterial& m) {
        if (&m == lastMaterial) return;
        lastMaterial = &m;
        const LitUniforms& u = boundLit == &plainLit ? plainLitU : litU;
        glUniform2fv(u.texOffset, 1, glm::value_ptr(m.mainTextureOffset));
        glUniform2fv(u.texScale, 1, glm::value_ptr(m.mainTextureScale));
        glUniform1i(u.unlit, m.unlit ? 1 : 0);
        for (const auto& [name, location] : boundLit->materialFloats)
            glUniform1f(location, m.GetFloat(name, 0));
        const int cull = m.doubleSided ? 0 : 1;
        if (cull != cullFace) {
            cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            cullFace = cull;
        }
        BindTexture(Texture(m.mainTexture));
    }

    static const SceneMaterial& MaterialOf(const MeshDraw& d) {
        static const SceneMaterial defaultMaterial;
        return d.renderer->sharedMaterial ? *d.renderer->sharedMaterial : defaultMaterial;
    }

    // Groups `draws` into batches of one mesh and alike materials; with `keepOrder` only neighbours group,
    // so blended draws stay far to near.
    void BuildBatches(const std::vector<MeshDraw>& draws, bool keepOrder) {
        batches.clear();
        batchesOfMesh.clear();
        for (auto& list : batchDraws) list.clear();
        for (size_t i = 0; i < draws.size(); ++i) {
            const MeshDraw& d = draws[i];
            const SceneMaterial& m = MaterialOf(d);
            size_t found = batches.size();
            if (keepOrder) {
                if (!batches.empty() && batches.back().mesh == d.mesh &&
                    DrawAlike(*batches.back().material, m, lit))
                    found = batches.size() - 1;
            } else {
                for (size_t b : batchesOfMesh[d.mesh->id()])
                    if (DrawAlike(*batches[b].material, m, lit)) {
                        found = b;
                        break;
                    }
            }
            if (found == batches.size()) {
                batches.push_back({d.mesh, &m, 0, 0, d.farthest});
                if (batchDraws.size() < batches.size()) batchDraws.emplace_back();
                if (!keepOrder) batchesOfMesh[d.mesh->id()].push_back(found);
            }
            batches[found].farthest = std::min(batches[found].farthest, d.farthest);
            batchDraws[found].push_back(i);
        }
        instances.clear();
        for (size_t b = 0; b < batches.size(); ++b) {
            batches[b].first = instances.size();
            batches[b].count = batchDraws[b].size();
            for (size_t i : batchDraws[b]) {
                const MeshDraw& d = draws[i];
                const SceneMaterial& m = MaterialOf(d);
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
                instances.push_back(
                    {d.model,
                     m.color * d.renderer->tint,
                     glm::vec4(glm::vec3(m.emissionColor), 0),
                     {glm::vec4(normal[0], 0), glm::vec4(normal[1], 0), glm::vec4(normal[2], 0)}});
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const size_t bytes = instances.size() * sizeof(Instance);
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        // A new store each frame, so the driver need not wait for the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }

    void DrawBatch(const Batch& b) {
        GpuMesh& gm = Upload(*b.mesh);
        if (gm.indexCount == 0 || b.count == 0) return;
        UseLit(DrawsPlain(*b.material));
        SetMaterial(*b.material);
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = sizeof(Instance);
        const auto base = static_cast<std::uintptr_t>(b.first * sizeof(Instance));
        for (int i = 0; i < kInstanceVectors; ++i)
            glVertexAttribPointer(kInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + static_cast<std::uintptr_t>(i) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        stats->drawCalls++;
        stats->triangles += gm.indexCount / 3 * static_cast<int>(b.count);
        stats->meshes += static_cast<int>(b.count);
    }

    StillDraw StillDrawOf(const MeshDraw& d) {
        const SceneMaterial& m = MaterialOf(d);
        StillDraw s;
        s.mesh = d.mesh->id();
        s.version = d.mesh->version();
        s.model = d.model;
        s.colour = m.color * d.renderer->tint;
        s.emission = m.emissionColor;
        s.texture = Texture(m.mainTexture);
        s.textureOffset = m.mainTextureOffset;
        s.textureScale = m.mainTextureScale;
        s.unlit = m.unlit;
        s.doubleSided = m.doubleSided;
        for (size_t i = 0; i < lit.materialFloats.size(); ++i)
            s.floats[i] = m.GetFloat(lit.materialFloats[i].first, 0);
        return s;
    }

    // Splits the opaque draws into the kept image's and the moving ones. True when the frame starts from a
    // copy of the kept image, so it needs no clear.
    bool PlanStill(int width, int height) {
        keptDraws.clear();
        movingDraws.clear();
        joinDraws.clear();
        stillPlan = StillLayer::Plan::DrawAll;
        if (lit.materialFloats.size() > StillDraw::kMaxFloats) return false;
        still.Begin({viewProj, toLight, lightColor, ambient, background, width, height, mirrored});
        for (const MeshDraw& d : opaque)
            still.Add(d.renderer, StillDrawOf(d), static_cast<int>(d.mesh->triangles.size() / 3));
        stillPlan = still.End();
        if (stillPlan != StillLayer::Plan::DrawAll) {
            // A scene still long enough to keep is past the driver's compiles of its first frames: the
            // compiler code they ran goes before the kept image takes its memory.
            if (!stillFrame.fbo && !codePagesDropped) {
                if (DrawsRestore()) CompileRestoreDraw();
                ReleaseCodePages();
                codePagesDropped = true;
            }
            if (!stillFrame.Resize(width, height)) stillReadCurrent = false;
            if (DrawsRestore() && !stillRead.Resize(width, height, true, true)) stillReadCurrent = false;
            if (!stillFrame.fbo) {
                still.Drop();
                stillPlan = StillLayer::Plan::DrawAll;
                return false;
            }
        }
        for (size_t i = 0; i < opaque.size(); ++i) {
            const bool kept = stillPlan != StillLayer::Plan::DrawAll && still.InImage(i);
            (kept ? keptDraws : movingDraws).push_back(opaque[i]);
            if (still.Joins(i)) joinDraws.push_back(opaque[i]);
            // Kept meshes are not drawn while the image holds, but must stay uploaded for its next rebuild.
            if (kept && stillPlan != StillLayer::Plan::Rebuild)
                if (auto it = meshes.find(opaque[i].mesh->id()); it != meshes.end())
                    it->second.lastUsed = frame;
        }
        return stillPlan != StillLayer::Plan::DrawAll;
    }

    // Near to far, so the depth test spares the shading of what lies behind (the ground, reaching farthest,
    // comes last).
    void DrawOpaque(const std::vector<MeshDraw>& draws) {
        if (draws.empty()) return;
        BuildBatches(draws, false);
        batchOrder.resize(batches.size());
        for (size_t b = 0; b < batches.size(); ++b) batchOrder[b] = b;
        std::stable_sort(batchOrder.begin(), batchOrder.end(),
                         [&](size_t a, size_t b) { return batches[a].farthest < batches[b].farthest; });
        for (size_t b : batchOrder) DrawBatch(batches[b]);
    }

    void BeginOpaque() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        BeginLit();
    }

    // Redoes the kept image, or draws what newly stands still into it, before anything is copied from it.
    void UpdateStill() {
        if (stillPlan != StillLayer::Plan::Extend && stillPlan != StillLayer::Plan::Rebuild) return;
        glBindFramebuffer(GL_FRAMEBUFFER, stillFrame.fbo);
        BeginOpaque();
        if (stillPlan == StillLayer::Plan::Rebuild) {
            ClearView();
            DrawOpaque(keptDraws);
        } else {
            DrawOpaque(joinDraws);
        }
        stillReadCurrent = false;
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen.fbo);
    }

    // The many-core choice: the memory of the filtered frame not kept pays for most of the copy.
    bool DrawsRestore() const { return restore.id && !keepFiltered; }

    // The copy of the kept image the restore draw reads, brought up to date; false when there is none.
    bool UpdateStillRead() {
        if (!DrawsRestore() || !stillRead.fbo) return false;
        if (stillReadCurrent) return true;
        CopyFrame(stillFrame, stillRead);
        stillReadCurrent = true;
        return true;
    }

    // All of `from` into `to`, which are the same size, depth and stencil included; leaves `to` bound.
    static void CopyFrame(const OffscreenFrame& from, const OffscreenFrame& to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        // Depth and stencil together: a packed buffer copies only whole, exactly.
        glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, from.width, from.height,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
    }

    void OpaquePass() {
        BeginOpaque();
        if (stillPlan == StillLayer::Plan::DrawAll) {
            DrawOpaque(InDamage(opaque));
            return;
        }
        if (!partial) CopyFrame(stillFrame, offscreen);  // a partial frame put back only its damaged tiles
        stats->keptTriangles = still.keptTriangles();
        DrawOpaque(InDamage(movingDraws));
    }

    // The draws that reach this frame's damage: all of them on a full frame.
    const std::vector<MeshDraw>& InDamage(const std::vector<MeshDraw>& draws) {
        if (!partial) return draws;
        culled.clear();
        for (const MeshDraw& d : draws) {
            if (sceneDamage.Touches(d.rect, kDamageMargin))
                culled.push_back(d);
            else if (auto it = meshes.find(d.mesh->id()); it != meshes.end())
                it->second.lastUsed = frame;  // left out, not gone: keep it uploaded
        }
        return culled;
    }

    void BeginSprites() {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(sprite.Uniform("uTexture"), 0);
    }

    // Soft blob shadows on the ground under each caster, blended over the opaque pass.
    void BuildShadows() {
        shadowQuads.Clear();
        std::vector<float>& data = shadowQuads.data;
        for (engine::Renderer* r : shadowCasters) {
            const Mesh* mesh = nullptr;
            if (auto* filter = r->GetComponent<MeshFilter>()) mesh = filter->sharedMesh.get();
            if (auto* skinned = ComponentCast<SkinnedMeshRenderer>(r)) mesh = skinned->sharedMesh.get();
            const glm::vec3 scale = r->transform().lossyScale();
            float radius = r->shadowRadius;
            if (radius <= 0 && mesh) {
                const glm::vec3 ext = (mesh->boundsMax() - mesh->boundsMin()) * glm::abs(scale);
                radius = 0.6f * std::max(ext.x, ext.z);
            }
            if (radius <= 0) continue;
            const glm::vec3 p = r->transform().position();
            const float lift = std::max(p.y, 0.0f);
            const float fade = std::clamp(1.0f - lift / (radius * 6 + 1e-3f), 0.0f, 1.0f);
            const Color c(0.05f, 0.08f, 0.12f, shadowStrength * fade);
            const glm::vec3 f = r->transform().forward();
            glm::vec3 along(f.x, 0, f.z);
            along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec3(0, 0, 1);
            const glm::vec3 across(along.z, 0, -along.x);
            const glm::vec3 centre(p.x, 0.015f, p.z);
            float lengthwise = radius;
            if (mesh) {
                const glm::vec3 ext = (mesh->boundsMax() - mesh->boundsMin()) * glm::abs(scale);
                if (ext.x > 0 && ext.z > 0) lengthwise = radius * std::clamp(ext.z / ext.x, 0.5f, 2.0f);
            }
            const glm::vec3 a = along * lengthwise, b = across * radius;
            PushQuad(data, centre - a - b, centre - a + b, centre + a + b, centre + a - b, c, c, c, c);
        }
        if (data.empty()) return;  // nor paint the blob texture for a frame without shadows
        shadowQuads.runs.push_back({Texture("blob"), 0});
    }
    void ShadowPass() {
        BeginSprites();
        if (shadowQuads.data.empty()) return;
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        DrawQuads(shadowQuads);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Blended meshes, far to near.
    void BlendedPass() {
        if (blended.empty()) return;
        BeginLit();
        BuildBatches(InDamage(blended), true);
        for (const Batch& b : batches) DrawBatch(b);
        glDisable(GL_CULL_FACE);
        glUseProgram(sprite.id);
    }

    // Lines as camera-facing strips.
    void BuildLines() {
        lineQuads.Clear();
        std::vector<float>& data = lineQuads.data;
        for (LineRenderer* line : lines) {
            const std::vector<glm::vec3> pts = line->WorldPoints();
            if (pts.size() < 2) continue;
            const Color tint = line->tint * (line->sharedMaterial ? line->sharedMaterial->color : Color(1));
            // Neighbours with one texture share a draw.
            lineQuads.Use(Texture(line->sharedMaterial ? line->sharedMaterial->mainTexture : ""));
            const size_t segments = line->loop ? pts.size() : pts.size() - 1;
            const float total = static_cast<float>(segments);
            for (size_t i = 0; i < segments; ++i) {
                const glm::vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
                const glm::vec3 dir = b - a;
                if (glm::length(dir) < 1e-6f) continue;
                glm::vec3 side = glm::cross(glm::normalize(dir), glm::normalize(cameraPos - (a + b) * 0.5f));
                if (glm::length(side) < 1e-6f) continue;
                side = glm::normalize(side);
                const float t0 = i / total, t1 = (i + 1) / total;
                const float w0 =
                    glm::mix(line->startWidth, line->endWidth, t0) * line->widthMultiplier * 0.5f;
                const float w1 =
                    glm::mix(line->startWidth, line->endWidth, t1) * line->widthMultiplier * 0.5f;
                const Color c0 = glm::mix(line->startColor, line->endColor, t0) * tint;
                const Color c1 = glm::mix(line->startColor, line->endColor, t1) * tint;
                PushQuad(data, a - side * w0, a + side * w0, b + side * w1, b - side * w1, c0, c0, c1, c1);
            }
        }
    }

    // Sprites, far to near.
    void BuildSprites() {
        std::sort(sprites.begin(), sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return glm::length(a->transform().position() - cameraPos) >
                   glm::length(b->transform().position() - cameraPos);
        });
        spriteQuads.Clear();
        std::vector<float>& data = spriteQuads.data;
        for (SpriteRenderer* s : sprites) {
            spriteQuads.Use(Texture(s->sprite));
            const glm::vec3 p = s->transform().position();
            const glm::vec3 scale = s->transform().lossyScale();
            glm::vec3 right = s->billboard ? cameraRight : s->transform().right();
            glm::vec3 up = s->billboard ? cameraUp : s->transform().up();
            right *= s->size.x * 0.5f * std::abs(scale.x) * (s->flipX ? -1.0f : 1.0f);
            up *= s->size.y * 0.5f * std::abs(scale.y);
            const Color c = s->color * s->tint;
            PushQuad(data, p - right - up, p + right - up, p + right + up, p - right + up, c, c, c, c);
        }
    }

    // Particles: one draw per texture; systems of one texture blend in the order they were found.
    void BuildParticles() {
        particleTextures.clear();
        for (auto& [texture, data] : particleData) data.clear();
        for (ParticleSystem* ps : particleSystems) {
            const GLuint texture = Texture(ps->sprite);
            std::vector<float>& data = particleData[texture];
            if (std::find(particleTextures.begin(), particleTextures.end(), texture) ==
                particleTextures.end())
                particleTextures.push_back(texture);
            for (const Particle& p : ps->particles()) {
                const float half = ps->CurrentSize(p) * 0.5f;
                if (half <= 0) continue;
                const Color c = ps->CurrentColor(p);
                const float a = glm::radians(p.rotation);
                const glm::vec3 r = (cameraRight * std::cos(a) + cameraUp * std::sin(a)) * half;
                const glm::vec3 u = (-cameraRight * std::sin(a) + cameraUp * std::cos(a)) * half;
                const glm::vec3 centre = ps->ParticleWorldPosition(p);
                PushQuad(data, centre - r - u, centre + r - u, centre + r + u, centre - r + u, c, c, c, c);
                stats->particles++;
            }
        }
        particleQuads.Clear();
        for (GLuint texture : particleTextures) {
            const std::vector<float>& data = particleData[texture];
            if (data.empty()) continue;
            particleQuads.Use(texture);
            particleQuads.data.insert(particleQuads.data.end(), data.begin(), data.end());
        }
    }

    void LinePass() { DrawQuads(lineQuads); }
    void SpritePass() { DrawQuads(spriteQuads); }
    void ParticlePass() { DrawQuads(particleQuads); }

    Color background;  // the frame's clear colour

    // -- partial frames -----------------------------------------------------------------------------------

    glm::vec4 MeshRect(const MeshDraw& d, int width, int height) const {
        const glm::mat4 mvp = viewProj * d.model;
        const glm::vec3 lo = d.mesh->boundsMin(), hi = d.mesh->boundsMax();
        ScreenRect r;
        for (int corner = 0; corner < 8; ++corner)
            r.Add(mvp *
                  glm::vec4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1));
        return r.Pixels(width, height);
    }

    // What shapes a mesh draw's pixels.
    std::uint64_t MeshHash(const MeshDraw& d, std::uint64_t seed) {
        const SceneMaterial& m = MaterialOf(d);
        std::uint64_t h = TileDamage::Hash(&d.model, sizeof d.model, seed ^ d.mesh->id());
        const std::uint64_t version = d.mesh->version();
        h = TileDamage::Hash(&version, sizeof version, h);
        const Color colours[2] = {m.color * d.renderer->tint, m.emissionColor};
        h = TileDamage::Hash(colours, sizeof colours, h);
        const glm::vec2 uv[2] = {m.mainTextureOffset, m.mainTextureScale};
        h = TileDamage::Hash(uv, sizeof uv, h);
        const std::uint32_t flags[3] = {Texture(m.mainTexture), m.unlit ? 1u : 0u, m.doubleSided ? 1u : 0u};
        h = TileDamage::Hash(flags, sizeof flags, h);
        for (const auto& entry : lit.materialFloats) {
            const float value = m.GetFloat(entry.first, 0);
            h = TileDamage::Hash(&value, sizeof value, h);
        }
        return h;
    }

    void FoldMeshes(std::vector<MeshDraw>& draws, std::uint64_t seed, int width, int height) {
        for (MeshDraw& d : draws) {
            d.rect = MeshRect(d, width, height);
            sceneDamage.Add(d.rect, MeshHash(d, seed), kDamageMargin);
        }
    }

    void FoldQuads(DynamicPass& pass, std::uint64_t seed, int width, int height) {
        pass.quads.clear();
        for (size_t r = 0; r < pass.runs.size(); ++r)
            for (size_t f = pass.runs[r].first; f < pass.End(r); f += DynamicPass::kQuadFloats) {
                ScreenRect rect;
                for (size_t v = f; v < f + DynamicPass::kQuadFloats; v += kFloatsPerVertex)
                    rect.Add(viewProj * glm::vec4(pass.data[v], pass.data[v + 1], pass.data[v + 2], 1));
                pass.quads.push_back(rect.Pixels(width, height));
                sceneDamage.Add(pass.quads.back(),
                                TileDamage::Hash(&pass.data[f], DynamicPass::kQuadFloats * sizeof(float),
                                                 seed ^ pass.runs[r].texture),
                                kDamageMargin);
            }
    }

    // Decides whether this frame redraws only what changed, from the draws gathered and built; folds them
    // into `sceneDamage` whenever the target keeps its pixels, so the next frame can compare.
    void PlanPartial(bool filtered, int width, int height) {
        partial = windowPartial = false;
        if (!targetKeepsPixels) {
            haveKey = false;
            stencilRef = 0;
            return;
        }
        const FrameKey key{{viewProj, toLight, lightColor, ambient, background, width, height, mirrored},
                           target,
                           skipped,
                           stillPlan != StillLayer::Plan::DrawAll};
        const bool same = haveKey && key == lastKey;
        lastKey = key;
        haveKey = filtered;  // a frame drawn without the offscreen frame leaves it stale
        if (!filtered) {
            stencilRef = 0;
            return;
        }
        auto on = [&](Pass pass) { return (skipped & (1u << static_cast<unsigned>(pass))) == 0; };
        sceneDamage.Begin(width, height);
        if (on(Pass::Opaque))
            FoldMeshes(stillPlan == StillLayer::Plan::DrawAll ? opaque : movingDraws, 1, width, height);
        if (on(Pass::Shadows)) FoldQuads(shadowQuads, 2, width, height);
        if (on(Pass::Blended)) FoldMeshes(blended, 3, width, height);
        if (on(Pass::Lines)) FoldQuads(lineQuads, 4, width, height);
        if (on(Pass::Sprites)) FoldQuads(spriteQuads, 5, width, height);
        if (on(Pass::Particles)) FoldQuads(particleQuads, 6, width, height);
        const bool eligible =
            same && (stillPlan != StillLayer::Plan::Rebuild || FoldRebuild(width, height)) && fill.id;
        if (!eligible) sceneDamage.DamageAll();
        sceneDamage.End();
        partial = !sceneDamage.All();
        stencilRef = partial ? stencilRef + 1 : 0;
        stencilWrapped = stencilRef > 255;
        if (stencilWrapped) stencilRef = 1;
    }

    // A kept image redone under the same view differs from the last only where its changed draws were (where
    // they are now, they fold as moving): those tiles are damaged. False when that is not known.
    bool FoldRebuild(int width, int height) {
        if (still.LostMembers()) return false;
        for (const StillLayer::Change& c : still.ChangedMembers()) {
            // Where it stood needs its old bounds: those of the same mesh, unedited.
            if (c.index >= opaque.size() || opaque[c.index].mesh->id() != c.was.mesh ||
                opaque[c.index].mesh->version() != c.was.version)
                return false;
            MeshDraw was = opaque[c.index];
            was.model = c.was.model;
            sceneDamage.Add(MeshRect(was, width, height), TileDamage::Hash(&frame, sizeof frame),
                            kDamageMargin);
        }
        return true;
    }

    // Clip-space quads of `rects` into the filter's buffer; the vertex count.
    GLsizei UploadRects(const std::vector<PixelRect>& rects, int width, int height) {
        rectArea.clear();
        const glm::vec2 toClip(2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
        for (const PixelRect& r : rects) {
            const glm::vec2 a = glm::vec2(r.x0, r.y0) * toClip - 1.0f,
                            c = glm::vec2(r.x1, r.y1) * toClip - 1.0f;
            rectArea.insert(rectArea.end(), {a.x, a.y, c.x, a.y, c.x, c.y, a.x, a.y, c.x, c.y, a.x, c.y});
        }
        glBindVertexArray(filterVao);
        glBindBuffer(GL_ARRAY_BUFFER, filterVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rectArea.size() * sizeof(float)),
                     rectArea.data(), GL_STREAM_DRAW);
        return static_cast<GLsizei>(rectArea.size() / 2);
    }

    // Writes `ref` into the bound target's stencil over `rects` (colour and depth too, when those are on).
    void MarkRects(const std::vector<PixelRect>& rects, int width, int height) {
        StencilWrite();
        const GLsizei vertices = UploadRects(rects, width, height);
        if (vertices == 0) return;
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        stats->drawCalls++;
        stats->triangles += vertices / 3;
    }

    void StencilWrite() {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        glStencilFunc(GL_ALWAYS, stencilRef, 0xff);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    }

    // Only where the stencil holds this frame's mark.
    void DrawInMarked() {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, stencilRef, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0);
    }

    void EndStencil() {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
    }

    // `rects` of `from` into the bound frame, colour, depth and this frame's mark, with the restore program.
    void DrawRestore(const OffscreenFrame& from, const std::vector<PixelRect>& rects, int width, int height) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, from.depth);
        BindTexture(from.color);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        MarkRects(rects, width, height);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }

    // The driver compiles a program for each new kind of draw, at its first: the restore's first comes
    // once the compiler's code has gone, and would bring megabytes of it back. A draw of the same kind
    // between two small frames of the same formats has it compiled while that code is still in.
    void CompileRestoreDraw() {
        OffscreenFrame into, from;
        constexpr int kSide = 3;  // not a power of two, as a window rarely is: the compiled form differs
        into.Resize(kSide, kSide);
        from.Resize(kSide, kSide, true, true);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (into.fbo && from.fbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
            glViewport(0, 0, kSide, kSide);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_TRUE);
            glUseProgram(restore.id);
            DrawRestore(from, {{0, 0, kSide, kSide}}, kSide, kSide);
            EndStencil();
            glDepthFunc(GL_LEQUAL);
            glFinish();  // compiled before the two go
        }
        into.Release();
        from.Release();
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        boundTexture = 0;
    }

    // Puts back the damaged tiles of the offscreen frame and marks them, before the 3D passes redraw them.
    void RestoreDamaged(bool fromImage, int width, int height) {
        if (!sceneDamage.Any()) return;
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        const bool drawn = fromImage && UpdateStillRead();
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen.fbo);
        glUseProgram(drawn ? restore.id : fill.id);
        if (drawn) {
            // Drawn, with depth and the mark in one go: it queues behind whatever still reads this frame.
            DrawRestore(stillRead, sceneDamage.Rects(), width, height);
        } else if (fromImage) {
            // Copied: exact, though it waits for every frame still being drawn.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFrame.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen.fbo);
            glDisable(GL_SCISSOR_TEST);
            for (const PixelRect& r : sceneDamage.Rects())
                glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1,
                                  GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                                  GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, offscreen.fbo);
            glDisable(GL_DEPTH_TEST);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            MarkRects(sceneDamage.Rects(), width, height);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            // The background at the far plane, as a clear would leave it.
            glUniform4f(fill.Uniform("uColour"), background.x, background.y, background.z, 1);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            MarkRects(sceneDamage.Rects(), width, height);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }

    // Clears the bound stencil of marks when the mark starts over, so no old one can match a later frame's.
    void ClearStencil() {
        if (!targetKeepsPixels) return;
        glDisable(GL_SCISSOR_TEST);
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }

    // Points the 3D passes at the offscreen frame when the edge filter runs; false: straight to the target.
    bool BeginOffscreen(int width, int height) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        if (targetKeepsPixels && target != stencilTarget) {
            GLint bits = 0;
            glGetIntegerv(GL_STENCIL_BITS, &bits);
            targetStencil = bits >= 8;
            stencilTarget = target;
        }
        if (antialiasing != Antialiasing::EdgeFilter || !edge.id) return false;
        offscreen.Resize(width, height);
        if (!offscreen.fbo) {
            Debug::LogWarning("Edge smoothing off: no offscreen frame of this size");
            antialiasing = Antialiasing::None;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen.fbo);
        return true;
    }

    // `area` without `covered` (the opaque parts of the overlay), as clip-space triangles added to the
    // filter's: the area is cut into bands at the rects' edges, and each band's uncovered runs become quads.
    void FilterArea(int width, int height, const std::vector<glm::vec4>& covered, const PixelRect& area) {
        const auto left = static_cast<float>(area.x0), right = static_cast<float>(area.x1);
        std::vector<float> ys = {static_cast<float>(area.y0), static_cast<float>(area.y1)};
        for (const glm::vec4& r : covered)
            for (float y : {r.y, r.w})
                if (y > ys[0] && y < ys[1]) ys.push_back(y);
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        std::vector<glm::vec2> runs;
        const glm::vec2 toClip(2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
        for (size_t b = 0; b + 1 < ys.size(); ++b) {
            const float y0 = ys[b], y1 = ys[b + 1];
            runs.clear();
            for (const glm::vec4& r : covered)
                if (r.y <= y0 && r.w >= y1 && r.z > r.x) runs.emplace_back(r.x, r.z);
            std::sort(runs.begin(), runs.end(), [](glm::vec2 a, glm::vec2 c) { return a.x < c.x; });
            float x = left;
            auto gap = [&](float x0, float x1) {
                x1 = std::min(x1, right);
                if (x1 <= x0) return;
                const glm::vec2 a = glm::vec2(x0, y0) * toClip - 1.0f, c = glm::vec2(x1, y1) * toClip - 1.0f;
                filterArea.insert(filterArea.end(),
                                  {a.x, a.y, c.x, a.y, c.x, c.y, a.x, a.y, c.x, c.y, a.x, c.y});
            };
            for (const glm::vec2 run : runs) {
                gap(x, run.x);
                x = std::max(x, run.y);
            }
            gap(x, right);
        }
    }

    // Brings the kept filtered frame up to date: its tiles whose 3D changed, or all of it when stale. False
    // when it cannot be kept (no buffer of this size).
    bool UpdateFiltered(int width, int height) {
        const bool kept = filtered.Resize(width, height, false);
        if (!filtered.fbo) return false;
        if (!kept) filteredCurrent = false;
        filterArea.clear();
        if (filteredCurrent) {
            for (const PixelRect& r : sceneDamage.Rects()) FilterArea(width, height, noCover, r);
        } else {
            FilterArea(width, height, noCover, {0, 0, width, height});
        }
        filteredCurrent = true;
        if (filterArea.empty()) return true;
        BeginFilterDraw(filtered.fbo, width, height);
        UseFilter(edge, width, height);
        BindTexture(offscreen.color);
        DrawFilterArea();
        return true;
    }

    // The filter's draws write colour alone, over whatever the frame's passes left enabled.
    void BeginFilterDraw(GLuint fbo, int width, int height) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_FALSE);
    }

    void UseFilter(ShaderProgram& program, int width, int height) {
        glUseProgram(program.id);
        glUniform1i(program.Uniform("uFrame"), 0);
        glUniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(width),
                    1.0f / static_cast<float>(height));
    }

    void DrawFilterArea() {
        glBindVertexArray(filterVao);
        glBindBuffer(GL_ARRAY_BUFFER, filterVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(filterArea.size() * sizeof(float)),
                     filterArea.data(), GL_STREAM_DRAW);
        if (filterArea.empty()) return;
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(filterArea.size() / 2));
        stats->drawCalls++;
        stats->triangles += static_cast<int>(filterArea.size() / 6);
    }

    void EdgeFilterPass(int width, int height, const std::vector<glm::vec4>& covered) {
        // A partial frame filters into the kept frame only where the 3D changed, then copies whole boxes
        // around the damage: the overlay then draws over all of each box, and needs no stencil mask.
        const bool fromKept = keepFiltered && windowPartial && copy.id && UpdateFiltered(width, height);
        if (!fromKept) filteredCurrent = false;
        filterArea.clear();
        if (windowPartial)
            for (const PixelRect& r : redrawn) FilterArea(width, height, covered, r);
        else
            FilterArea(width, height, covered, {0, 0, width, height});
        BeginFilterDraw(static_cast<GLuint>(target), width, height);
        UseFilter(fromKept ? copy : edge, width, height);
        BindTexture(fromKept ? filtered.color : offscreen.color);
        DrawFilterArea();
        glEnable(GL_DEPTH_TEST);
    }

    void OverlayPass(World& world, int width, int height, bool filtered) {
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        glFrontFace(GL_CCW);
        if (!overlay) return;
        glDisable(GL_DEPTH_TEST);
        // Unfiltered, only the damaged tiles were drawn again, under the stencil's mark.
        if (windowPartial && !filtered) DrawInMarked();
        const int before = stats->drawCalls;
        overlay->Draw(world, width, height, *stats, windowPartial ? &redrawn : nullptr);
        stats->overlayDrawCalls = stats->drawCalls - before;
        EndStencil();
        glEnable(GL_DEPTH_TEST);
        boundTexture = 0;  // the overlay binds its own
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::SetOverlay(std::unique_ptr<Overlay> overlay) {
    _impl->overlay = std::move(overlay);
    // The overlay's programs are the last to compile: the compiler's built-in functions (megabytes in a
    // software driver) would otherwise stay for the life of the context.
    glReleaseShaderCompiler();
}

void Renderer::SetPassEnabled(Pass pass, bool enabled) {
    const unsigned bit = 1u << static_cast<unsigned>(pass);
    _impl->skipped = enabled ? _impl->skipped & ~bit : _impl->skipped | bit;
}

void Renderer::SetPlainLit(bool enabled) {
    _impl->plainLitOn = enabled;
}

void Renderer::SetTargetKeepsPixels(bool keeps) {
    _impl->targetKeepsPixels = keeps;
    _impl->damage.DamageAll();
    _impl->haveKey = false;
}

void Renderer::SetKeepFilteredFrame(bool keep) {
    _impl->keepFiltered = keep;
    if (keep) {
        _impl->stillRead.Release();
        _impl->stillReadCurrent = false;
        return;
    }
    _impl->filtered.Release();
    _impl->filteredCurrent = false;
}

void Renderer::SetBeforeTargetDraw(std::function<void()> hook) {
    _impl->beforeTargetDraw = std::move(hook);
}

void Renderer::DamageAll() {
    _impl->damage.DamageAll();
    _impl->haveKey = false;
}

const TileDamage& Renderer::damage() const {
    return _impl->damage;
}

void Renderer::SetStillLayer(bool enabled) {
    _impl->still.SetEnabled(enabled);
}

void Renderer::SetAntialiasing(Antialiasing mode) {
    _impl->antialiasing = mode;
}

unsigned Renderer::Texture(const std::string& name) {
    const GLuint texture = _impl->Texture(name);
    _impl->boundTexture = 0;  // the caller binds it
    return texture;
}

bool Renderer::Init(const std::filesystem::path& shaderFolder, std::string& error) {
    TextureLibrary::EnablePaintAhead(true);
    if (!LoadShaderProgram(shaderFolder, "lit", _impl->lit, error)) return false;
    if (!LoadShaderProgram(shaderFolder, "sprite", _impl->sprite, error)) return false;
    _impl->litU.Find(_impl->lit);
    std::string plainError;
    if (LoadShaderProgram(shaderFolder, "lit", _impl->plainLit, plainError, "#define PLAIN 1"))
        _impl->plainLitU.Find(_impl->plainLit);
    else
        Debug::LogWarning("Every lit mesh takes the full program: " + plainError);
    std::string edgeError;
    if (!LoadShaderProgram(shaderFolder, "edge", _impl->edge, edgeError))
        Debug::LogWarning("Edge smoothing off: " + edgeError);
    // Built now, while the compiler is loaded: made later it would load the compiler's megabytes again.
    std::string copyError;
    if (_impl->edge.id &&
        !LoadShaderProgram(shaderFolder, "edge", _impl->copy, copyError, "#define COPY 1")) {
        Debug::LogWarning("Every damaged tile filtered: " + copyError);
        _impl->copy.id = 0;
    }
    std::string fillError;
    if (!LoadShaderProgram(shaderFolder, "fill", _impl->fill, fillError))
        Debug::LogWarning("Every frame drawn in full: " + fillError);
    std::string restoreError;
    if (_impl->fill.id &&
        LoadShaderProgram(shaderFolder, "fill", _impl->restore, restoreError, "#define RESTORE 1")) {
        glUseProgram(_impl->restore.id);
        glUniform1i(_impl->restore.Uniform("uImage"), 0);
        glUniform1i(_impl->restore.Uniform("uImageDepth"), 1);
        glUniform1f(_impl->restore.Uniform("uSteps"), 16777215.0f);
        glUniform1f(_impl->restore.Uniform("uPerStep"), static_cast<float>(1.0 / 16777215.0));
    } else if (_impl->fill.id) {
        Debug::LogWarning("Kept tiles copied: " + restoreError);
        _impl->restore.id = 0;
    }
    glGenVertexArrays(1, &_impl->filterVao);
    glGenBuffers(1, &_impl->filterVbo);
    glBindVertexArray(_impl->filterVao);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->filterVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glGenBuffers(1, &_impl->instanceVbo);
    glGenVertexArrays(1, &_impl->dynVao);
    glGenBuffers(1, &_impl->dynVbo);
    glBindVertexArray(_impl->dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->dynVbo);
    _impl->dynCapacity = 1 << 16;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_impl->dynCapacity), nullptr, GL_STREAM_DRAW);
    SetupLayout();
    glBindVertexArray(0);
    _impl->ready = true;
    return true;
}

void Renderer::Render(World& world, int width, int height) {
    Impl& g = *_impl;
    _stats = {};
    g.stats = &_stats;
    g.frame++;
    g.boundTexture = 0;
    width = std::max(width, 1);
    height = std::max(height, 1);
    g.damage.Begin(width, height);
    g.SetUpCamera(world, width, height);
    if (g.ready) g.Gather(world);
    const bool filtered = g.ready && g.Draws3D() && g.BeginOffscreen(width, height);
    auto beforeTargetDraw = [&] {
        if (g.beforeTargetDraw) g.beforeTargetDraw();
    };
    if (!filtered) beforeTargetDraw();
    glViewport(0, 0, width, height);
    auto on = [&](Pass pass) { return (g.skipped & (1u << static_cast<unsigned>(pass))) == 0; };
    if (g.ready) g.SetUpLight(world);
    // The kept image of what stands still lives beside the offscreen frame, whose depth it copies.
    g.stillPlan = StillLayer::Plan::DrawAll;
    const bool fromStill = filtered && on(Pass::Opaque) && g.PlanStill(width, height);
    if (g.ready) {
        if (on(Pass::Shadows)) g.BuildShadows();
        if (on(Pass::Lines)) g.BuildLines();
        if (on(Pass::Sprites)) g.BuildSprites();
        if (on(Pass::Particles)) g.BuildParticles();
        g.PlanPartial(filtered, width, height);
    }
    if (filtered) glBindFramebuffer(GL_FRAMEBUFFER, g.offscreen.fbo);
    if (fromStill) g.UpdateStill();
    if (!fromStill) {
        if (!filtered || !on(Pass::Opaque)) g.still.Drop();
        if (!g.partial) g.ClearView();
    }
    if (!g.ready) {
        g.damage.DamageAll();
        g.damage.End();
        return;
    }
    if (g.partial) {
        if (g.stencilWrapped) g.ClearStencil();
        g.RestoreDamaged(fromStill, width, height);
        g.DrawInMarked();
    }
    // A partial frame that changed no pixel of the 3D frame need not send any of it.
    if (!g.partial || g.sceneDamage.Any()) {
        if (on(Pass::Opaque)) g.OpaquePass();
        if (on(Pass::Shadows)) g.ShadowPass();
        if (on(Pass::Blended)) g.BlendedPass();
        if (on(Pass::Lines)) g.LinePass();
        if (on(Pass::Sprites)) g.SpritePass();
        if (on(Pass::Particles)) g.ParticlePass();
    }
    g.EndStencil();
    // The overlay lays out while the 3D frame is rasterised, and tells the filter what it will hide.
    const std::vector<glm::vec4>* covered = &g.noCover;
    if (on(Pass::Overlay) && g.overlay) {
        if (filtered) glFlush();
        covered = &g.overlay->Prepare(world, width, height);
        if (g.targetKeepsPixels) g.overlay->AddDamage(g.damage, width, height);
    }
    if (!g.partial) g.damage.DamageAll();
    g.damage.End();
    if (g.partial) g.damage.Include(g.sceneDamage);
    g.windowPartial = g.partial && g.targetStencil && !g.damage.All();
    g.redrawn.clear();
    if (g.windowPartial) g.redrawn = DisjointBoxes(g.damage.Rects(), kRedrawBoxCostPixels);
    if (filtered) beforeTargetDraw();
    if (filtered && (!g.windowPartial || g.damage.Any())) g.EdgeFilterPass(width, height, *covered);
    if (filtered) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(g.target));
    if (on(Pass::Overlay) && (!g.windowPartial || g.damage.Any()))
        g.OverlayPass(world, width, height, filtered);
    if (g.frame % 60 == 0) g.Evict();
}

}  // namespace engine::gl
