// Helper: the logging front end over the engine log, plus a delayed-call routine and a debugger break.
#pragma once

#include "platform/debug_log.h"
#include "platform/object.h"
#include "platform/routine.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Orvix::Utilities {

namespace helper_detail {

// Shortest round-trip digits, switching to "1E+15" style past the type's usual significant digits.
std::string NumberText(float value);
std::string NumberText(double value);
std::string ObjectText(const engine::Object* object);
bool DebuggerAttached();

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t N, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<N, T, Q>> : std::true_type {};

template <class T>
using Bare = std::remove_cvref_t<std::decay_t<T>>;

// An engine object passed last, by pointer or by reference, is the log line's context.
template <class T>
concept ContextArg = std::is_base_of_v<engine::Object, std::remove_cvref_t<T>> ||
    (std::is_pointer_v<std::remove_cvref_t<T>>&&
         std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<T>>>>);

inline const engine::Object* AsContext(const engine::Object* o) {
    return o;
}
inline const engine::Object* AsContext(const engine::Object& o) {
    return &o;
}

template <class T>
std::string Text(const T& value) {
    using V = Bare<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<std::remove_cvref_t<T>, const char*> ||
                         std::is_same_v<std::remove_cvref_t<T>, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_same_v<V, float>) {
        return NumberText(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return NumberText(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (IsOptional<V>::value) {
        return value ? Text(*value) : std::string();
    } else if constexpr (IsRef<V>::value) {
        return ObjectText(value.get());
    } else if constexpr (std::is_pointer_v<V> &&
                         std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        return ObjectText(value);
    } else if constexpr (std::is_base_of_v<engine::Object, V>) {
        return ObjectText(&value);
    } else if constexpr (IsGlmVec<V>::value) {
        // Vectors print as the engine's editor shows them: two decimals, in parentheses.
        std::string out = "(";
        for (glm::length_t i = 0; i < V::length(); ++i) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value[i]));
            if (i) out += ", ";
            out += buffer;
        }
        return out + ")";
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString();
    } else if constexpr (requires(std::ostream & os) { os << value; }) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        static_assert(sizeof(V) == 0, "Helper cannot turn this type into text");
    }
}

template <class Tuple, std::size_t... I>
std::string JoinTexts(std::string_view separator, const Tuple& values, std::index_sequence<I...>) {
    std::string out;
    ((out += (I == 0 ? std::string() : std::string(separator)) + Text(std::get<I>(values))), ...);
    return out;
}

template <class... T>
struct Last {
    using type = typename decltype((std::type_identity<T>{}, ...))::type;
};

}  // namespace helper_detail

class Helper {
public:
    // Every form: () writes "-"; (context) writes "-" about it; values are joined by " " for Log and by ", "
    // for the warning and error levels. A trailing context is appended as text by Log and passed to the
    // engine log as the related object by LogWarning and LogError.
    template <class... Args>
    static void Log(const Args&... args) {
        Emit(engine::LogLevel::Log, args...);
    }
    template <class... Args>
    static void LogWarning(const Args&... args) {
        Emit(engine::LogLevel::Warning, args...);
    }
    template <class... Args>
    static void LogError(const Args&... args) {
        Emit(engine::LogLevel::Error, args...);
    }

    // Waits `delay` seconds of game time, calls `action`, then waits one more frame.
    static engine::Routine InvokeAction(std::function<void()> action, float delay = 0);

    // Breaks into an attached debugger in debug builds; does nothing otherwise.
    static void Pause();

private:
    template <class... Args>
    static void Emit(engine::LogLevel level, const Args&... args) {
        constexpr std::size_t count = sizeof...(Args);
        const std::string_view separator = level == engine::LogLevel::Log ? " " : ", ";
        if constexpr (count == 0) {
            engine::Debug::Write(level, "-");
        } else {
            const auto values = std::forward_as_tuple(args...);
            if constexpr (helper_detail::ContextArg<typename helper_detail::Last<Args...>::type>) {
                const engine::Object* context = helper_detail::AsContext(std::get<count - 1>(values));
                if constexpr (count == 1) {
                    engine::Debug::Write(level, "-", context);
                } else {
                    std::string text =
                        helper_detail::JoinTexts(separator, values, std::make_index_sequence<count - 1>{});
                    if (level == engine::LogLevel::Log)
                        engine::Debug::Write(level, text + " " + helper_detail::ObjectText(context));
                    else
                        engine::Debug::Write(level, text, context);
                }
            } else {
                engine::Debug::Write(
                    level, helper_detail::JoinTexts(separator, values, std::make_index_sequence<count>{}));
            }
        }
    }
};

}  // namespace Orvix::Utilities
