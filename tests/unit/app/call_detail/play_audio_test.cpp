// Sound output against SDL's silent drivers, chosen by each test: "dummy" plays in real
// time into nothing (one device at a time), "disk" writes what each device was given to
// a file. Waits poll with generous limits; nothing depends on how long a sleep lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "app/call_detail/play_audio.h"
#include "audio_threads.h"
#include "platform/audio.h"
#include "test_env.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace wav_bytes;

template <class F>
bool wait_until(F ready, double seconds = 60) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::optional<AudioPlayer> started(std::variant<AudioPlayer, std::string> r) {
  if (auto* text = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << "did not start: " << *text;
    return std::nullopt;
  }
  return std::move(std::get<AudioPlayer>(r));
}

std::string failure_of(std::variant<AudioPlayer, std::string> r) {
  if (auto* text = std::get_if<std::string>(&r)) return *text;
  return "(playing)";
}

std::vector<float> read_floats(const fs::path& p) {
  const Bytes bytes = read_file_bytes(p);
  std::vector<float> out(bytes.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

using test_env::TempDir;

Bytes constant_wav(double seconds, std::int16_t value) {
  return s16_wav(static_cast<std::uint64_t>(seconds * 48000), 2, 48000, [&](std::uint64_t, int) { return value; });
}

class Audio : public ::testing::Test {
 protected:
  // SDL picks its driver when its audio starts: stop it, then name the next one.
  void use_driver(const char* name) {
    ASSERT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", name);
  }
  void SetUp() override { use_driver("dummy"); }
  void TearDown() override {
    EXPECT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", "dummy");
    test_env::unset("SDL_DISKAUDIOFILE");
    test_env::unset("SDL_DISKAUDIODELAY");
  }
};

}  // namespace

TEST_F(Audio, PlaysPausesResumesSeeksAndEnds) {
  auto p = started(play_audio_bytes(sine_wav(2.0, 8000, 1), "17.3"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->label(), "17.3");
  ASSERT_TRUE(p->total_duration());
  EXPECT_DOUBLE_EQ(*p->total_duration(), 2.0);
  EXPECT_FALSE(p->is_paused());
  EXPECT_FALSE(p->is_empty());
  ASSERT_TRUE(wait_until([&] { return p->position() > 0.1; }));

  // Pause: the callback under way may still move it on, then it stays.
  p->set_paused(true);
  EXPECT_TRUE(p->is_paused());
  double held = 0;
  ASSERT_TRUE(wait_until([&] {
    double before = p->position();
    std::this_thread::sleep_for(100ms);
    held = p->position();
    return before == held;
  }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(p->position(), held);
  EXPECT_LT(held, 2.0);
  p->set_paused(false);
  EXPECT_FALSE(p->is_paused());
  ASSERT_TRUE(wait_until([&] { return p->position() > held + 0.05; }));

  // Seeks: positions outside the sound fail; a good one shows at once and holds.
  EXPECT_FALSE(p->try_seek(-0.5));
  EXPECT_FALSE(p->try_seek(NAN));
  EXPECT_FALSE(p->try_seek(2.5));
  ASSERT_TRUE(p->try_seek(1.5));
  EXPECT_DOUBLE_EQ(p->position(), 1.5);
  ASSERT_TRUE(wait_until([&] { return p->position() != 1.5; }));
  EXPECT_GE(p->position(), 1.5);
  ASSERT_TRUE(p->try_seek(0.25));
  ASSERT_TRUE(wait_until([&] { return p->position() != 0.25; }));
  EXPECT_LT(p->position(), 1.5);

  // The end: is_empty, the position at the length; the player stays and can play again.
  ASSERT_TRUE(p->try_seek(1.9));
  ASSERT_TRUE(wait_until([&] { return p->is_empty(); }));
  EXPECT_DOUBLE_EQ(p->position(), 2.0);
  EXPECT_FALSE(p->is_paused());
  ASSERT_TRUE(p->try_seek(0.5));
  EXPECT_FALSE(p->is_empty());
  ASSERT_TRUE(wait_until([&] { return p->position() > 0.5 && !p->is_empty(); }));
  EXPECT_TRUE(p->try_seek(2.0));
}

TEST_F(Audio, TheDeviceGetsTheSamplesOfTheSound) {
  use_driver("disk");
  TempDir dir;
  fs::path out = dir.path / "out.raw";
  test_env::set("SDL_DISKAUDIOFILE", out);
  // 48 kHz stereo as the device takes it: no resampling, so every sample arrives as it is.
  auto value = [](std::uint64_t f, int c) { return 1 + static_cast<int>((f * 37 + static_cast<std::uint64_t>(c) * 5000) % 20000); };
  const std::uint64_t frames = 12000;
  {
    auto p = started(play_audio_bytes(s16_wav(frames, 2, 48000, value), "x"));
    ASSERT_TRUE(p);
    ASSERT_TRUE(wait_until([&] { return p->is_empty(); }));
  }
  ASSERT_TRUE(finish_audio(30));
  std::vector<float> played = read_floats(out);
  // The device wrote silence until the sound started.
  auto first = std::find_if(played.begin(), played.end(), [](float v) { return v != 0.0f; });
  ASSERT_NE(first, played.end());
  auto at = static_cast<std::size_t>(first - played.begin());
  EXPECT_EQ(at % 2, 0u);
  ASSERT_GE(played.size(), at + frames * 2);
  std::size_t wrong = 0;
  for (std::uint64_t f = 0; f < frames; ++f)
    for (int c = 0; c < 2; ++c)
      if (played[at + f * 2 + static_cast<std::size_t>(c)] != static_cast<float>(value(f, c)) / 32768.0f) ++wrong;
  EXPECT_EQ(wrong, 0u);
  EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(at + frames * 2), played.end(),
                          [](float v) { return v == 0.0f; }));
}

namespace {
// The period, in frames, of a tone around `level`: a straight line fitted through the
// times (interpolated between frames) at which it rises through that level.
double period_of(const std::vector<float>& v, std::size_t from, std::size_t to, float level) {
  std::vector<double> times;
  for (std::size_t i = from + 1; i < to; ++i)
    if (v[i - 1] < level && v[i] >= level) times.push_back(static_cast<double>(i - 1) + (level - v[i - 1]) / (v[i] - v[i - 1]));
  if (times.size() < 3) return 0;
  double n = static_cast<double>(times.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t k = 0; k < times.size(); ++k) {
    double x = static_cast<double>(k);
    sx += x;
    sy += times[k];
    sxx += x * x;
    sxy += x * times[k];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}
}  // namespace

// Tones sox made at the rates recordings come in, played through SDL's disk driver (which
// takes the 48 kHz stereo floats the player asks for when the driver names no preference;
// SDL_DISKAUDIODELAY makes it write faster than real time): every frame the ratio gives
// reaches the device, none more, the tone is at its own frequency, and the samples are
// what sox's own resampler makes of the file.
TEST_F(Audio, EveryFrameReachesTheDeviceAtEveryRate) {
  if (!sox_present()) GTEST_SKIP() << kNoSox;
  use_driver("disk");
  test_env::set("SDL_DISKAUDIODELAY", "1");
  TempDir dir;
  for (int rate : {8000, 22050, 44100, 48000}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz");
    fs::path wav = dir.path / "tone.wav";
    fs::path ref = dir.path / "ref.f32";
    fs::path out = dir.path / ("out" + std::to_string(rate) + ".raw");
    // 1 kHz at 0.4 around 0.5: the tone never touches the silence around it.
    std::string make = "sox -D -r " + std::to_string(rate) + " -c 1 -n -b 16 -e signed-integer '" + wav.string() +
                       "' synth 0.75 sine 1000 vol 0.4 dcshift 0.5";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    std::string resample = "sox -D '" + wav.string() + "' -t raw -e floating-point -b 32 -r 48000 '" + ref.string() + "'";
    ASSERT_EQ(std::system(resample.c_str()), 0) << resample;
    Bytes file = read_file_bytes(wav);
    const std::uint64_t frames = (file.size() - 44) / 2;
    const std::uint64_t due = (frames * 48000 + static_cast<std::uint64_t>(rate) - 1) / static_cast<std::uint64_t>(rate);

    test_env::set("SDL_DISKAUDIOFILE", out);
    {
      auto p = started(play_audio_bytes(file, "x"));
      ASSERT_TRUE(p);
      ASSERT_TRUE(wait_until([&] { return p->is_empty(); }));
      EXPECT_DOUBLE_EQ(p->position(), static_cast<double>(frames) / rate);
    }
    ASSERT_TRUE(finish_audio(30));
    std::vector<float> played = read_floats(out);
    ASSERT_EQ(played.size() % 2, 0u);
    std::vector<float> left;
    for (std::size_t i = 0; i < played.size(); i += 2) {
      ASSERT_EQ(played[i], played[i + 1]) << "both channels carry the one of the file";
      left.push_back(played[i]);
    }
    auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0.0f; });
    ASSERT_NE(first, left.end());
    auto last = std::find_if(left.rbegin(), left.rend(), [](float v) { return v != 0.0f; });
    const auto at = static_cast<std::size_t>(first - left.begin());
    const auto count = static_cast<std::uint64_t>(left.rend() - last) - at;
    EXPECT_EQ(count, due) << "frames at the device";

    double period = period_of(left, at + 100, at + static_cast<std::size_t>(count) - 100, 0.5f);
    EXPECT_NEAR(period, 48.0, 48.0 * 1e-6) << "a tone of 1 kHz at 48 kHz";

    std::vector<float> theirs = read_floats(ref);
    ASSERT_GE(theirs.size() + 2, due);
    double worst = 0;
    for (std::size_t j = 200; j + 200 < std::min<std::size_t>(theirs.size(), due); ++j)
      worst = std::max(worst, static_cast<double>(std::abs(left[at + j] - theirs[j])));
    EXPECT_LT(worst, 1.2e-3) << "against sox's resampling";
  }
}

TEST_F(Audio, TwoSoundsPlayAtOnceAndStopApart) {
  use_driver("disk");
  TempDir dir;
  test_env::set("SDL_DISKAUDIOFILE", dir.path / "a.raw");
  auto a = started(play_audio_bytes(constant_wav(5.0, 8192), "17.3"));
  test_env::set("SDL_DISKAUDIOFILE", dir.path / "b.raw");
  auto b = started(play_audio_bytes(constant_wav(0.5, -16384), "chime"));
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(wait_until([&] { return a->position() > 0.05 && b->position() > 0.05; }));
  EXPECT_FALSE(a->is_empty());
  a.reset();  // the recording stops; the chime plays on
  double at = b->position();
  ASSERT_TRUE(wait_until([&] { return b->is_empty() || b->position() > at; }));
  ASSERT_TRUE(wait_until([&] { return b->is_empty(); }));
  b.reset();
  ASSERT_TRUE(finish_audio(30));
  std::vector<float> pa = read_floats(dir.path / "a.raw");
  std::vector<float> pb = read_floats(dir.path / "b.raw");
  auto has = [](const std::vector<float>& v, float x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  EXPECT_TRUE(has(pa, 0.25f));
  EXPECT_FALSE(has(pa, -0.5f));
  EXPECT_TRUE(has(pb, -0.5f));
  EXPECT_FALSE(has(pb, 0.25f));
  EXPECT_EQ(std::count(pb.begin(), pb.end(), -0.5f), 2 * 24000);
}

namespace {

// A sound whose samples come only when the test says so: the device thread waits inside
// read(), holding whatever locks SDL holds around the callback.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<bool> entered{false};
  void release() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
};

class GatedSound : public PcmSource {
 public:
  explicit GatedSound(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  int channels() const override { return 1; }
  int sample_rate() const override { return 8000; }
  std::uint64_t frame_count() const override { return 80000; }
  void read(std::uint64_t, std::size_t count, float* out) const override {
    gate_->entered = true;
    std::unique_lock<std::mutex> lock(gate_->m);
    gate_->cv.wait(lock, [&] { return gate_->open; });
    std::fill(out, out + count, 0.0f);
  }

 private:
  std::shared_ptr<Gate> gate_;
};

class SilentSound : public PcmSource {
 public:
  SilentSound(int channels, int rate) : channels_(channels), rate_(rate) {}
  int channels() const override { return channels_; }
  int sample_rate() const override { return rate_; }
  std::uint64_t frame_count() const override { return 100; }
  void read(std::uint64_t, std::size_t count, float* out) const override {
    std::fill(out, out + count * static_cast<std::size_t>(channels_), 0.0f);
  }

 private:
  int channels_, rate_;
};

}  // namespace

TEST_F(Audio, TheInterfaceNeverWaitsForTheAudioThread) {
  auto gate = std::make_shared<Gate>();
  auto output = open_audio_output();
  ASSERT_TRUE(std::holds_alternative<AudioOutput>(output)) << std::get<std::string>(output);
  auto p = started(start_playback(std::move(std::get<AudioOutput>(output)), std::make_unique<GatedSound>(gate), "g"));
  ASSERT_TRUE(p);
  ASSERT_TRUE(wait_until([&] { return gate->entered.load(); }));
  // The device thread is stuck in the sound now. Everything the interface does answers;
  // were it to wait, the watchdog opens the gate after a generous limit and says so.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  bool timed_out = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(m);
    timed_out = !cv.wait_for(lock, 30s, [&] { return done; });
    gate->release();
  });
  p->set_paused(true);
  EXPECT_TRUE(p->is_paused());
  p->set_paused(false);
  EXPECT_TRUE(p->try_seek(3.0));
  EXPECT_EQ(p->position(), 3.0);
  EXPECT_FALSE(p->is_empty());
  auto other = play_audio_bytes(sine_wav(0.1, 8000, 1), "chime");  // answers, whatever it says
  p.reset();                                                        // dropping it too
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  EXPECT_FALSE(timed_out);
}

TEST_F(Audio, FailureTexts) {
  const Bytes good = sine_wav(0.2, 8000, 1);
  const Bytes mp3 = {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x0F, 0xF0, 0x00, 0x00, 0x69, 0x00, 0x00};
  const Bytes lying = riff({{"fmt ", fmt(1, 1, 8000, 4, 16)}, {"data", {1, 2, 3, 4}}});
  const Bytes empty = riff({{"fmt ", fmt(1, 1, 8000, 2, 16)}});
  struct Case {
    const char* name;
    const char* driver;
    const char* disk_file;
    Bytes sound;
    std::string text;
  };
  const Case cases[] = {
      {"no audio driver at all", "no_such_driver", nullptr, good, "Could not find any output device"},
      {"no output, whatever the sound", "no_such_driver", nullptr, mp3, "Could not find any output device"},
      {"the device refuses to open", "disk", "/nonexistent-folder/out.raw", good, "Error opening the stream with the OS"},
      {"an MP3", "dummy", nullptr, mp3, "The format of the data has not been recognized."},
      {"a header that lies", "dummy", nullptr, lying,
       "The stream contained malformed data and could not be decoded or demuxed: the block size is 4 bytes, but 1 "
       "channels of 2 bytes need 2"},
      {"nothing to play", "dummy", nullptr, empty, "No streams were found by the decoder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    use_driver(c.driver);
    if (c.disk_file) test_env::set("SDL_DISKAUDIOFILE", c.disk_file);
    EXPECT_EQ(failure_of(play_audio_bytes(c.sound, "x")), c.text);
    test_env::unset("SDL_DISKAUDIOFILE");
  }

  // After a decoder failure the output was closed again: the dummy driver, which takes
  // one device at a time, opens the next one.
  use_driver("dummy");
  EXPECT_EQ(failure_of(play_audio_bytes(mp3, "x")), "The format of the data has not been recognized.");
  ASSERT_TRUE(finish_audio(30));
  auto p = started(play_audio_bytes(good, "x"));
  ASSERT_TRUE(p);
  p->set_paused(true);  // it keeps its output, not having ended
  EXPECT_EQ(failure_of(play_audio_bytes(good, "y")), "Error opening the stream with the OS");
  p.reset();

  // A sound without channels or rate is refused rather than played.
  for (auto [channels, rate] : {std::pair{0, 8000}, std::pair{1, 0}}) {
    ASSERT_TRUE(finish_audio(30));
    auto output = open_audio_output();
    ASSERT_TRUE(std::holds_alternative<AudioOutput>(output));
    EXPECT_EQ(failure_of(start_playback(std::move(std::get<AudioOutput>(output)),
                                        std::make_unique<SilentSound>(channels, rate), "x")),
              "The sound declares no channels or no sample rate, so it cannot be played.");
  }
}

TEST_F(Audio, AMovedFromPlayerDoesNothing) {
  auto p = started(play_audio_bytes(sine_wav(0.5, 8000, 1), "x"));
  ASSERT_TRUE(p);
  AudioPlayer q = std::move(*p);
  EXPECT_EQ(q.label(), "x");
  EXPECT_FALSE(p->is_paused());
  p->set_paused(true);
  EXPECT_FALSE(p->try_seek(0.1));
  EXPECT_EQ(p->position(), 0.0);
  EXPECT_TRUE(p->is_empty());
  EXPECT_FALSE(q.is_paused());
  ASSERT_TRUE(wait_until([&] { return q.is_empty(); }));
}

// The dummy driver opens one output at a time, as some sound cards do. While a sound holds
// it the next one fails with the text for that; a sound that has ended, or was dropped,
// leaves it free for the next at once, and no thread of its own behind.
TEST_F(Audio, AnOutputInUseFailsUntilItIsFree) {
  const int threads_before = audio_threads::now().all;
  auto a = started(play_audio_bytes(sine_wav(0.5, 8000, 1), "a"));
  ASSERT_TRUE(a);
  a->set_paused(true);
  EXPECT_EQ(failure_of(play_audio_bytes(sine_wav(0.5, 8000, 1), "b")), "Error opening the stream with the OS");
  a->set_paused(false);
  ASSERT_TRUE(wait_until([&] { return a->is_empty(); }));

  auto b = started(play_audio_bytes(sine_wav(5.0, 8000, 1), "b"));
  ASSERT_TRUE(b) << "the ended sound gave its output back";
  EXPECT_TRUE(a->is_empty());
  EXPECT_DOUBLE_EQ(a->position(), 0.5);
  b.reset();  // dropped while it plays
  auto c = started(play_audio_bytes(sine_wav(0.2, 8000, 1), "c"));
  ASSERT_TRUE(c) << "the dropped sound gave its output back";

  // The ended sound plays again from a seek, on an output of its own once there is one.
  c->set_paused(true);
  EXPECT_FALSE(a->try_seek(0.1)) << "c holds the output";
  EXPECT_TRUE(a->is_empty());
  c->set_paused(false);
  ASSERT_TRUE(wait_until([&] { return c->is_empty(); }));
  ASSERT_TRUE(a->try_seek(0.1));
  EXPECT_FALSE(a->is_empty());
  ASSERT_TRUE(wait_until([&] { return a->position() > 0.1; }));
  ASSERT_TRUE(wait_until([&] { return a->is_empty(); }));
  EXPECT_DOUBLE_EQ(a->position(), 0.5);
  EXPECT_TRUE(audio_threads::wait_until_gone(threads_before)) << "an ended sound still holds its output";
}
