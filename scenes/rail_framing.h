// RailFraming: places a rail's camera so the whole loop fits between the top bar and the upgrade panel
// on the screen it is shown on, at any aspect.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <vector>

class Rail;

// The part of the screen the loop may use, as viewport fractions (0 at the bottom, 1 at the top).
struct FreeBand {
    float bottom = 0;
    float top = 1;
    float side = 0;  // margin kept at the left and right
};

// A camera position looking along `rotation` (its +z) whose view of `points` fills `band` as far as
// it can with the points' bounds centred in it. `aspect` is width over height.
glm::vec3 FitCamera(const std::vector<glm::vec3>& points, const glm::quat& rotation, float fieldOfView,
                    float aspect, const FreeBand& band);

class RailFraming : public engine::Behaviour {
public:
    // Viewport fractions kept clear beyond the top bar and the panel.
    float margin = 0.025f;
    float trainHeight = 1.2f;     // the carts and gates stand this high over the track
    float trackHalfWidth = 0.9f;  // the bed and the gates' posts reach this far to each side

    // The band between the on-screen top bar and panel, or the screen less fixed shares without them.
    FreeBand Band() const;
    void Fit();
    // How many pixels a world unit at the loop's centre takes on screen from the fitted placement; 0 before
    // a fit.
    float pixelsPerUnit() const { return _pixelsPerUnit; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<glm::vec3> LoopPoints() const;

    glm::ivec2 _fittedFor{0};
    glm::vec3 _fitted{0};
    float _pixelsPerUnit = 0;
    std::optional<glm::quat> _dataRotation;  // the view angle the rail's data gave
};
