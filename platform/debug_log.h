// The engine's debug log: plain, warning and error lines, each optionally naming a related object.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string message;
    std::string relatedObject;  // the related object's name, empty when none
};

class Debug {
public:
    static void Log(const std::string& message, const Object* related = nullptr);
    static void LogWarning(const std::string& message, const Object* related = nullptr);
    static void LogError(const std::string& message, const Object* related = nullptr);
    static void Write(LogLevel level, const std::string& message, const Object* related = nullptr);

    // Where lines go besides the capture: stderr by default; a sink replaces it (nullptr restores it).
    using Sink = std::function<void(const LogLine&)>;
    static void SetSink(Sink sink);
    static void SetEchoToStderr(bool echo);

    // Tests read back what was logged.
    static void StartCapture();
    static std::vector<LogLine> StopCapture();
    static const std::vector<LogLine>& Captured();
};

}  // namespace engine
