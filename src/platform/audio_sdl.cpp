// Sound output on SDL2. Every sound opens the default device for itself; the device's own
// thread pulls samples from the sound, brings them to the device's rate with our own
// resampler (SDL_AudioStream loses frames when it resamples) and leaves the channels and
// the sample format to an SDL_AudioStream at that one rate. The interface thread only
// reads and writes atomics. A device is given up when its sound has ended or its player is
// dropped; SDL_CloseAudioDevice waits for the device thread (about two buffers, ~50 ms), so
// a keeper thread, running while any device is open, closes it.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "base/detached_thread.h"
#include "platform/audio.h"
#include "platform/resampler.h"

namespace {

const char* const kNoDevice = "Could not find any output device";
const char* const kNoConfig = "Failed to get the config for the given device";
const char* const kOpenFailed = "Error opening the stream with the OS";
const char* const kStartFailed = "Could not start playing the stream";
const char* const kFormatUnsupported = "The sample format of the output device is not supported yet.";
const char* const kNotPlayable = "The sound declares no channels or no sample rate, so it cannot be played.";

constexpr int kBufferFrames = 1024;       // ~21 ms at 48 kHz
constexpr int kMaxStreamChannels = 8;     // SDL_AudioStream takes no more; wider sounds are mixed to mono
constexpr std::size_t kMaxPullValues = 16384;
constexpr std::size_t kMaxPullFrames = 4096;

constexpr std::int64_t kNoSeek = -1;
constexpr std::int64_t kGivenUp = -2;  // the device is let go of; it plays silence until it is closed
// How long a new sound waits for devices that are being closed, on outputs that open one
// device at a time: SDL closes one in about two buffers.
constexpr double kCloseWaitSeconds = 1.0;

// What the device thread plays. Fixed before the device is unpaused; the atomics are the
// controls shared with the interface thread, and stay readable after the device is closed.
struct Playback {
  std::shared_ptr<PcmSource> sound;      // kept after the end: a seek plays it again
  std::unique_ptr<Resampler> resampler;  // the sound at the device's rate
  SDL_AudioStream* stream = nullptr;     // to the device's channels and format, same rate
  std::uint64_t frames = 0;
  int rate = 0;
  int device_frame_bytes = 0;
  Uint8 silence = 0;
  std::size_t chunk_frames = 1;
  std::vector<float> pull_buffer;

  // Device thread only.
  std::uint64_t handed = 0;  // device-rate frames handed to the stream since the last seek
  bool flushed = false;

  std::atomic<bool> paused{false};
  std::atomic<bool> ended{false};
  // kNoSeek, a frame to move to, or kGivenUp, after which nothing changes it: the device
  // thread gives the device up when the sound has ended, the player when it is dropped.
  std::atomic<std::int64_t> control{kNoSeek};
  std::atomic<std::uint64_t> played{0};  // frames played so far
};

}  // namespace

// One opened output. The open list holds it from its opening until it is closed; a player
// holds it for as long as the player lives, to read its controls after the close too.
struct AudioDevice {
  SDL_AudioDeviceID id = 0;  // set before the device is listed, then only read
  SDL_AudioSpec format_of_device{};
  Playback playback;

  bool given_up() const { return playback.control.load(std::memory_order_acquire) == kGivenUp; }
  // Joins the device thread, so the callback is done after it. Called once, by whoever
  // took the device out of the open list, and under no lock of ours: a sound starting
  // meanwhile does not wait for it (SDL's backends keep each device's state apart, and SDL
  // only clears the device's slot once its thread has ended).
  void close() {
    SDL_CloseAudioDevice(id);
    if (playback.stream) SDL_FreeAudioStream(playback.stream);
    playback.stream = nullptr;
    playback.resampler.reset();
    playback.pull_buffer = {};
  }
};

namespace {

// Shared by every sound. Never destroyed: the keeper thread may still run at exit.
struct AudioSystem {
  std::mutex sdl;  // starting and stopping SDL audio, opening and starting devices
  bool started_by_us = false;

  std::mutex m;  // what follows; never held while SDL is called
  std::condition_variable wake;  // for the keeper: a device was given up, or none is open
  std::condition_variable idle;  // no device given up is left to close
  std::vector<std::shared_ptr<AudioDevice>> open;  // opened, not yet taken for closing
  int closing = 0;
  // A thread runs while any device is open; it closes those given up.
  bool keeper_running = false;
};

AudioSystem& audio_system() {
  static AudioSystem* system = new AudioSystem;
  return *system;
}

// Under the lock.
bool any_given_up(const AudioSystem& sys) {
  return std::any_of(sys.open.begin(), sys.open.end(), [](const auto& d) { return d->given_up(); });
}
bool closes_pending(const AudioSystem& sys) { return sys.closing > 0 || any_given_up(sys); }

// Takes the given-up devices out of the open list and closes them, the lock let go meanwhile.
void close_given_up(std::unique_lock<std::mutex>& lock) {
  AudioSystem& sys = audio_system();
  auto first = std::stable_partition(sys.open.begin(), sys.open.end(), [](const auto& d) { return !d->given_up(); });
  std::vector<std::shared_ptr<AudioDevice>> done(std::make_move_iterator(first), std::make_move_iterator(sys.open.end()));
  sys.open.erase(first, sys.open.end());
  if (done.empty()) return;
  const int n = static_cast<int>(done.size());
  sys.closing += n;
  lock.unlock();
  for (auto& device : done) device->close();
  done.clear();  // a dropped player's sound goes with its device
  lock.lock();
  sys.closing -= n;
  sys.idle.notify_all();
}

void keeper_loop() {
  AudioSystem& sys = audio_system();
  std::unique_lock<std::mutex> lock(sys.m);
  for (;;) {
    sys.wake.wait(lock, [&] { return sys.open.empty() || any_given_up(sys); });
    if (sys.open.empty()) {
      sys.keeper_running = false;  // the next device opened starts another
      return;
    }
    close_given_up(lock);
  }
}

// A device the player or the device thread has just given up: the keeper closes it. Without a
// keeper (no thread could be had) the interface closes it here, while the device thread
// leaves it to the next sound or to finish_audio.
void announce_given_up(bool from_device_thread) {
  AudioSystem& sys = audio_system();
  std::unique_lock<std::mutex> lock(sys.m);
  if (sys.keeper_running)
    sys.wake.notify_one();
  else if (!from_device_thread)
    close_given_up(lock);
}

// Silences the device at once; the keeper closes it. Nothing when it was given up already.
void let_go(AudioDevice& device) {
  if (device.playback.control.exchange(kGivenUp, std::memory_order_acq_rel) != kGivenUp) announce_given_up(false);
}

// Waits (up to `limit_seconds`) for the devices given up to be closed; false when none was
// left to close.
bool wait_for_closes(double limit_seconds) {
  AudioSystem& sys = audio_system();
  std::unique_lock<std::mutex> lock(sys.m);
  if (!closes_pending(sys)) return false;
  if (!sys.keeper_running) close_given_up(lock);
  return sys.idle.wait_for(lock, std::chrono::duration<double>(limit_seconds), [&] { return !closes_pending(sys); });
}

// The frame of the sound being heard: what was handed over less what the stream still holds.
void publish_position(Playback& p) {
  int queued = SDL_AudioStreamAvailable(p.stream);
  auto held = static_cast<std::uint64_t>(queued > 0 ? queued / p.device_frame_bytes : 0);
  p.played.store(p.resampler->source_frame(p.handed > held ? p.handed - held : 0), std::memory_order_release);
}

// Hands the stream as many device-rate frames as `device_frames` of output need.
bool feed(Playback& p, std::size_t device_frames) {
  std::size_t n = std::clamp<std::size_t>(device_frames, 1, p.chunk_frames);
  n = p.resampler->pull(p.pull_buffer.data(), n);
  std::size_t values = n * static_cast<std::size_t>(p.resampler->channels());
  if (SDL_AudioStreamPut(p.stream, p.pull_buffer.data(), static_cast<int>(values * sizeof(float))) != 0) return false;
  p.handed += n;
  return true;
}

int produce(Playback& p, Uint8* out, int len) {
  int written = 0;
  while (written < len) {
    int got = SDL_AudioStreamGet(p.stream, out + written, len - written);
    if (got < 0) break;
    written += got;
    if (written >= len) break;
    if (p.resampler->remaining() > 0) {
      if (!feed(p, static_cast<std::size_t>((len - written) / p.device_frame_bytes))) break;
    } else if (!p.flushed) {
      p.flushed = true;  // the stream gives back what it still holds
      if (SDL_AudioStreamFlush(p.stream) != 0) break;
    } else {
      break;
    }
  }
  if (p.resampler->remaining() == 0 && p.flushed && SDL_AudioStreamAvailable(p.stream) == 0) {
    p.played.store(p.frames, std::memory_order_release);
    p.ended.store(true, std::memory_order_release);
  } else {
    publish_position(p);
  }
  return written;
}

// The device thread's callback.
void fill(void* user, Uint8* out, int len) {
  auto& p = *static_cast<Playback*>(user);
  int written = 0;
  std::int64_t control = p.control.load(std::memory_order_acquire);
  if (p.sound && control != kGivenUp) {
    if (control >= 0) {
      SDL_AudioStreamClear(p.stream);
      std::uint64_t at = std::min<std::uint64_t>(static_cast<std::uint64_t>(control), p.frames);
      p.resampler->restart(at);
      p.handed = 0;
      p.flushed = false;
      p.played.store(at, std::memory_order_release);
      p.ended.store(false, std::memory_order_release);
      // A newer request that came in meanwhile stays for the next callback.
      p.control.compare_exchange_strong(control, kNoSeek, std::memory_order_acq_rel);
    }
    if (!p.paused.load(std::memory_order_acquire)) written = produce(p, out, len);
    // Played to its end and no seek asked for: the device is given back at once, so a
    // sound that has ended never keeps an output from the next one.
    std::int64_t none = kNoSeek;
    if (p.ended.load(std::memory_order_acquire) &&
        p.control.compare_exchange_strong(none, kGivenUp, std::memory_order_acq_rel))
      announce_given_up(true);
  }
  if (written < len) SDL_memset(out + written, p.silence, static_cast<std::size_t>(len - written));
}

// Opens the default output with its default configuration. When that fails while devices
// given up are still being closed (on outputs that open one device at a time, the sound
// before may hold the only one for another ~50 ms), it waits for them and tries once more.
std::variant<std::shared_ptr<AudioDevice>, std::string> open_device() {
  AudioSystem& sys = audio_system();
  for (bool waited = false;; waited = true) {
    auto device = std::make_shared<AudioDevice>();
    std::string failure;
    {
      std::lock_guard<std::mutex> lock(sys.sdl);
      if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(kNoDevice);  // no usable audio driver
        sys.started_by_us = true;
      }
      SDL_AudioSpec want{};
      SDL_AudioSpec preferred{};
      if (SDL_GetDefaultAudioInfo(nullptr, &preferred, 0) == 0 && preferred.freq > 0 && preferred.channels > 0) {
        want.freq = preferred.freq;
        want.channels = preferred.channels;
      } else {  // drivers that cannot tell take what they are offered
        want.freq = 48000;
        want.channels = 2;
      }
      want.format = AUDIO_F32SYS;
      want.samples = kBufferFrames;
      want.callback = fill;
      want.userdata = &device->playback;
      SDL_AudioSpec have{};
      SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
      if (id != 0) {
        device->id = id;
        device->format_of_device = have;
        std::lock_guard<std::mutex> list_lock(sys.m);
        sys.open.push_back(device);
        if (!sys.keeper_running) sys.keeper_running = start_detached_thread(keeper_loop);
      } else {
        failure = SDL_GetNumAudioDevices(0) == 0 ? kNoDevice : kOpenFailed;
      }
    }
    if (failure.empty()) {
      const SDL_AudioSpec& have = device->format_of_device;
      if (have.freq <= 0 || have.channels == 0 || SDL_AUDIO_BITSIZE(have.format) == 0) {
        let_go(*device);
        return std::string(kNoConfig);
      }
      device->playback.silence = have.silence;
      return device;
    }
    if (waited || !wait_for_closes(kCloseWaitSeconds)) return failure;
  }
}

// Sets `device` up to play `sound` from frame `first` and unpauses it; the failure text, or
// nothing. On failure the caller lets the device go.
std::optional<std::string> start_sound(AudioDevice& device, std::shared_ptr<PcmSource> sound, std::uint64_t first,
                                       bool paused) {
  if (!sound || sound->channels() < 1 || sound->sample_rate() < 1) return std::string(kNotPlayable);
  const SDL_AudioSpec& format_of_device = device.format_of_device;
  Playback& p = device.playback;
  p.rate = sound->sample_rate();
  p.frames = sound->frame_count();
  first = std::min(first, p.frames);
  bool mix_to_mono = sound->channels() > kMaxStreamChannels;
  p.resampler = std::make_unique<Resampler>(*sound, format_of_device.freq, mix_to_mono);
  if (first > 0) p.resampler->restart(first);
  int channels = p.resampler->channels();
  // The rate is ours already: the stream converts nothing in time, so it loses nothing.
  p.stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), format_of_device.freq,
                                format_of_device.format, format_of_device.channels, format_of_device.freq);
  if (!p.stream) return std::string(kFormatUnsupported);
  p.device_frame_bytes = static_cast<int>(SDL_AUDIO_BITSIZE(format_of_device.format) / 8) * format_of_device.channels;
  p.chunk_frames = std::max<std::size_t>(1, std::min(kMaxPullFrames, kMaxPullValues / static_cast<std::size_t>(channels)));
  p.pull_buffer.assign(p.chunk_frames * static_cast<std::size_t>(channels), 0.0f);
  p.played.store(first, std::memory_order_release);
  p.paused.store(paused, std::memory_order_release);
  p.sound = std::move(sound);

  SDL_AudioStatus status;
  {
    std::lock_guard<std::mutex> lock(audio_system().sdl);
    SDL_PauseAudioDevice(device.id, 0);
    status = SDL_GetAudioDeviceStatus(device.id);
  }
  if (status != SDL_AUDIO_PLAYING) return std::string(kStartFailed);
  return std::nullopt;
}

}  // namespace

AudioOutput::AudioOutput(std::shared_ptr<AudioDevice> device) : device_(std::move(device)) {}
AudioOutput::AudioOutput(AudioOutput&& o) noexcept : device_(std::move(o.device_)) {}
AudioOutput& AudioOutput::operator=(AudioOutput&& o) noexcept {
  if (this != &o) {
    if (device_) let_go(*device_);
    device_ = std::move(o.device_);
  }
  return *this;
}
AudioOutput::~AudioOutput() {
  if (device_) let_go(*device_);
}

AudioPlayer::AudioPlayer(std::shared_ptr<AudioDevice> device, std::string label, std::optional<double> total_duration)
    : device_(std::move(device)), label_(std::move(label)), total_duration_(total_duration) {}
AudioPlayer::AudioPlayer(AudioPlayer&& o) noexcept
    : device_(std::move(o.device_)), label_(std::move(o.label_)), total_duration_(o.total_duration_) {}
AudioPlayer& AudioPlayer::operator=(AudioPlayer&& o) noexcept {
  if (this != &o) {
    if (device_) let_go(*device_);
    device_ = std::move(o.device_);
    label_ = std::move(o.label_);
    total_duration_ = o.total_duration_;
  }
  return *this;
}
AudioPlayer::~AudioPlayer() {
  if (device_) let_go(*device_);
}

bool AudioPlayer::is_paused() const { return device_ && device_->playback.paused.load(std::memory_order_acquire); }

void AudioPlayer::set_paused(bool paused) {
  if (device_) device_->playback.paused.store(paused, std::memory_order_release);
}

double AudioPlayer::position() const {
  if (!device_) return 0.0;
  const Playback& p = device_->playback;
  std::int64_t control = p.control.load(std::memory_order_acquire);
  std::uint64_t frame = control >= 0 ? static_cast<std::uint64_t>(control) : p.played.load(std::memory_order_acquire);
  return static_cast<double>(frame) / p.rate;
}

bool AudioPlayer::try_seek(double seconds) {
  if (!device_ || !std::isfinite(seconds) || seconds < 0) return false;
  Playback& p = device_->playback;
  double frame = std::round(seconds * p.rate);
  if (frame > static_cast<double>(p.frames)) return false;
  const auto to = static_cast<std::int64_t>(frame);
  std::int64_t control = p.control.load(std::memory_order_acquire);
  while (control != kGivenUp)
    if (p.control.compare_exchange_weak(control, to, std::memory_order_acq_rel)) return true;
  // The sound had ended and gave its device back: it plays again from there on a new one.
  auto opened = open_device();
  auto* device = std::get_if<std::shared_ptr<AudioDevice>>(&opened);
  if (!device) return false;
  if (start_sound(**device, p.sound, static_cast<std::uint64_t>(to), p.paused.load(std::memory_order_acquire))) {
    let_go(**device);
    return false;
  }
  device_ = std::move(*device);  // the old one is closed, or closing
  return true;
}

bool AudioPlayer::is_empty() const {
  if (!device_) return true;
  const Playback& p = device_->playback;
  return p.control.load(std::memory_order_acquire) < 0 && p.ended.load(std::memory_order_acquire);
}

std::variant<AudioOutput, std::string> open_audio_output() {
  auto opened = open_device();
  if (auto* text = std::get_if<std::string>(&opened)) return std::move(*text);
  return AudioOutput(std::move(std::get<std::shared_ptr<AudioDevice>>(opened)));
}

std::variant<AudioPlayer, std::string> start_playback(AudioOutput output, std::unique_ptr<PcmSource> sound,
                                                      std::string label) {
  std::shared_ptr<AudioDevice> device = std::move(output.device_);
  if (!device) return std::string(kOpenFailed);
  std::shared_ptr<PcmSource> shared = std::move(sound);
  if (auto failure = start_sound(*device, shared, 0, false)) {
    let_go(*device);
    return std::move(*failure);
  }
  std::optional<double> total = static_cast<double>(device->playback.frames) / device->playback.rate;
  return AudioPlayer(std::move(device), std::move(label), total);
}

bool finish_audio(double limit_seconds) {
  AudioSystem& sys = audio_system();
  {
    std::unique_lock<std::mutex> lock(sys.m);
    if (!sys.keeper_running) close_given_up(lock);
    auto limit = std::chrono::duration<double>(std::max(0.0, limit_seconds));
    if (!sys.idle.wait_for(lock, limit, [&] { return !closes_pending(sys); })) return false;
  }
  std::lock_guard<std::mutex> lock(sys.sdl);
  bool none_open = false;
  {
    std::lock_guard<std::mutex> list_lock(sys.m);
    none_open = sys.open.empty() && sys.closing == 0;
  }
  if (none_open && sys.started_by_us) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sys.started_by_us = false;
  }
  return true;
}
