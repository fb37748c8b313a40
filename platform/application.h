// The app itself: its package identifier and opening addresses outside the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    // Only ever given an address that IsOpenableUrl accepts. False when it could not be handed on.
    virtual bool Open(const std::string& url) = 0;
};

// Remembers every address: what tests install.
class RecordingUrlOpener : public UrlOpenerBackend {
public:
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// http, https and market addresses, without spaces or control characters; nothing else leaves the game.
bool IsOpenableUrl(const std::string& url);

class Application {
public:
    // Refuses (with a warning, returning false) any address IsOpenableUrl does not accept.
    static bool OpenURL(const std::string& url);
    static const std::string& identifier();
    static void SetIdentifier(std::string packageId);

    static UrlOpenerBackend& UrlBackend();  // opens nothing until one is installed
    static void SetUrlBackend(std::unique_ptr<UrlOpenerBackend> backend);  // nullptr restores that one
};

}  // namespace engine
