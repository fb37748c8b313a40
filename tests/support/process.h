// Test helpers for what runs outside the process: a temporary folder, file reading, running the game binary.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temp folder, removed with everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "loopline");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

std::string ReadFile(const std::filesystem::path& path);  // empty when the file is missing
std::string ShellQuote(const std::string& arg);
bool OnPath(const std::string& program);  // an executable of that name in a folder of PATH

struct ProcessResult {
    int code;  // exit code, -1 when the program did not exit normally
    std::string out, err;
};

// Runs `program` with `args` through the shell, with XDG_DATA_HOME inside `scratch` so a run that falls
// back to the user data folder stays in the test's folder; stdout and stderr are read back.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch);

}  // namespace testing_support
