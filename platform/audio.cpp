// Audio clips, sources, the listener's volume and the silent backend.
#include "platform/audio.h"

#include "platform/debug_log.h"
#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
// Turns requests on audio sources into voices of one process-wide backend, and supplies a silent
// backend that works out positions from the world clock. A source keeps only voice ids: playing
// obtains them, LateUpdate pushes the current field values to them, and StopAll gives them up. The
// clip factories check the shape of the data before constructing, so later code can divide by
// channel count and sample rate. The listener volume is kept outside the backend, so it outlives a
// swap.
std::atomic<std::uint64_t> g_nextClipId{1};
std::atomic<VoiceId> g_nextVoiceId{1};
std::unique_ptr<AudioBackend> g_backend;
float g_listenerVolume = 1;

// std::clamp would let NaN through, since every comparison with it is false. Infinity also yields
// the fallback, not the nearer limit: an infinite pitch becomes 1, not 4.
float Sanitise(float value, float fallback, float lo, float hi) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, lo, hi);
}
}  // namespace

// Counting starts at 1, which leaves 0 free to mean no voice.
VoiceId NextVoiceId() {
    return g_nextVoiceId++;
}

// ---------------------------------------------------------------------------------------------------------
// AudioClip

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> pcm)
    : _name(std::move(name)),
      _channels(channels),
      _frequency(frequency),
      _pcm(std::move(pcm)),
      _frames(_pcm.size() / static_cast<std::size_t>(channels)),
      _id(g_nextClipId++) {}

namespace {
// Empty when `channels`, `frequency` and `count` samples make whole frames of a playable clip.
std::string ShapeFault(int channels, int frequency, std::size_t count) {
    if (channels != 1 && channels != 2) return "channels must be 1 or 2, got " + std::to_string(channels);
    if (frequency <= 0) return "sample rate must be positive, got " + std::to_string(frequency);
    // The channel check has to come first, as it rules out a division by zero here. Seven stereo
    // samples leave a remainder of 1 and are refused; a count of 0 passes.
    if (count % static_cast<std::size_t>(channels) != 0)
        return "sample count " + std::to_string(count) + " is not whole frames";
    return {};
}

// Returning nullptr_t lets each factory log and return an empty pointer in one statement.
std::nullptr_t Reject(const std::string& name, const std::string& fault) {
    Debug::LogError("AudioClip \"" + name + "\" rejected: " + fault);
    return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             const std::vector<float>& interleaved) {
    std::string fault = ShapeFault(channels, frequency, interleaved.size());
    // This runs before the conversion because std::lround has no defined result for NaN or
    // infinity.
    if (fault.empty() &&
        !std::all_of(interleaved.begin(), interleaved.end(), [](float s) { return std::isfinite(s); }))
        fault = "a sample is not a finite number";
    if (!fault.empty()) return Reject(name, fault);
    std::vector<std::int16_t> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), [](float s) {
        // Scaling by 32768 makes the 16-bit round trip exact; only +1.0 itself needs the clamp.
        return static_cast<std::int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
    });
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(pcm)));
}

std::shared_ptr<AudioClip> AudioClip::CreatePcm16(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> interleaved) {
    if (std::string fault = ShapeFault(channels, frequency, interleaved.size()); !fault.empty())
        return Reject(name, fault);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, int channels, int frequency,
                                                   std::size_t frames) {
    if (std::string fault = ShapeFault(channels, frequency, 0); !fault.empty()) return Reject(name, fault);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, {}));
    // The constructor derived 0 frames from the empty buffer, so the requested count is put in
    // afterwards. With 88200 frames at 44100 Hz, length() gives 2 seconds although no samples are
    // held.
    clip->_frames = frames;
    return clip;
}

std::vector<float> AudioClip::ToFloat() const {
    std::vector<float> out(_pcm.size());
    std::transform(_pcm.begin(), _pcm.end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// NullAudioBackend

double NullAudioBackend::Clock() {
    World* world = World::Current();
    return world ? world->time().unscaledTime : 0.0;
}

// Seconds into the clip without wrapping, so a looping voice grows past the clip's length and
// Position folds it back. With basePosition 1, startClock 10 and pitch 2, a clock of 10.5 gives 1
// + 0.5 * 2 = 2.
double NullAudioBackend::Unwrapped(const Voice& v) const {
    if (v.paused) return v.basePosition;
    // A fresh world restarts its clock at 0; never run a voice backwards.
    const double elapsed = std::max(0.0, Clock() - v.startClock);
    return v.basePosition + elapsed * v.settings.pitch;
}

bool NullAudioBackend::Ended(const Voice& v) const {
    return !v.settings.loop && Unwrapped(v) >= v.clip->length();
}

// Folds the time played so far into basePosition. It must run before pitch or the paused flag
// changes, or the elapsed time would be counted again under the new values: 2 seconds played at
// pitch 1 would jump to 4 on a switch to pitch 2.
void NullAudioBackend::Rebase(Voice& v) const {
    // The position is taken first, because resetting startClock makes the elapsed time zero.
    v.basePosition = Unwrapped(v);
    v.startClock = Clock();
}

// An ended voice stays stored until the next Play sweeps it out, but it is already reported as
// missing, so a late Apply or Seek cannot revive it.
NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    for (auto& [id, v] : _voices)
        if (id == voice) return Ended(v) ? nullptr : &v;
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    // The cast is sound because the other overload modifies nothing itself.
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

void NullAudioBackend::Record(Call call) {
    calls.push_back(std::move(call));
    if (calls.size() > maxCalls)
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(calls.size() - maxCalls));
}

VoiceId NullAudioBackend::Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) {
    // A clip without frames has no length to keep time by, so it gets no voice.
    if (!clip || clip->samples() == 0) return 0;
    std::erase_if(_voices, [this](const auto& entry) { return Ended(entry.second); });
    const VoiceId id = NextVoiceId();
    Voice v{clip, settings, Clock(), std::clamp<double>(offset, 0.0, clip->length())};
    _voices.emplace_back(id, std::move(v));
    Record({Call::Play, id, clip->name(), settings.gain});
    return id;
}

// Searches the list itself, not through Find, so a voice that has ended but is still stored is
// recorded and removed as well.
void NullAudioBackend::Stop(VoiceId voice) {
    auto it =
        std::find_if(_voices.begin(), _voices.end(), [voice](const auto& e) { return e.first == voice; });
    if (it == _voices.end()) return;
    Record({Call::Stop, voice, it->second.clip->name(), it->second.settings.gain});
    _voices.erase(it);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    // On pausing this freezes the position reached. On resuming it keeps that position and
    // restarts the clock, so the time spent paused is not counted.
    Rebase(*v);
    v->paused = paused;
    Record({paused ? Call::Pause : Call::Resume, voice, v->clip->name(), v->settings.gain});
}

void NullAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) {
        Rebase(*v);
        v->settings = settings;
    }
}

void NullAudioBackend::Seek(VoiceId voice, float seconds) {
    if (Voice* v = Find(voice)) {
        // A paused voice reads basePosition directly, so seeking works while paused too. Seeking a
        // non-looping voice to its full length ends it.
        v->basePosition = std::clamp<double>(seconds, 0.0, v->clip->length());
        v->startClock = Clock();
        Record({Call::Seek, voice, v->clip->name(), v->settings.gain});
    }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused;
}

float NullAudioBackend::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0;
    const double length = v->clip->length();
    const double p = Unwrapped(*v);
    // At 5.5 seconds into a looping 2 second clip this gives 1.5. The length test keeps std::fmod
    // from dividing by zero.
    return static_cast<float>(v->settings.loop && length > 0 ? std::fmod(p, length) : std::min(p, length));
}

int NullAudioBackend::PlayCount() const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.kind == Call::Play; }));
}

std::vector<std::string> NullAudioBackend::PlayedClips() const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (c.kind == Call::Play) out.push_back(c.clip);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Audio

AudioBackend& Audio::Backend() {
    if (!g_backend) g_backend = std::make_unique<NullAudioBackend>();
    return *g_backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    g_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A new backend knows nothing of the volume set earlier, so it is told at once.
    g_backend->SetListenerGain(g_listenerVolume);
}

// ---------------------------------------------------------------------------------------------------------
// AudioSource

AudioSource::~AudioSource() {
    StopAll();
}

VoiceSettings AudioSource::Settings(float scale) const {
    VoiceSettings s;
    // Muting only sets the gain to 0; the voice runs on and its time advances. Otherwise the two
    // factors multiply: volume 0.5 with scale 0.5 gives 0.25.
    s.gain = mute ? 0.0f : Sanitise(volume, 1, 0, 1) * Sanitise(scale, 1, 0, 1);
    s.pitch = Sanitise(pitch, 1, 0.01f, 4.0f);
    s.loop = loop;
    return s;
}

// Clears the ids after stopping them, so the repeated calls from OnDisable, OnDestroy and the
// destructor find nothing left to stop.
void AudioSource::StopAll() {
    AudioBackend& backend = Audio::Backend();
    if (_voice) backend.Stop(_voice);
    for (const OneShot& o : _oneShots) backend.Stop(o.voice);
    _voice = 0;
    _oneShots.clear();
    _paused = false;
}

void AudioSource::Play() {
    AudioBackend& backend = Audio::Backend();
    if (_voice) backend.Stop(_voice);
    _voice = 0;
    _paused = false;
    // The old voice is already stopped here, so Play without a clip just silences the main one.
    // One-shots keep sounding either way.
    if (!clip) return;
    _voice = backend.Play(clip, 0, Settings());
}

void AudioSource::Stop() {
    StopAll();
}

// Affects the main voice only; one-shots play on.
void AudioSource::Pause() {
    if (!_voice || _paused) return;
    _paused = true;
    Audio::Backend().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    // _paused is set only while there is a main voice, and Play and StopAll reset it, so no
    // separate check of _voice is needed.
    if (!_paused) return;
    _paused = false;
    Audio::Backend().SetPaused(_voice, false);
}

void AudioSource::PlayOneShot(const ClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioBackend& backend = Audio::Backend();
    // Finished one-shots are dropped before one is added, so frequent calls within a frame do not
    // pile up dead ids.
    std::erase_if(_oneShots, [&backend](const OneShot& o) { return !backend.IsPlaying(o.voice); });
    VoiceSettings s = Settings(volumeScale);
    // A looping one-shot would never end, and so would never leave the list.
    s.loop = false;
    // The scale is stored with the voice because LateUpdate recomputes the gain from the source's
    // current volume.
    if (VoiceId v = backend.Play(oneShot, 0, s)) _oneShots.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
    AudioBackend& backend = Audio::Backend();
    if (_voice && backend.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&backend](const OneShot& o) { return backend.IsPlaying(o.voice); });
}

float AudioSource::time() const {
    return _voice ? Audio::Backend().Position(_voice) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (_voice && std::isfinite(seconds)) Audio::Backend().Seek(_voice, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopAll();
}

void AudioSource::OnDestroy() {
    StopAll();
}

void AudioSource::LateUpdate() {
    AudioBackend& backend = Audio::Backend();
    if (_voice) backend.Apply(_voice, Settings());
    std::erase_if(_oneShots, [&backend](const OneShot& o) { return !backend.IsPlaying(o.voice); });
    for (const OneShot& o : _oneShots) {
        VoiceSettings s = Settings(o.scale);
        // Settings copies the source's own loop flag, so it has to be cleared again, or this
        // update would turn the one-shot into a loop.
        s.loop = false;
        backend.Apply(o.voice, s);
    }
}

// ---------------------------------------------------------------------------------------------------------
// AudioListener

float AudioListener::volume() {
    return g_listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    g_listenerVolume = Sanitise(volume, 1, 0, 1);
    Audio::Backend().SetListenerGain(g_listenerVolume);
}

}  // namespace engine
