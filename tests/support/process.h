// Test helpers for what runs outside the process: a temporary folder, file reading, running the game binary.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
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

// Polls `done` every 100 ms until it holds or `seconds` pass; its last answer.
bool WaitFor(const std::function<bool()>& done, double seconds);
// What a shell command prints on stdout, without trailing newlines and spaces.
std::string ShellOutput(const std::string& command);

// Runs argv in a process group of its own, stdout and stderr into `log`, without the leak check (the GL
// driver keeps allocations past exit).
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& log);
// Exit code of `pid` (128 + signal when killed), or -1 when it has not ended within `seconds`.
int WaitExit(pid_t pid, double seconds);
// Ends `pid`'s group: SIGTERM, then SIGKILL after 5 s. Sets `pid` to -1.
void Stop(pid_t& pid);

// A report file for a child test run to write, named after `name` and this process.
std::filesystem::path ChildReport(const std::string& name, const std::string& extension = ".txt");
struct ChildRun {
    int status;           // as std::system returns it: 0 when every test the child ran passed
    std::string command;  // what ran, for a failure's message
};
// Runs this test binary again under a virtual display of its own, with only the tests `filter` matches and
// `variable` naming `report` for them to write to. The child skips the leak check: the GL driver keeps
// allocations past exit.
ChildRun RunSelfUnderXvfb(const std::string& variable, const std::filesystem::path& report,
                          const std::string& filter);

// A virtual display of `screen` ("WxHxD") held open by a sleeper in `server`, for this process to talk to:
// DISPLAY and XAUTHORITY point at it. False when it did not start within 20 s.
bool OpenHeldDisplay(const std::filesystem::path& folder, const std::string& screen, pid_t& server);

}  // namespace testing_support
