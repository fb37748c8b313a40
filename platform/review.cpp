// The review service facade.
#include "platform/review.h"

namespace engine {
namespace {
// Hands each review step to one process-wide backend and returns a shared operation for the caller
// to poll until that backend finishes it.
std::unique_ptr<ReviewBackend>& Slot() {
    static std::unique_ptr<ReviewBackend> backend;
    return backend;
}
}  // namespace

std::shared_ptr<ReviewRequest> ReviewManager::RequestReviewFlow() {
    auto request = std::make_shared<ReviewRequest>();
    // Under the fallback backend the request is already done, with an error, when it is returned.
    Backend().RequestReviewFlow(request);
    return request;
}

std::shared_ptr<ReviewLaunch> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto launch = std::make_shared<ReviewLaunch>();
    Backend().LaunchReviewFlow(info, launch);
    return launch;
}

ReviewBackend& ReviewManager::Backend() {
    // Tested on each call, so a null backend is replaced at the next use.
    if (!Slot()) Slot() = std::make_unique<UnavailableReview>();
    return *Slot();
}

void ReviewManager::SetBackend(std::unique_ptr<ReviewBackend> backend) {
    Slot() = std::move(backend);
}

}  // namespace engine
