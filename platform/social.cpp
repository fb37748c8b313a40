// The social SDK facade and its default backend, which has no SDK to start.
#include "platform/social.h"

namespace engine {
namespace {
class AbsentSocial : public SocialBackend {
public:
    bool IsInitialized() override { return false; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
        if (onInitComplete) onInitComplete();
    }
    void ActivateApp() override {}
};
std::unique_ptr<SocialBackend>& Slot() {
    static std::unique_ptr<SocialBackend> backend;
    return backend;
}
}  // namespace

SocialBackend& Social::Backend() {
    if (!Slot()) Slot() = std::make_unique<AbsentSocial>();
    return *Slot();
}

void Social::SetBackend(std::unique_ptr<SocialBackend> backend) {
    Slot() = std::move(backend);
}

}  // namespace engine
