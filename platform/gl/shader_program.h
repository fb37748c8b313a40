// A linked GL program loaded from `<name>.vert` and `<name>.frag`, with its uniform locations cached.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct ShaderProgram {
    unsigned id = 0;
    // Uniforms named like material properties (a leading underscore): the renderer feeds them from the
    // material being drawn, 0 when the material does not set them.
    std::vector<std::pair<std::string, int>> materialFloats;

    int Uniform(const char* name);

private:
    std::unordered_map<std::string, int> _uniforms;
};

// Needs a current GL context. False with `error` naming the file on a missing file, a compile or link error.
// `defines` (lines of "#define ...") go in right after the version line of both stages, to build another
// variant of the same source.
bool LoadShaderProgram(const std::filesystem::path& folder, const std::string& name, ShaderProgram& program,
                       std::string& error, const std::string& defines = {});

}  // namespace engine::gl
