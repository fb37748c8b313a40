// LookAtCamera: a one-off turn; it does not follow the camera afterwards.
#include "feedback/look_at_camera.h"

#include "platform/camera.h"

void LookAtCamera::Start() {
    _camera = engine::Camera::main();
    if (const engine::Camera* camera = _camera.get()) transform().SetRotation(camera->transform().rotation());
}
