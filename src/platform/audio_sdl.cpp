// Sound output on SDL2. Every sound opens the default device for itself; the device's own
// thread pulls samples from the sound and converts them with an SDL_AudioStream. The
// interface thread only reads and writes atomics. SDL_CloseAudioDevice waits for the
// device thread (about two buffers, ~50 ms), so devices are closed on a closing thread.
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

namespace {

const char* const kNoDevice = "Could not find any output device";
const char* const kNoConfig = "Failed to get the config for the given device";
const char* const kOpenFailed = "Error opening the stream with the OS";
const char* const kStartFailed = "Could not start playing the stream";
const char* const kFormatUnsupported = "The sample format of the output device is not supported yet.";
const char* const kNotPlayable = "The sound declares no channels or no sample rate, so it cannot be played.";

constexpr int kBufferFrames = 1024;       // ~21 ms at 48 kHz
constexpr int kMaxStreamChannels = 8;     // SDL_AudioStream takes no more; wider sounds are mixed to mono
constexpr std::size_t kMaxReadValues = 65536;
constexpr std::size_t kMaxReadFrames = 4096;

// What the device thread plays. Fixed before the device is unpaused; the atomics are the
// controls shared with the interface thread.
struct Playback {
  std::unique_ptr<PcmSource> sound;
  SDL_AudioStream* stream = nullptr;
  std::uint64_t frames = 0;
  int channels = 0;
  int rate = 0;
  bool mix_to_mono = false;
  int device_rate = 0;
  int device_frame_bytes = 0;
  Uint8 silence = 0;
  std::size_t chunk_frames = 1;
  std::vector<float> read_buffer;
  std::vector<float> mono_buffer;

  // Device thread only.
  std::uint64_t cursor = 0;  // next frame to hand to the stream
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

void publish_position(Playback& p) {
  int queued = SDL_AudioStreamAvailable(p.stream);
  double queued_frames = queued > 0 ? static_cast<double>(queued / p.device_frame_bytes) : 0.0;
  auto in_sound = static_cast<std::uint64_t>(queued_frames * p.rate / p.device_rate);
  p.played.store(p.cursor > in_sound ? p.cursor - in_sound : 0, std::memory_order_release);
}

// Hands the stream about as many frames of the sound as `device_frames` of output need.
bool feed(Playback& p, std::size_t device_frames) {
  double need = static_cast<double>(device_frames) * p.rate / p.device_rate;
  std::size_t n = need >= static_cast<double>(p.chunk_frames) ? p.chunk_frames : static_cast<std::size_t>(need) + 1;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, p.frames - p.cursor));
  p.sound->read(p.cursor, n, p.read_buffer.data());
  const float* data = p.read_buffer.data();
  std::size_t values = n * static_cast<std::size_t>(p.channels);
  if (p.mix_to_mono) {
    for (std::size_t f = 0; f < n; ++f) {
      float sum = 0;
      for (int c = 0; c < p.channels; ++c) sum += data[f * static_cast<std::size_t>(p.channels) + static_cast<std::size_t>(c)];
      p.mono_buffer[f] = sum / static_cast<float>(p.channels);
    }
    data = p.mono_buffer.data();
    values = n;
  }
  if (SDL_AudioStreamPut(p.stream, data, static_cast<int>(values * sizeof(float))) != 0) return false;
  p.cursor += n;
  return true;
}

int produce(Playback& p, Uint8* out, int len) {
  int written = 0;
  while (written < len) {
    int got = SDL_AudioStreamGet(p.stream, out + written, len - written);
    if (got < 0) break;
    written += got;
    if (written >= len) break;
    if (p.cursor < p.frames) {
      if (!feed(p, static_cast<std::size_t>((len - written) / p.device_frame_bytes))) break;
    } else if (!p.flushed) {
      p.flushed = true;  // the resampler gives back what it still holds
      if (SDL_AudioStreamFlush(p.stream) != 0) break;
    } else {
      break;
    }
  }
  if (p.cursor >= p.frames && p.flushed && SDL_AudioStreamAvailable(p.stream) == 0) {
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
      p.cursor = std::min<std::uint64_t>(static_cast<std::uint64_t>(seek), p.frames);
      p.flushed = false;
      p.played.store(p.cursor, std::memory_order_release);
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
  p.channels = sound->channels();
  p.rate = sound->sample_rate();
  p.frames = sound->frame_count();
  p.mix_to_mono = p.channels > kMaxStreamChannels;
  p.stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(p.mix_to_mono ? 1 : p.channels), p.rate, format_of_device.format,
                                format_of_device.channels, format_of_device.freq);
  if (!p.stream) {
    release(std::move(device));
    return std::string(kFormatUnsupported);
  }
  p.device_rate = format_of_device.freq;
  p.device_frame_bytes = static_cast<int>(SDL_AUDIO_BITSIZE(format_of_device.format) / 8) * format_of_device.channels;
  auto channels = static_cast<std::size_t>(p.channels);
  p.chunk_frames = std::max<std::size_t>(1, std::min(kMaxReadFrames, kMaxReadValues / channels));
  p.read_buffer.assign(p.chunk_frames * channels, 0.0f);
  if (p.mix_to_mono) p.mono_buffer.assign(p.chunk_frames, 0.0f);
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
