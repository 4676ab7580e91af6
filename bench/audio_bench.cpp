// Recordings of one hour: reading every frame of an 8 kHz A-law file (28.8 MB) and of a
// 44.1 kHz stereo 16-bit one (635 MB), with the process's peak memory; the time of
// play_audio_bytes on such a file (SDL's dummy driver: a first sound, which starts SDL's
// audio, and a later one); the copy a caller makes per player, against the call window's
// way, which shares the kept bytes with the player; and dropping a player.
// Run one benchmark per process (--benchmark_filter) for a clean peak-memory figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/call_detail/play_audio.h"
#include "app/call_detail/wav_decoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A WAVE file of `seconds`, its samples a repeating pattern.
Bytes wav_file(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t seconds) {
  const std::uint32_t block = channels * bits / 8u;
  const std::uint64_t data = std::uint64_t{seconds} * rate * block;
  Bytes b;
  b.reserve(44 + data);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, static_cast<std::uint32_t>(36 + data));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * block);
  put16(b, static_cast<std::uint16_t>(block));
  put16(b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, static_cast<std::uint32_t>(data));
  b.resize(44 + data);
  for (std::uint64_t i = 44; i < b.size(); ++i) b[i] = static_cast<unsigned char>((i * 37) >> 3);
  return b;
}

using Shared = std::shared_ptr<const Bytes>;
const Shared& alaw_hour() {
  static const Shared b = std::make_shared<const Bytes>(wav_file(6, 1, 8000, 8, 3600));
  return b;
}
const Shared& cd_hour() {
  static const Shared b = std::make_shared<const Bytes>(wav_file(1, 2, 44100, 16, 3600));
  return b;
}

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Reads every frame as the device would, 1024 frames at a time.
void read_everything(benchmark::State& state, const Shared& file) {
  auto decoded = decode_wav(file);  // shared, as the call window's players share a download
  auto& sound = *std::get<std::unique_ptr<WavSound>>(decoded);
  std::vector<float> buffer(1024 * static_cast<std::size_t>(sound.channels()));
  for (auto _ : state) {
    double sum = 0;
    for (std::uint64_t f = 0; f < sound.frame_count(); f += 1024) {
      auto n = static_cast<std::size_t>(std::min<std::uint64_t>(1024, sound.frame_count() - f));
      sound.read(f, n, buffer.data());
      sum += buffer[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["file_MB"] = static_cast<double>(file->size()) / 1e6;
  state.counters["peak_rss_MB"] = peak_rss_mb();
  state.counters["x_realtime"] =
      benchmark::Counter(3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadAlawHour(benchmark::State& state) { read_everything(state, alaw_hour()); }
void BM_ReadCdHour(benchmark::State& state) { read_everything(state, cd_hour()); }

// play_audio_bytes with the bytes already the player's (their copy is timed below). A
// first sound starts SDL's audio (dummy driver); later ones find it running. The dummy
// driver takes one device at a time, so later sounds go to the disk driver's /dev/null,
// which takes several while the dropped ones close.
void use_driver(bool first_sound) {
  finish_audio(30);
  ::setenv("SDL_AUDIODRIVER", first_sound ? "dummy" : "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
}

void play(benchmark::State& state, const Shared& file, bool first_sound) {
  use_driver(first_sound);
  for (auto _ : state) {
    state.PauseTiming();
    Bytes copy = *file;
    if (first_sound) finish_audio(30);  // SDL keeps at most 16 devices open, too
    state.ResumeTiming();
    auto played = play_audio_bytes(std::move(copy), "x");
    state.PauseTiming();
    if (!std::holds_alternative<AudioPlayer>(played)) {
      state.SkipWithError(std::get<std::string>(played).c_str());
      break;
    }
    played = std::string();
    state.ResumeTiming();
  }
  finish_audio(30);
}

// The call window keeps a download once and shares it with each player it starts: what
// starting playback of a file at the download limit costs on the interface thread.
void BM_PlayShared_LaterSound_DownloadLimit(benchmark::State& state) {
  use_driver(false);
  const auto kept = std::make_shared<const Bytes>(wav_file(1, 1, 8000, 16, 3124));  // just below 50 MB
  for (auto _ : state) {
    state.PauseTiming();
    finish_audio(30);  // SDL keeps at most 16 devices open
    state.ResumeTiming();
    auto played = play_audio_shared(kept, "x");
    state.PauseTiming();
    if (!std::holds_alternative<AudioPlayer>(played)) {
      state.SkipWithError(std::get<std::string>(played).c_str());
      break;
    }
    played = std::string();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(kept->size()) / 1e6;
  finish_audio(30);
}

void BM_PlayAudioBytes_FirstSound_AlawHour(benchmark::State& state) { play(state, alaw_hour(), true); }
void BM_PlayAudioBytes_LaterSound_AlawHour(benchmark::State& state) { play(state, alaw_hour(), false); }
void BM_PlayAudioBytes_LaterSound_CdHour(benchmark::State& state) { play(state, cd_hour(), false); }

// What a caller pays on the interface thread for the copy it hands over.
void copy_of(benchmark::State& state, std::size_t size) {
  Bytes file(size, 0x55);
  for (auto _ : state) {
    Bytes copy = file;
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}
void BM_CopyAlawHour(benchmark::State& state) { copy_of(state, alaw_hour()->size()); }
void BM_CopyDownloadLimit(benchmark::State& state) { copy_of(state, 50'000'000); }

// Dropping a playing player on the interface thread (SDL_CloseAudioDevice itself takes
// about two device buffers, ~50 ms, and runs on the closing thread).
void BM_DropPlayer(benchmark::State& state) {
  use_driver(false);
  const Bytes second = wav_file(1, 1, 8000, 16, 1);
  for (auto _ : state) {
    state.PauseTiming();
    finish_audio(30);  // SDL keeps at most 16 devices open
    auto played = play_audio_bytes(second, "x");
    if (!std::holds_alternative<AudioPlayer>(played)) {
      state.SkipWithError(std::get<std::string>(played).c_str());
      break;
    }
    state.ResumeTiming();
    played = std::string();
  }
  finish_audio(30);
}

}  // namespace

BENCHMARK(BM_ReadAlawHour)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadCdHour)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlayAudioBytes_FirstSound_AlawHour)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_PlayAudioBytes_LaterSound_AlawHour)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_PlayAudioBytes_LaterSound_CdHour)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK(BM_PlayShared_LaterSound_DownloadLimit)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_CopyAlawHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDownloadLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropPlayer)->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
