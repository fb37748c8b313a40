// The engine's debug log.
#include "platform/debug_log.h"

#include "platform/object.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Routes each log line to an optional in-memory capture and to one output, either a sink or
// stderr. Log, LogWarning and LogError all go through Write, which works on a single shared
// LogState under its mutex. Capturing is independent of the output, so lines are recorded even
// with echo off.
struct LogState {
    std::mutex mutex;
    Debug::Sink sink;
    bool echo = true;
    bool capturing = false;
    std::vector<LogLine> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Debug::Log(const std::string& message, const Object* related) {
    Write(LogLevel::Log, message, related);
}
void Debug::LogWarning(const std::string& message, const Object* related) {
    Write(LogLevel::Warning, message, related);
}
void Debug::LogError(const std::string& message, const Object* related) {
    Write(LogLevel::Error, message, related);
}

void Debug::Write(LogLevel level, const std::string& message, const Object* related) {
    // The related object's name is taken before the lock, so a ToString that itself logs does not
    // wait on a mutex this thread already holds.
    LogLine line{level, message, related ? related->ToString() : std::string()};
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.capturing) s.captured.push_back(line);
    if (s.sink) {
        // Runs with the mutex held: a sink must not log or call SetSink. While one is installed,
        // the echo flag has no effect.
        s.sink(line);
    } else if (s.echo) {
        if (line.relatedObject.empty())
            std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
        else
            std::fprintf(stderr, "%s%s  [%s]\n", Prefix(level), message.c_str(), line.relatedObject.c_str());
    }
}

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Debug::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Debug::StartCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    // Each capture starts empty, whatever an earlier one left behind.
    State().captured.clear();
}

std::vector<LogLine> Debug::StopCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
    // The lines are moved out while the lock is still held, so a concurrent Write cannot touch the
    // vector during the move.
    return std::move(State().captured);
}

const std::vector<LogLine>& Debug::Captured() {
    return State().captured;
}

}  // namespace engine
