// The voices live on the JavaScript side (Module.looplineAudio); C++ keeps only their ids.
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <cmath>

// clang-format off (JavaScript: the formatter would split its operators)
// The context starts suspended until a touch, a click or a key: browsers allow sound only after one.
EM_JS(void, loopline_audio_init, (), {
    var audio = Module["looplineAudio"] = {clips : {}, voices : {}, context : null, master : null};
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
        audio.context = new Context();
        audio.master = audio.context.createGain();
        audio.master.connect(audio.context.destination);
    } catch (e) {
        audio.context = null;
        return;
    }
    var unlock = function() {
        if (audio.context.state != "running") audio.context.resume().catch(function(){});
    };
    // Loops asked for while sound was not allowed start the moment it is.
    audio.context.onstatechange = function() {
        if (audio.context.state != "running") return;
        for (var id in audio.voices) {
            var v = audio.voices[id];
            if (v.waiting) audio.run(Number(id), v);
        }
    };
    // Stops the voice\'s buffer source without it counting as the clip\'s end.
    audio.silence = function(v) {
        if (!v.source) return;
        v.source.onended = null;
        v.source.stop();
        v.source = null;
    };
    // Plays voice `v` from `v.base` seconds into its clip.
    audio.run = function(voice, v) {
        v.paused = false;
        // A suspended context keeps its sources at time zero: they would never end, and would all sound
        // at once later. A loop waits for the context instead.
        v.waiting = audio.context.state != "running";
        if (v.waiting) return;
        var buffer = audio.clips[v.clip];
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = v.loop;
        source.playbackRate.value = v.pitch;
        source.connect(v.gain);
        source.start(0, v.loop ? v.base % buffer.duration : Math.min(v.base, buffer.duration));
        v.source = source;
        v.startedAt = audio.context.currentTime;
        source.onended = function() {
            if (audio.voices[voice] == v && !v.paused) {
                v.gain.disconnect();
                delete audio.voices[voice];
            }
        };
    };
    [ "touchstart", "touchend", "mousedown", "keydown" ].forEach(
        function(type) { window.addEventListener(type, unlock, {capture : true, passive : true}); });
});

EM_JS(void, loopline_audio_upload, (double clip, int channels, int rate, const short* data, int frames), {
    var audio = Module["looplineAudio"];
    if (!audio.context) return;
    var buffer = audio.context.createBuffer(channels, Math.max(frames, 1), rate);
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[(data >> 1) + i * channels + c] / 32768;
    }
    audio.clips[clip] = buffer;
});

// Starts (or restarts) a voice `offset` seconds into its clip; 0 without a context or clip.
EM_JS(
    int, loopline_audio_start,
    (double voice, double clip, double offset, double gain, double pitch, int loop), {
        var audio = Module["looplineAudio"];
        if (!audio.context || !audio.clips[clip]) return 0;
        // Before sound is allowed (no touch yet, or the system took the audio away) a one-shot is not
        // heard at all: it ends at once rather than waiting to play late.
        if (!loop && audio.context.state != "running") return 0;
        var old = audio.voices[voice];
        if (old) {
            audio.silence(old);
            old.gain.disconnect();
        }
        var v = {clip : clip, gain : audio.context.createGain(), pitch : pitch, loop : !!loop, base : offset};
        v.gain.gain.value = gain;
        v.gain.connect(audio.master);
        audio.voices[voice] = v;
        audio.run(voice, v);
        return 1;
    });

// A paused voice has no buffer source: a fresh one starts where it stopped.
EM_JS(void, loopline_audio_resume, (double voice), {
    var audio = Module["looplineAudio"];
    var v = audio.voices[voice];
    if (v && v.paused) audio.run(voice, v);
});

EM_JS(void, loopline_audio_seek, (double voice, double seconds), {
    var audio = Module["looplineAudio"];
    var v = audio.voices[voice];
    if (!v) return;
    audio.silence(v);
    v.base = seconds;
    if (!v.paused) audio.run(voice, v);
});

// Seconds into the clip, counting loops; -1 when the voice is gone.
EM_JS(double, loopline_audio_position, (double voice), {
    var audio = Module["looplineAudio"];
    var v = audio.voices[voice];
    if (!v) return -1;
    if (v.paused || v.waiting) return v.base;
    return v.base + (audio.context.currentTime - v.startedAt) * v.pitch;
});

EM_JS(double, loopline_audio_duration, (double voice), {
    var audio = Module["looplineAudio"];
    var v = audio.voices[voice];
    return v ? audio.clips[v.clip].duration : 0;
});

EM_JS(int, loopline_audio_paused, (double voice), {
    var v = Module["looplineAudio"].voices[voice];
    return v && v.paused ? 1 : 0;
});

EM_JS(void, loopline_audio_halt, (double voice, int keep), {
    var audio = Module["looplineAudio"];
    var v = audio.voices[voice];
    if (!v) return;
    var ran = !!v.source;
    audio.silence(v);
    if (keep) {
        if (ran) v.base = v.base + (audio.context.currentTime - v.startedAt) * v.pitch;
        v.paused = true;
        v.waiting = false;
    } else {
        v.gain.disconnect();
        delete audio.voices[voice];
    }
});

EM_JS(void, loopline_audio_settings, (double voice, double gain, double pitch, int loop), {
    var audio = Module["looplineAudio"];
    var v = audio.voices[voice];
    if (!v) return;
    v.gain.gain.value = gain;
    if (v.source) {
        v.base = v.base + (audio.context.currentTime - v.startedAt) * v.pitch;
        v.startedAt = audio.context.currentTime;
        v.source.playbackRate.value = pitch;
        v.source.loop = !!loop;
    }
    v.pitch = pitch;
    v.loop = !!loop;
});

EM_JS(void, loopline_audio_master, (double gain), {
    var audio = Module["looplineAudio"];
    if (audio.master) audio.master.gain.value = gain;
});
// clang-format on

namespace engine {
namespace {
double Id(std::uint64_t id) {
    return static_cast<double>(id);  // ids stay far below 2^53
}
}  // namespace

WebAudioBackend::WebAudioBackend() {
    loopline_audio_init();
}

VoiceId WebAudioBackend::Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) {
    if (!clip || clip->silent()) return 0;
    if (_uploaded.insert(clip->id()).second)
        loopline_audio_upload(Id(clip->id()), clip->channels(), clip->frequency(), clip->pcm().data(),
                              clip->samples());
    const VoiceId voice = NextVoiceId();
    if (!loopline_audio_start(Id(voice), Id(clip->id()), offset, settings.gain, settings.pitch,
                              settings.loop))
        return 0;
    return voice;
}

void WebAudioBackend::Stop(VoiceId voice) {
    loopline_audio_halt(Id(voice), 0);
}

void WebAudioBackend::SetPaused(VoiceId voice, bool paused) {
    const bool isPaused = loopline_audio_paused(Id(voice));
    if (paused && !isPaused) {
        loopline_audio_halt(Id(voice), 1);
    } else if (!paused && isPaused) {
        loopline_audio_resume(Id(voice));
    }
}

void WebAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    loopline_audio_settings(Id(voice), settings.gain, settings.pitch, settings.loop);
}

void WebAudioBackend::Seek(VoiceId voice, float seconds) {
    loopline_audio_seek(Id(voice), seconds);
}

bool WebAudioBackend::IsPlaying(VoiceId voice) const {
    return loopline_audio_position(Id(voice)) >= 0 && !loopline_audio_paused(Id(voice));
}

float WebAudioBackend::Position(VoiceId voice) const {
    const double position = loopline_audio_position(Id(voice));
    if (position < 0) return 0;
    const double length = loopline_audio_duration(Id(voice));
    return static_cast<float>(length > 0 ? std::fmod(position, length) : position);
}

void WebAudioBackend::SetListenerGain(float gain) {
    loopline_audio_master(gain);
}

}  // namespace engine
