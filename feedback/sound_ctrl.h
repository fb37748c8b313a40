// SoundCtrl: plays the game's sound effects by name from a fixed ring of audio sources.
#pragma once

#include "core/singleton.h"
#include "platform/audio.h"
#include "platform/scene.h"

#include <cstdint>
#include <deque>
#include <vector>

enum class AudioItemType : std::int32_t {
    BGM = 0,
    CLICK = 1,
    MEARGE = 2,
    ROCKET = 3,
};

struct AudioItem {
    AudioItemType key = AudioItemType::BGM;
    engine::ClipPtr item;
};

class SoundCtrl : public Orvix::Utilities::Singleton<SoundCtrl> {
public:
    std::vector<AudioItem> audios;
    engine::Template bodyObject;  // carries one AudioSource
    int cnt = 0;
    std::deque<engine::Ref<engine::AudioSource>> sfxObjects;  // head: the source used longest ago

    void playAudio(AudioItemType key);
    static bool hasAudio();

protected:
    void Start() override;
};
