// Writing an output file (a report, an export) so that it never clobbers what it should not.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `content` to `target` through a temporary file in the same folder and a rename, so a reader sees
// the old file or the new one, never half of one. A symbolic link is followed and its target written; a
// folder, a device, a pipe or a socket is refused, and a missing folder is not created. Throws OutputError
// with a sentence naming the file and the reason.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

}  // namespace engine
