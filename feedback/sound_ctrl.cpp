// SoundCtrl: the ring of effect sources and effect playback.
#include "feedback/sound_ctrl.h"

#include "core/pref_keys.h"
#include "platform/debug_log.h"

#include <algorithm>

bool SoundCtrl::hasAudio() {
    return PrefKey::HasAudio.Get() > 0;
}

void SoundCtrl::Start() {
    if (cnt > 0 && !bodyObject.IsValid()) {
        engine::Debug::LogWarning("SoundCtrl has no audio source template: effects stay silent", this);
        return;
    }
    for (int i = 0; i < cnt; ++i) {
        engine::GameObject& copy = engine::Instantiate(bodyObject, glm::vec3(0), glm::quat(1, 0, 0, 0));
        copy.transform().SetParent(&transform(), true);
        // A copy without a source still takes its turn in the ring, so the ring keeps its length.
        sfxObjects.push_back(engine::Ref<engine::AudioSource>(copy.GetComponent<engine::AudioSource>()));
    }
}

void SoundCtrl::playAudio(AudioItemType key) {
    if (!hasAudio() || sfxObjects.empty()) return;
    engine::Ref<engine::AudioSource> source = sfxObjects.front();
    sfxObjects.pop_front();
    if (source) {
        auto entry =
            std::find_if(audios.begin(), audios.end(), [key](const AudioItem& a) { return a.key == key; });
        source->clip = entry != audios.end() ? entry->item : nullptr;
        if (source->clip) source->Play();
    }
    sfxObjects.push_back(source);
}
