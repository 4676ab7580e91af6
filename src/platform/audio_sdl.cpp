// Sound output on SDL2. Every sound opens the default device for itself; the device's own
// thread pulls samples from the sound, brings them to the device's rate with our own
// resampler (SDL_AudioStream loses frames when it resamples) and leaves the channels and
// the sample format to an SDL_AudioStream at that one rate. The interface thread only
// reads and writes atomics. SDL_CloseAudioDevice waits for the device thread (about two
// buffers, ~50 ms), so devices are closed on a closing thread.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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

// What the device thread plays. Fixed before the device is unpaused; the atomics are the
// controls shared with the interface thread.
struct Playback {
  std::unique_ptr<PcmSource> sound;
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
  std::atomic<bool> stopped{false};
  std::atomic<bool> ended{false};
  std::atomic<std::int64_t> seek_to{-1};  // requested frame, -1 when none
  std::atomic<std::uint64_t> played{0};   // frames played so far
};

// Shared by every sound. Never destroyed: the closing thread may still run at exit.
struct AudioSystem {
  std::mutex sdl;  // starting and stopping SDL audio, opening and starting devices, the count
  bool started_by_us = false;
  int open_devices = 0;

  std::mutex queue_mutex;
  std::condition_variable queue_cv;
  std::condition_variable idle_cv;
  std::deque<std::unique_ptr<AudioDevice>> queue;
  int closing = 0;
  bool closer_running = false;
};

AudioSystem& audio_system() {
  static AudioSystem* system = new AudioSystem;
  return *system;
}

}  // namespace

struct AudioDevice {
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec format_of_device{};
  std::unique_ptr<Playback> playback = std::make_unique<Playback>();

  void close() {
    if (id == 0) return;
    // Joins the device thread, so the callback is done after it. Not under the lock: a
    // sound starting meanwhile must not wait for it (SDL's backends keep each device's
    // state apart, and SDL only clears the device's slot once its thread has ended).
    SDL_CloseAudioDevice(id);
    id = 0;
    AudioSystem& sys = audio_system();
    std::lock_guard<std::mutex> lock(sys.sdl);
    --sys.open_devices;
  }
  ~AudioDevice() {
    close();
    if (playback->stream) SDL_FreeAudioStream(playback->stream);
  }
};

namespace {

void closer_loop() {
  AudioSystem& sys = audio_system();
  for (;;) {
    std::unique_ptr<AudioDevice> device;
    {
      std::unique_lock<std::mutex> lock(sys.queue_mutex);
      sys.queue_cv.wait(lock, [&] { return !sys.queue.empty(); });
      device = std::move(sys.queue.front());
      sys.queue.pop_front();
      ++sys.closing;
    }
    device.reset();  // closes, then frees the stream and the sound
    std::lock_guard<std::mutex> lock(sys.queue_mutex);
    --sys.closing;
    if (sys.queue.empty() && sys.closing == 0) sys.idle_cv.notify_all();
  }
}

// Silences the device at once and leaves the closing to the closing thread.
void release(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  device->playback->stopped.store(true, std::memory_order_release);
  AudioSystem& sys = audio_system();
  {
    std::lock_guard<std::mutex> lock(sys.queue_mutex);
    if (!sys.closer_running) {
      try {
        std::thread(closer_loop).detach();
        sys.closer_running = true;
      } catch (...) {
      }
    }
    if (sys.closer_running) {
      sys.queue.push_back(std::move(device));
      sys.queue_cv.notify_one();
      return;
    }
  }
  device.reset();  // no thread to be had: close here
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
  if (p.sound && !p.stopped.load(std::memory_order_acquire)) {
    std::int64_t seek = p.seek_to.load(std::memory_order_acquire);
    if (seek >= 0) {
      SDL_AudioStreamClear(p.stream);
      std::uint64_t at = std::min<std::uint64_t>(static_cast<std::uint64_t>(seek), p.frames);
      p.resampler->restart(at);
      p.handed = 0;
      p.flushed = false;
      p.played.store(at, std::memory_order_release);
      p.ended.store(false, std::memory_order_release);
      // A newer request that came in meanwhile stays for the next callback.
      p.seek_to.compare_exchange_strong(seek, -1, std::memory_order_acq_rel);
    }
    if (!p.paused.load(std::memory_order_acquire)) written = produce(p, out, len);
  }
  if (written < len) SDL_memset(out + written, p.silence, static_cast<std::size_t>(len - written));
}

}  // namespace

AudioOutput::AudioOutput(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}
AudioOutput::AudioOutput(AudioOutput&& o) noexcept : device_(std::move(o.device_)) {}
AudioOutput& AudioOutput::operator=(AudioOutput&& o) noexcept {
  if (this != &o) {
    release(std::move(device_));
    device_ = std::move(o.device_);
  }
  return *this;
}
AudioOutput::~AudioOutput() { release(std::move(device_)); }

AudioPlayer::AudioPlayer(std::unique_ptr<AudioDevice> device, std::string label, std::optional<double> total_duration)
    : device_(std::move(device)), label_(std::move(label)), total_duration_(total_duration) {}
AudioPlayer::AudioPlayer(AudioPlayer&& o) noexcept
    : device_(std::move(o.device_)), label_(std::move(o.label_)), total_duration_(o.total_duration_) {}
AudioPlayer& AudioPlayer::operator=(AudioPlayer&& o) noexcept {
  if (this != &o) {
    release(std::move(device_));
    device_ = std::move(o.device_);
    label_ = std::move(o.label_);
    total_duration_ = o.total_duration_;
  }
  return *this;
}
AudioPlayer::~AudioPlayer() { release(std::move(device_)); }

bool AudioPlayer::is_paused() const { return device_ && device_->playback->paused.load(std::memory_order_acquire); }

void AudioPlayer::set_paused(bool paused) {
  if (device_) device_->playback->paused.store(paused, std::memory_order_release);
}

double AudioPlayer::position() const {
  if (!device_) return 0.0;
  const Playback& p = *device_->playback;
  std::int64_t seek = p.seek_to.load(std::memory_order_acquire);
  std::uint64_t frame = seek >= 0 ? static_cast<std::uint64_t>(seek) : p.played.load(std::memory_order_acquire);
  return static_cast<double>(frame) / p.rate;
}

bool AudioPlayer::try_seek(double seconds) {
  if (!device_ || !std::isfinite(seconds) || seconds < 0) return false;
  Playback& p = *device_->playback;
  double frame = std::round(seconds * p.rate);
  if (frame > static_cast<double>(p.frames)) return false;
  p.seek_to.store(static_cast<std::int64_t>(frame), std::memory_order_release);
  return true;
}

bool AudioPlayer::is_empty() const {
  if (!device_) return true;
  const Playback& p = *device_->playback;
  return p.seek_to.load(std::memory_order_acquire) < 0 && p.ended.load(std::memory_order_acquire);
}

std::variant<AudioOutput, std::string> open_audio_output() {
  AudioSystem& sys = audio_system();
  auto device = std::make_unique<AudioDevice>();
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
    want.userdata = device->playback.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (id == 0) return std::string(SDL_GetNumAudioDevices(0) == 0 ? kNoDevice : kOpenFailed);
    device->id = id;
    device->format_of_device = have;
    ++sys.open_devices;
  }
  const SDL_AudioSpec& have = device->format_of_device;
  if (have.freq <= 0 || have.channels == 0 || SDL_AUDIO_BITSIZE(have.format) == 0) {
    release(std::move(device));
    return std::string(kNoConfig);
  }
  device->playback->silence = have.silence;
  return AudioOutput(std::move(device));
}

std::variant<AudioPlayer, std::string> start_playback(AudioOutput output, std::unique_ptr<PcmSource> sound,
                                                      std::string label) {
  std::unique_ptr<AudioDevice> device = std::move(output.device_);
  if (!device) return std::string(kOpenFailed);
  if (!sound || sound->channels() < 1 || sound->sample_rate() < 1) {
    release(std::move(device));
    return std::string(kNotPlayable);
  }
  const SDL_AudioSpec& format_of_device = device->format_of_device;
  Playback& p = *device->playback;
  p.rate = sound->sample_rate();
  p.frames = sound->frame_count();
  bool mix_to_mono = sound->channels() > kMaxStreamChannels;
  p.resampler = std::make_unique<Resampler>(*sound, format_of_device.freq, mix_to_mono);
  int channels = p.resampler->channels();
  // The rate is ours already: the stream converts nothing in time, so it loses nothing.
  p.stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), format_of_device.freq,
                                format_of_device.format, format_of_device.channels, format_of_device.freq);
  if (!p.stream) {
    release(std::move(device));
    return std::string(kFormatUnsupported);
  }
  p.device_frame_bytes = static_cast<int>(SDL_AUDIO_BITSIZE(format_of_device.format) / 8) * format_of_device.channels;
  p.chunk_frames = std::max<std::size_t>(1, std::min(kMaxPullFrames, kMaxPullValues / static_cast<std::size_t>(channels)));
  p.pull_buffer.assign(p.chunk_frames * static_cast<std::size_t>(channels), 0.0f);
  std::optional<double> total = static_cast<double>(p.frames) / p.rate;
  p.sound = std::move(sound);

  SDL_AudioStatus status;
  {
    std::lock_guard<std::mutex> lock(audio_system().sdl);
    SDL_PauseAudioDevice(device->id, 0);
    status = SDL_GetAudioDeviceStatus(device->id);
  }
  if (status != SDL_AUDIO_PLAYING) {
    release(std::move(device));
    return std::string(kStartFailed);
  }
  return AudioPlayer(std::move(device), std::move(label), total);
}

bool finish_audio(double limit_seconds) {
  AudioSystem& sys = audio_system();
  {
    std::unique_lock<std::mutex> lock(sys.queue_mutex);
    auto limit = std::chrono::duration<double>(std::max(0.0, limit_seconds));
    if (!sys.idle_cv.wait_for(lock, limit, [&] { return sys.queue.empty() && sys.closing == 0; })) return false;
  }
  std::lock_guard<std::mutex> lock(sys.sdl);
  if (sys.open_devices == 0 && sys.started_by_us) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sys.started_by_us = false;
  }
  return true;
}
