// The attribution facade and its silent default backend.
#include "platform/attribution.h"

namespace engine {
namespace {
class SilentAttribution : public AttributionBackend {
public:
    void Connect(const std::string&, AppStoreType) override {}
};
std::unique_ptr<AttributionBackend>& Slot() {
    static std::unique_ptr<AttributionBackend> backend;
    return backend;
}
}  // namespace

const char* AppStoreName(AppStoreType store) {
    switch (store) {
        case AppStoreType::GooglePlay:
            return "GooglePlay";
    }
    return "unknown";
}

void AttributionInstance::Connect() {
    Attribution::Backend().Connect(_sdkKey, _store);
}

AttributionBackend& Attribution::Backend() {
    if (!Slot()) Slot() = std::make_unique<SilentAttribution>();
    return *Slot();
}

void Attribution::SetBackend(std::unique_ptr<AttributionBackend> backend) {
    Slot() = std::move(backend);
}

std::string MaskSecret(const std::string& secret) {
    constexpr std::size_t kShown = 4;
    // A short secret would be given away by its visible part, so it is starred whole.
    if (secret.size() <= 2 * kShown) return std::string(secret.size(), '*');
    return secret.substr(0, kShown) + std::string(secret.size() - kShown, '*');
}

}  // namespace engine
