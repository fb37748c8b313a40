// Test helpers for what runs outside the process.
#include "support/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds
    // the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for " + prefix);
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error_code a failed removal is reported there instead of thrown, and an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ShellQuote(const std::string& arg) {
    std::string quoted = "'";
    // Inside single quotes only the quote itself is special, so each one closes the string, adds
    // an escaped quote and opens it again.
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string all = path;
    // After a trailing colon `start` equals the size, which substr accepts; the empty entry it
    // gives is skipped like any other.
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::error_code ec;
        if (!dir.empty() && fs::exists(fs::path(dir) / program, ec)) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const fs::path& scratch) {
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    // An assignment in front of a command holds for that command alone, so the test process keeps
    // its own XDG_DATA_HOME.
    std::string command = "XDG_DATA_HOME=" + ShellQuote(scratch.string()) + " " + ShellQuote(program);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Asks once more, for a condition that came true during the last sleep; with zero seconds this
    // is the only check.
    return done();
}

std::string ShellOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = fork();
    // The parent leaves here with the child's pid, or with -1 when fork failed, which Stop
    // ignores.
    if (pid != 0) return pid;
    // The child leads a new group whose id is its own pid, which lets Stop reach it and its
    // descendants through the negative pid.
    setpgid(0, 0);
    // Duplicating the descriptor makes both streams share one file offset, so neither overwrites
    // the other's output.
    if (FILE* f = std::freopen(log.c_str(), "w", stdout)) dup2(fileno(f), 2);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the shell's code for a command not found. _exit skips
    // the exit handlers and buffered output inherited from the parent.
    _exit(127);
}

int WaitExit(pid_t pid, double seconds) {
    int status = 0, code = -1;
    WaitFor(
        [&] {
            // WNOHANG returns 0 while the child still runs. Once the pid comes back the child is
            // reaped, so a second WaitExit on it would report -1.
            if (waitpid(pid, &status, WNOHANG) != pid) return false;
            // A child ended by SIGTERM, signal 15, gives 143.
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        seconds);
    return code;
}

void Stop(pid_t& pid) {
    // A pid of 0 would make kill signal the test's own group. Stop leaves -1 behind, so calling it
    // twice does nothing the second time.
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    if (WaitExit(pid, 5) < 0) {
        kill(-pid, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait collects the child and leaves no zombie.
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

bool OpenHeldDisplay(const fs::path& folder, const std::string& screen, pid_t& server) {
    const fs::path where = folder / "display";
    // xvfb-run sets DISPLAY and XAUTHORITY for the command it runs, so the inner shell writes both
    // to a file where this process can read them. The sleep then keeps the display open for up to
    // 300 s.
    server = Spawn({"xvfb-run", "-a", "-s", "-screen 0 " + screen, "sh", "-c",
                    "echo \"$DISPLAY $XAUTHORITY\" > '" + where.string() + "'; exec sleep 300"},
                   folder / "xvfb.log");
    std::string name, auth;
    // On a timeout `server` still holds the spawned pid, so stopping it is the caller's job on
    // failure as well as on success.
    if (!WaitFor(
            [&] {
                std::ifstream in(where);
                // Both words must be read; a file that is missing or still empty fails here and is
                // tried again at the next poll.
                return static_cast<bool>(in >> name >> auth);
            },
            20))
        return false;
    setenv("DISPLAY", name.c_str(), 1);
    setenv("XAUTHORITY", auth.c_str(), 1);
    return true;
}

fs::path ChildReport(const std::string& name, const std::string& extension) {
    return fs::temp_directory_path() / ("loopline_" + name + "_" + std::to_string(::getpid()) + extension);
}

ChildRun RunSelfUnderXvfb(const std::string& variable, const fs::path& report, const std::string& filter) {
    // The link names the running binary itself, whatever the working directory or argv[0].
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + variable + "='" + report.string() +
                                "' xvfb-run -a -s '-screen 0 1280x1400x24' '" + self +
                                "' --gtest_filter=" + filter + " > /dev/null 2>&1";
    return {std::system(command.c_str()), command};
}

}  // namespace testing_support
