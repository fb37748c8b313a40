// The in-app review service: request a review flow, then launch it with the ticket; each completes later.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ReviewInfo {
    std::string ticket;
};

// One asynchronous step; `isDone` turns true on the main thread, with `error` empty on success.
template <class Result>
struct ReviewOperation {
    bool isDone = false;
    std::string error;
    Result result{};
    void Finish(std::string why = {}, Result value = {}) {
        error = std::move(why);
        result = std::move(value);
        isDone = true;
    }
};
using ReviewRequest = ReviewOperation<std::optional<ReviewInfo>>;
using ReviewLaunch = ReviewOperation<bool>;

class ReviewBackend {
public:
    virtual ~ReviewBackend() = default;
    virtual void RequestReviewFlow(std::shared_ptr<ReviewRequest> request) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::shared_ptr<ReviewLaunch> launch) = 0;
};

// Where no store offers an in-app review (a desktop, a test): every request fails at once.
class UnavailableReview : public ReviewBackend {
public:
    void RequestReviewFlow(std::shared_ptr<ReviewRequest> request) override {
        request->Finish("in-app review is not available here");
    }
    void LaunchReviewFlow(const ReviewInfo&, std::shared_ptr<ReviewLaunch> launch) override {
        launch->Finish("in-app review is not available here");
    }
};

// A handle to the review service; the backend installed when a step starts serves it.
class ReviewManager {
public:
    std::shared_ptr<ReviewRequest> RequestReviewFlow();
    std::shared_ptr<ReviewLaunch> LaunchReviewFlow(const ReviewInfo& info);

    static ReviewBackend& Backend();  // UnavailableReview until one is installed
    static void SetBackend(std::unique_ptr<ReviewBackend> backend);  // nullptr restores that one
};

}  // namespace engine
