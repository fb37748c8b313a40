// StackObject: the pulse is bound to the model, so it dies with the element.
#include "train/stack_object.h"

#include "platform/tween.h"

// Pulses the model by chaining two scale tweens, the second started when the first completes, and
// removes the whole object on Pop.
void StackObject::CollectAnimation(float delay) {
    engine::Transform* model = modelHolder.get();
    if (!model) return;
    // The callback runs after the delay and the swell, so it checks a Ref in case the model has
    // been destroyed by then.
    engine::Ref<engine::Transform> target(model);
    engine::tween::Scale(*model, glm::vec3(1.5f), 0.15f)
        .SetEase(engine::Ease::InQuart)
        .SetDelay(delay)
        .SetId(static_cast<const void*>(model))
        .SetLink(model->gameObject())
        .OnComplete([target] {
            if (target)
                engine::tween::Scale(*target.get(), glm::vec3(1), 0.15f)
                    .SetEase(engine::Ease::OutQuart)
                    .SetId(static_cast<const void*>(target.get()))
                    .SetLink(target->gameObject());
        });
}

void StackObject::Pop() {
    engine::Destroy(gameObject());
}
