// OpenAL playback backend, device selection with a silent fallback, and loopback rendering.
#include "platform/native/openal_audio.h"

#include "platform/debug_log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {
namespace {
// Set by both open functions before their first OpenAL call. From then on a change to
// ALSOFT_DRIVERS would come too late.
bool g_openALTouched = false;

// True for anything stat can reach, so directories and sockets count as well as plain files.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A sound server, a sound card or a driver the user chose: something OpenAL could play through.
bool SoundOutputMayExist() {
#ifdef __linux__
    // Being set is enough for the two variables; their values are not examined.
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER") || Exists("/dev/snd")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = runtime;
        // The sockets that PulseAudio and PipeWire create in the user's runtime directory.
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0")) return true;
    }
    return false;
#else
    // Other systems are not probed; opening the device decides there.
    return true;
#endif
}

// OpenAL reads its driver list once, at its first call, so a failed default device cannot be retried
// with another driver later in the process. Choose the silent driver up front when nothing could play.
void PreferSilentDriverWithoutSoundOutput() {
#ifdef __linux__
    if (g_openALTouched || SoundOutputMayExist()) return;
    // The final 0 means an existing value is not overwritten.
    setenv("ALSOFT_DRIVERS", "null", 0);
#endif
}

// The game plays a handful of voices at once; the library's default of 256 sources with effect sends
// costs megabytes of mixing state that nothing uses.
const ALCint kContextAttributes[] = {
    ALC_MONO_SOURCES, 32, ALC_STEREO_SOURCES, 8, ALC_MAX_AUXILIARY_SENDS, 0, 0};

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
}  // namespace

// Owns the device, the context and every source and buffer made in it. A source is held either by
// a voice or by freeSources, and Play and Release move it between the two.
struct OpenALAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::string deviceName;
    // Set only by OpenLoopback; Render checks `loopback` before calling it.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; once it expires, Reap deletes the
        // buffer.
        std::weak_ptr<const AudioClip> clip;
        ALuint id;
    };
    struct Voice {
        ALuint source;
        // Held strongly while the voice exists, so the clip cannot expire, and its buffer cannot
        // be deleted, while a source still uses it.
        ClipPtr clip;
    };
    std::map<std::uint64_t, Buffer> buffers;
    std::map<VoiceId, Voice> voices;
    std::vector<ALuint> freeSources;

    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released and destroyed before its device is closed. Either may
    // be null when opening failed halfway.
    ~Impl() {
        if (context) {
            Use();
            for (auto& [id, v] : voices) {
                alSourceStop(v.source);
                alDeleteSources(1, &v.source);
            }
            if (!freeSources.empty())
                alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
            for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // al* calls act on the current context, which is normally process-wide, so another backend may
    // have replaced ours. Methods call this before touching sources or buffers.
    void Use() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALint State(ALuint source) const {
        // Starts as stopped, so a query that fails reads as a voice that has ended.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    const Voice* Find(VoiceId id) const {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Stopping comes first because a playing source does not accept a buffer change. Detaching the
    // buffer lets it be deleted later. The erase drops the voice's hold on its clip and
    // invalidates `it`.
    void Release(std::map<VoiceId, Voice>::iterator it) {
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        freeSources.push_back(it->second.source);
        voices.erase(it);
    }

    // Voices that ended give their sources back; buffers of clips nobody holds any more are freed.
    void Reap() {
        for (auto it = voices.begin(); it != voices.end();) {
            // Taken before Release, which erases the current entry.
            auto next = std::next(it);
            // Paused voices are not stopped, so they keep their source and can be resumed.
            if (State(it->second.source) == AL_STOPPED) Release(it);
            it = next;
        }
        // Runs after the voices, because releasing one may drop the last reference to its clip;
        // that clip's buffer is then freed in the same pass.
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Uploads a clip once and shares the buffer between all its voices. Returns 0, which is never
    // a usable buffer name here, when there is nothing to hear or OpenAL fails.
    ALuint BufferFor(const ClipPtr& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.id;
        if (clip->silent()) return 0;  // no samples to hear
        ALuint id = 0;
        // Clears any error left by an earlier call, so that the checks below judge only the calls
        // made here.
        alGetError();
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const std::vector<std::int16_t>& pcm = clip->pcm();
        // The size is in bytes: 88200 sample values make 176400.
        alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        // Stored only after a successful upload, so a failed clip is tried again at its next Play.
        buffers[clip->id()] = {clip, id};
        return id;
    }

    // Prefers a source given back by Release. It may still carry its last voice's gain, pitch and
    // looping, so Play sets them all again. The caller must record the source in `voices`, or it
    // would leak.
    ALuint AcquireSource() {
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        // Generation fails when the context has no sources left; kContextAttributes asks for 32
        // mono and 8 stereo.
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    static void ApplyTo(ALuint source, const VoiceSettings& s) {
        alSourcef(source, AL_GAIN, s.gain);
        alSourcef(source, AL_PITCH, s.pitch);
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    }
};

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
OpenALAudioBackend::~OpenALAudioBackend() = default;

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenDevice(std::string* error) {
    // Has to come before alcOpenDevice, which makes OpenAL read its driver list.
    PreferSilentDriverWithoutSoundOutput();
    g_openALTouched = true;
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        SetError(error, "no audio output device could be opened");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, kContextAttributes);
    if (!impl->context) {
        SetError(error, "the audio device refused a playback context");
        // Returning destroys impl, and its destructor closes the device that was already opened.
        return nullptr;
    }
    if (const ALCchar* n = alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) impl->deviceName = n;
    impl->Use();
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

// Opens a device that plays to no hardware: the mix is produced only when Render asks for it. Each
// failure returns null with a reason in `error`, if given, and impl's destructor frees what was
// opened.
std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(int frequency, std::string* error) {
    g_openALTouched = true;
    if (frequency <= 0) {
        SetError(error, "loopback sample rate must be positive");
        return nullptr;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        SetError(error, "this OpenAL has no loopback rendering");
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // The functions are fetched at run time, so each pointer is checked even though the extension
    // was reported.
    if (!openLoopback || !isSupported || !impl->renderSamples) {
        SetError(error, "this OpenAL has no loopback rendering");
        return nullptr;
    }
    impl->loopback = true;
    impl->device = openLoopback(nullptr);
    if (!impl->device) {
        SetError(error, "the loopback device did not open");
        return nullptr;
    }
    // Asked before the context is created with the same format. Render relies on it too: it sizes
    // its buffer for two floats per frame.
    if (!isSupported(impl->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        SetError(error, "loopback cannot render stereo float at " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    // Key and value pairs, ended by a single 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (!impl->context) {
        SetError(error, "the loopback device refused a context");
        return nullptr;
    }
    impl->deviceName = "loopback";
    impl->Use();
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

const char* OpenALAudioBackend::name() const {
    return "openal";
}
const std::string& OpenALAudioBackend::deviceName() const {
    return _impl->deviceName;
}
bool OpenALAudioBackend::isLoopback() const {
    return _impl->loopback;
}

VoiceId OpenALAudioBackend::Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) {
    if (!clip || clip->samples() == 0) return 0;
    _impl->Use();
    // Done before acquiring, so that sources of voices that have ended can be reused for this one.
    _impl->Reap();
    const ALuint buffer = _impl->BufferFor(clip);
    if (!buffer) return 0;
    const ALuint source = _impl->AcquireSource();
    if (!source) return 0;  // out of hardware voices: the effect is dropped
    // Relative to the listener at distance zero, so a mono clip is neither panned nor made quieter
    // by distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::ApplyTo(source, settings);
    // Set after the buffer, because the offset refers to the attached buffer. Clamped to the clip:
    // for one of 3 seconds, 5 becomes 3 and -1 becomes 0.
    alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip->length()));
    alSourcePlay(source);
    const VoiceId id = NextVoiceId();
    // Keeps the clip alive until the voice is released.
    _impl->voices[id] = {source, clip};
    return id;
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    auto it = _impl->voices.find(voice);
    // A voice that has ended and been reaped is no longer in the map, so stopping it again does
    // nothing.
    if (it == _impl->voices.end()) return;
    _impl->Use();
    _impl->Release(it);
}

void OpenALAudioBackend::SetPaused(VoiceId voice, bool paused) {
    const Impl::Voice* v = _impl->Find(voice);
    if (!v) return;
    _impl->Use();
    const ALint state = _impl->State(v->source);
    if (paused && state == AL_PLAYING) alSourcePause(v->source);
    // Resumes only a paused source. alSourcePlay would restart a playing one from the beginning
    // and replay one that had ended.
    if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
}

void OpenALAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (const Impl::Voice* v = _impl->Find(voice)) {
        _impl->Use();
        Impl::ApplyTo(v->source, settings);
    }
}

void OpenALAudioBackend::Seek(VoiceId voice, float seconds) {
    if (const Impl::Voice* v = _impl->Find(voice)) {
        _impl->Use();
        alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v->clip->length()));
    }
}

bool OpenALAudioBackend::IsPlaying(VoiceId voice) const {
    const Impl::Voice* v = _impl->Find(voice);
    if (!v) return false;
    _impl->Use();
    // The state is asked because an ended voice stays in the map until the next Play reaps it. A
    // paused voice gives false.
    return _impl->State(v->source) == AL_PLAYING;
}

float OpenALAudioBackend::Position(VoiceId voice) const {
    const Impl::Voice* v = _impl->Find(voice);
    if (!v) return 0;
    _impl->Use();
    // A voice that has ended reports 0, the same as an unknown one; a paused voice reports where
    // it stands.
    if (_impl->State(v->source) == AL_STOPPED) return 0;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioBackend::SetListenerGain(float gain) {
    _impl->Use();
    // The listener belongs to the context, so this scales all voices on top of their own gain.
    alListenerf(AL_GAIN, gain);
}

std::vector<float> OpenALAudioBackend::Render(int frames) {
    if (!_impl->loopback || frames <= 0) return {};
    _impl->Use();
    // Interleaved left and right: 480 frames need 960 floats.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    // Rendering is what moves loopback time on: at 48000 Hz, 480 frames advance the playing voices
    // by 10 ms.
    _impl->renderSamples(_impl->device, out.data(), frames);
    return out;
}

std::unique_ptr<AudioBackend> OpenDefaultAudioBackend() {
    // OpenAL's silent driver still mixes, and its context holds megabytes of voice state.
    if (!SoundOutputMayExist()) {
        Debug::Log("Audio: no sound output found; playing silently");
        return std::make_unique<NullAudioBackend>(false);
    }
    std::string error;
    // The check above only says that output may exist, so opening can still fail; the reason then
    // goes into the warning below.
    if (auto backend = OpenALAudioBackend::OpenDevice(&error)) return backend;
    Debug::LogWarning("Audio unavailable (" + error + "): playing silently");
    return std::make_unique<NullAudioBackend>(false);
}

}  // namespace engine
