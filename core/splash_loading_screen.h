// SplashLoadingScreen: the first scene's "loading" text with cycling dots and its looping progress bar.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class LocalizationParams;
}  // namespace engine

namespace Orvix::SceneManagement {

// One named token of the localised texts below a LocalizationParams.
struct LocalizationToken {
    engine::Ref<engine::LocalizationParams> params;
    std::string name = "LoadingToken";
    void SetValue(const std::string& value) const;
    std::string Value() const;
};

class SplashLoadingScreen : public engine::Behaviour {
public:
    std::vector<std::string> loadingTextArray{".", "..", "...", ""};
    int currentIndex = 0;
    engine::Ref<engine::Image> ProgressBar;
    LocalizationToken LoadingToken;
    float progress = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine Dots();
};

}  // namespace Orvix::SceneManagement
