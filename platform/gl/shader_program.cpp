// Shader loading: read, compile, link, report the first error with its file.
#include "platform/gl/shader_program.h"

#include <GLES3/gl3.h>

#include <fstream>
#include <sstream>

namespace engine::gl {
namespace {

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Returns the shader, which the caller must delete, or 0 with `error` set to the label and the
// driver's log, cut to fit the buffer. A failed shader is deleted here.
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

}  // namespace

// Asks the driver once per name. The -1 for a name the program does not use is remembered too, and
// glUniform calls ignore that location.
int ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, name);
    _uniforms.emplace(name, loc);
    return loc;
}

bool LoadShaderProgram(const std::filesystem::path& folder, const std::string& name, ShaderProgram& program,
                       std::string& error, const std::string& defines) {
    // Failures before linking leave `program` untouched; a failed link leaves its id at 0.
    std::string vs, fs;
    const auto vp = folder / (name + ".vert"), fp = folder / (name + ".frag");
    if (!ReadFile(vp, vs) || !ReadFile(fp, fs)) {
        error = "cannot read shader " + vp.string() + " or " + fp.string();
        return false;
    }
    if (!defines.empty())
        for (std::string* source : {&vs, &fs}) {
            // For a source starting "#version 300 es" the newline is at index 15, so the defines
            // go in at 16, ahead of all code that tests them. Both stages get the same text.
            const size_t line = source->find('\n');  // "#version" must stay first
            source->insert(line == std::string::npos ? source->size() : line + 1, defines + "\n");
        }
    GLuint v = Compile(GL_VERTEX_SHADER, vs, vp.string(), error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, fp.string(), error);
    if (!f) {
        // The vertex shader is not attached to a program yet, so nothing else would free it.
        glDeleteShader(v);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    // Detached, the deleted shaders are freed now: an attached one keeps its compiled form (megabytes
    // in a software driver) for as long as the program lives.
    glDetachShader(program.id, v);
    glDetachShader(program.id, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        error = name + " link: " + log;
        glDeleteProgram(program.id);
        program.id = 0;
        return false;
    }
    // Collects the material parameters from the linked program: float uniforms whose name starts
    // with an underscore. Vectors, samplers and other types are passed over, and so is a uniform
    // the linker dropped as unused, since only active ones are listed.
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type,
                           uniformName);
        if (uniformName[0] == '_' && type == GL_FLOAT)
            program.materialFloats.emplace_back(uniformName, glGetUniformLocation(program.id, uniformName));
    }
    return true;
}

}  // namespace engine::gl
