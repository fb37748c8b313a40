// The application facade: the address check every backend relies on.
#include "platform/application.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
// Holds the process-wide package identifier and URL opener, and screens an address before the
// opener sees it. OpenURL first asks IsOpenableUrl, then passes the string on unchanged to
// whatever backend fills the slot. UrlBackend fills an empty slot on demand with an opener that
// answers false, so OpenURL can still fail after the check.
class NoUrlOpener : public UrlOpenerBackend {
public:
    bool Open(const std::string&) override { return false; }
};
std::unique_ptr<UrlOpenerBackend>& Slot() {
    static std::unique_ptr<UrlOpenerBackend> backend;
    return backend;
}
std::string& Identifier() {
    static std::string id;
    return id;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    if (url.compare(colon, 3, "://") != 0 || url.size() == colon + 3) return false;
    // Compared as unsigned bytes, because UTF-8 bytes above 0x7f would be negative as signed chars
    // and be refused as control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("OpenURL: refused an address that is not http, https or market");
        return false;
    }
    return UrlBackend().Open(url);
}

const std::string& Application::identifier() {
    return Identifier();
}

void Application::SetIdentifier(std::string packageId) {
    Identifier() = std::move(packageId);
}

UrlOpenerBackend& Application::UrlBackend() {
    if (!Slot()) Slot() = std::make_unique<NoUrlOpener>();
    return *Slot();
}

void Application::SetUrlBackend(std::unique_ptr<UrlOpenerBackend> backend) {
    Slot() = std::move(backend);
}

}  // namespace engine
