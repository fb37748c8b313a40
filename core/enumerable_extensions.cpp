// EnumerableExtensions: the text helpers.
#include "core/enumerable_extensions.h"

#include "platform/float_text.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace Orvix::Utilities::EnumerableExtensions {

// Splits texts and reads numbers from them without throwing on bad input. The two Parse functions
// share ParseWhole, which accepts a text only if the whole of it, apart from spaces and tabs
// around it, is a number; otherwise the caller's default comes back.
std::vector<std::string> SplitString(const std::string& save, const std::string& separator) {
    // An empty separator would be found at the same position again and again, and the loop would
    // not end.
    if (separator.empty()) return {save};
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at; (at = save.find(separator, from)) != std::string::npos; from = at + separator.size())
        pieces.push_back(save.substr(from, at - from));
    pieces.push_back(save.substr(from));
    return pieces;
}

namespace {
template <class T>
bool ParseWhole(const std::string& txt, T& value) {
    std::size_t begin = txt.find_first_not_of(" \t");
    std::size_t end = txt.find_last_not_of(" \t");
    if (begin == std::string::npos) return false;
    const char* first = txt.data() + begin;
    const char* last = txt.data() + end + 1;
    // from_chars doesn't accept a leading plus sign.
    if (*first == '+') ++first;
    if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> parsed = engine::ParseDouble(std::string_view(first, last - first));
        if (!parsed) return false;
        value = static_cast<T>(*parsed);
        return true;
    } else {
        auto [stop, ec] = std::from_chars(first, last, value);
        // Text left over, as in "12abc", or a value too large for the type counts as a failure.
        return ec == std::errc() && stop == last;
    }
}
}  // namespace

float Parse_Float(const std::string& txt, float _default) {
    float value = 0;
    // Infinity and NaN give the default too.
    return ParseWhole(txt, value) && std::isfinite(value) ? value : _default;
}

int Parse_Int(const std::string& txt, int _default) {
    int value = 0;
    return ParseWhole(txt, value) ? value : _default;
}

}  // namespace Orvix::Utilities::EnumerableExtensions
