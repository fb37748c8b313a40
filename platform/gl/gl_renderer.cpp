// The scene renderer: lit flat meshes, blob shadows, then alpha-blended strips, sprites and particles.
#include "platform/gl/gl_renderer.h"

#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/gl/textures.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/world.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine::gl {
namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        const GLint loc = glGetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

GLuint Compile(GLenum type, const std::string& source, const std::string& label, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = label + ": " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool LoadProgram(const std::filesystem::path& folder, const std::string& name, Program& program,
                 std::string& error) {
    std::string vs, fs;
    const auto vp = folder / (name + ".vert"), fp = folder / (name + ".frag");
    if (!ReadFile(vp, vs) || !ReadFile(fp, fs)) {
        error = "cannot read shader " + vp.string() + " or " + fp.string();
        return false;
    }
    GLuint v = Compile(GL_VERTEX_SHADER, vs, vp.string(), error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, fp.string(), error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        error = name + " link: " + log;
        return false;
    }
    return true;
}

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
    float depth;  // distance from the camera, for sorting blended draws
};

}  // namespace

struct Renderer::Impl {
    Program lit, sprite;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::string, GLuint> textures;
    GLuint dynVao = 0, dynVbo = 0;
    size_t dynCapacity = 0;
    long long frame = 0;
    std::unique_ptr<Overlay> overlay;
    bool ready = false;

    glm::mat4 viewProj{1};
    glm::vec3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};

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
        PixelImage img = MakeProceduralTexture(key);
        if (img.rgba.empty()) {
            Debug::LogWarning("No texture named '" + key + "'; drawing it white");
            const GLuint white = Texture("white");
            textures[key] = white;
            return white;
        }
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const bool tiles =
            key == "stripes" || key == "door" || key == "lights" || key == "checker" || key == "white";
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, tiles ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, tiles ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        textures[key] = tex;
        return tex;
    }

    // Streams CPU-built triangles through one dynamic buffer.
    void DrawDynamic(const std::vector<float>& data, GLuint texture, RenderStats& stats) {
        if (data.empty()) return;
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        const size_t bytes = data.size() * sizeof(float);
        if (bytes > dynCapacity) {
            dynCapacity = std::max(bytes, dynCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        const auto vertices = static_cast<GLsizei>(data.size() / kFloatsPerVertex);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        stats.drawCalls++;
        stats.triangles += vertices / 3;
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::SetOverlay(std::unique_ptr<Overlay> overlay) {
    _impl->overlay = std::move(overlay);
}

unsigned Renderer::Texture(const std::string& name) {
    return _impl->Texture(name);
}

bool Renderer::Init(const std::filesystem::path& shaderFolder, std::string& error) {
    if (!LoadProgram(shaderFolder, "lit", _impl->lit, error)) return false;
    if (!LoadProgram(shaderFolder, "sprite", _impl->sprite, error)) return false;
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
    g.frame++;
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);

    Camera* camera = Camera::main();
    if (!camera) camera = world.FindFirstObjectOfType<Camera>();
    const Color background = camera ? camera->backgroundColor : Color(0.55f, 0.75f, 0.6f, 1);
    glClearColor(background.x, background.y, background.z, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!g.ready) return;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    glm::mat4 view, proj;
    if (camera) {
        view = camera->viewMatrix();
        proj = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClipPlane,
                                camera->farClipPlane);
        g.cameraPos = camera->transform().position();
        g.cameraRight = camera->transform().right();
        g.cameraUp = camera->transform().up();
        g.cameraForward = camera->transform().forward();
    } else {
        g.cameraPos = glm::vec3(0, 20, -20);
        view = glm::lookAt(g.cameraPos, glm::vec3(0), glm::vec3(0, 1, 0));
        proj = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 500.0f);
        const glm::mat4 inv = glm::inverse(view);
        g.cameraRight = glm::vec3(inv[0]);
        g.cameraUp = glm::vec3(inv[1]);
        g.cameraForward = -glm::vec3(inv[2]);
    }
    g.viewProj = proj * view;
    // The camera looks along +z with +x to its right, a mirror of GL's view space: front faces flip too.
    const GLenum frontFace = glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW;
    glFrontFace(frontFace);

    Light* light = nullptr;
    for (Light* l : world.FindObjectsOfType<Light>())
        if (l->enabled()) {
            light = l;
            break;
        }
    const glm::vec3 toLight =
        light ? -glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.4f, 1, 0.3f));
    const glm::vec3 lightColor =
        light ? glm::vec3(light->color) * light->intensity : glm::vec3(1.0f, 0.96f, 0.88f);
    const glm::vec3 ambient = light ? glm::vec3(light->ambientColor) : glm::vec3(0.55f, 0.62f, 0.75f);
    const float shadowStrength = light ? light->shadowStrength : 0.35f;

    // Gather what to draw.
    std::vector<MeshDraw> opaque, blended;
    std::vector<engine::Renderer*> shadowCasters;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    for (engine::Renderer* r : world.FindObjectsOfType<engine::Renderer>()) {
        if (!r->enabled()) continue;
        const Mesh* mesh = nullptr;
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            mesh = skinned->BakedMesh();
        } else if (dynamic_cast<MeshRenderer*>(r)) {
            if (auto* filter = r->GetComponent<MeshFilter>()) mesh = filter->sharedMesh.get();
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            lines.push_back(line);
            continue;
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            sprites.push_back(sprite);
            continue;
        }
        if (!mesh || mesh->vertices.empty()) continue;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const float depth = glm::length(glm::vec3(model[3]) - g.cameraPos);
        const bool transparent =
            (r->sharedMaterial && r->sharedMaterial->transparent()) || r->tint.w < 0.999f;
        (transparent ? blended : opaque).push_back({r, mesh, model, depth});
        if (r->castShadow) shadowCasters.push_back(r);
    }
    std::sort(blended.begin(), blended.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    // Lit meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(g.lit.id);
    glUniformMatrix4fv(g.lit.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(g.viewProj));
    glUniform3fv(g.lit.U("uLightDir"), 1, glm::value_ptr(toLight));
    glUniform3fv(g.lit.U("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(g.lit.U("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform1i(g.lit.U("uTexture"), 0);
    static const SceneMaterial defaultMaterial;
    auto drawMesh = [&](const MeshDraw& d) {
        const SceneMaterial& m = d.renderer->sharedMaterial ? *d.renderer->sharedMaterial : defaultMaterial;
        GpuMesh& gm = g.Upload(*d.mesh);
        if (gm.indexCount == 0) return;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        const Color color = m.color * d.renderer->tint;
        glUniformMatrix4fv(g.lit.U("uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(g.lit.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(g.lit.U("uColor"), 1, glm::value_ptr(color));
        glUniform3fv(g.lit.U("uEmission"), 1, glm::value_ptr(glm::vec3(m.emissionColor)));
        glUniform2fv(g.lit.U("uTexOffset"), 1, glm::value_ptr(m.mainTextureOffset));
        glUniform2fv(g.lit.U("uTexScale"), 1, glm::value_ptr(m.mainTextureScale));
        glUniform1i(g.lit.U("uUnlit"), m.unlit ? 1 : 0);
        const float vignette = m.GetFloat("_Vignette", 0);
        const glm::vec4 vig(m.GetFloat("_VignetteX", 0), m.GetFloat("_VignetteZ", 0),
                            m.GetFloat("_VignetteRadius", 30), vignette);
        glUniform4fv(g.lit.U("uVignette"), 1, glm::value_ptr(vig));
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.Texture(m.mainTexture));
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
        _stats.drawCalls++;
        _stats.triangles += gm.indexCount / 3;
        _stats.meshes++;
    };
    for (const MeshDraw& d : opaque) drawMesh(d);

    // Soft blob shadows on the ground under each caster, blended over the opaque pass.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(g.sprite.id);
    glUniformMatrix4fv(g.sprite.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(g.viewProj));
    glUniform1i(g.sprite.U("uTexture"), 0);
    {
        std::vector<float> data;
        for (engine::Renderer* r : shadowCasters) {
            const Mesh* mesh = nullptr;
            if (auto* filter = r->GetComponent<MeshFilter>()) mesh = filter->sharedMesh.get();
            if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) mesh = skinned->sharedMesh.get();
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
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        g.DrawDynamic(data, g.Texture("blob"), _stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Blended meshes, far to near.
    glDepthMask(GL_FALSE);
    if (!blended.empty()) {
        glUseProgram(g.lit.id);
        for (const MeshDraw& d : blended) drawMesh(d);
        glDisable(GL_CULL_FACE);
        glUseProgram(g.sprite.id);
    }

    // Lines as camera-facing strips.
    for (LineRenderer* line : lines) {
        const std::vector<glm::vec3> pts = line->WorldPoints();
        if (pts.size() < 2) continue;
        const Color tint = line->tint * (line->sharedMaterial ? line->sharedMaterial->color : Color(1));
        std::vector<float> data;
        const size_t segments = line->loop ? pts.size() : pts.size() - 1;
        const float total = static_cast<float>(segments);
        for (size_t i = 0; i < segments; ++i) {
            const glm::vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
            const glm::vec3 dir = b - a;
            if (glm::length(dir) < 1e-6f) continue;
            glm::vec3 side = glm::cross(glm::normalize(dir), glm::normalize(g.cameraPos - (a + b) * 0.5f));
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            const float t0 = i / total, t1 = (i + 1) / total;
            const float w0 = glm::mix(line->startWidth, line->endWidth, t0) * line->widthMultiplier * 0.5f;
            const float w1 = glm::mix(line->startWidth, line->endWidth, t1) * line->widthMultiplier * 0.5f;
            const Color c0 = glm::mix(line->startColor, line->endColor, t0) * tint;
            const Color c1 = glm::mix(line->startColor, line->endColor, t1) * tint;
            PushQuad(data, a - side * w0, a + side * w0, b + side * w1, b - side * w1, c0, c0, c1, c1);
        }
        g.DrawDynamic(data, g.Texture(line->sharedMaterial ? line->sharedMaterial->mainTexture : ""), _stats);
    }

    // Sprites, far to near.
    std::sort(sprites.begin(), sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return glm::length(a->transform().position() - g.cameraPos) >
               glm::length(b->transform().position() - g.cameraPos);
    });
    for (SpriteRenderer* s : sprites) {
        const glm::vec3 p = s->transform().position();
        const glm::vec3 scale = s->transform().lossyScale();
        glm::vec3 right = s->billboard ? g.cameraRight : s->transform().right();
        glm::vec3 up = s->billboard ? g.cameraUp : s->transform().up();
        right *= s->size.x * 0.5f * std::abs(scale.x) * (s->flipX ? -1.0f : 1.0f);
        up *= s->size.y * 0.5f * std::abs(scale.y);
        const Color c = s->color * s->tint;
        std::vector<float> data;
        PushQuad(data, p - right - up, p + right - up, p + right + up, p - right + up, c, c, c, c);
        g.DrawDynamic(data, g.Texture(s->sprite), _stats);
    }

    // Particles: one batch per system.
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled() || ps->particleCount() == 0) continue;
        std::vector<float> data;
        data.reserve(ps->particles().size() * 6 * kFloatsPerVertex);
        for (const Particle& p : ps->particles()) {
            const float half = ps->CurrentSize(p) * 0.5f;
            if (half <= 0) continue;
            const Color c = ps->CurrentColor(p);
            const float a = glm::radians(p.rotation);
            const glm::vec3 r = (g.cameraRight * std::cos(a) + g.cameraUp * std::sin(a)) * half;
            const glm::vec3 u = (-g.cameraRight * std::sin(a) + g.cameraUp * std::cos(a)) * half;
            const glm::vec3 centre = ps->ParticleWorldPosition(p);
            PushQuad(data, centre - r - u, centre + r - u, centre + r + u, centre - r + u, c, c, c, c);
            _stats.particles++;
        }
        g.DrawDynamic(data, g.Texture(ps->sprite), _stats);
    }

    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    if (g.overlay) {
        glDisable(GL_DEPTH_TEST);
        g.overlay->Draw(world, width, height);
        glEnable(GL_DEPTH_TEST);
    }
    if (g.frame % 60 == 0) g.Evict();
}

}  // namespace engine::gl
