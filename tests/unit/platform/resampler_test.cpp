// The output device's resampler: exactly as many frames as the ratio gives however they
// are pulled, the tone at its own frequency, no images of it, seeks and positions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/resampler.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sound whose sample (frame, channel) is given by a function.
class FunctionSound : public PcmSource {
 public:
  FunctionSound(int channels, int rate, std::uint64_t frames, std::function<double(std::uint64_t, int)> value)
      : channels_(channels), rate_(rate), frames_(frames), value_(std::move(value)) {}
  int channels() const override { return channels_; }
  int sample_rate() const override { return rate_; }
  std::uint64_t frame_count() const override { return frames_; }
  void read(std::uint64_t first, std::size_t count, float* out) const override {
    EXPECT_LE(first + count, frames_) << "a read past the end";
    for (std::size_t f = 0; f < count; ++f)
      for (int c = 0; c < channels_; ++c)
        out[f * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] =
            static_cast<float>(value_(first + f, c));
  }

 private:
  int channels_, rate_;
  std::uint64_t frames_;
  std::function<double(std::uint64_t, int)> value_;
};

std::vector<float> pull_all(Resampler& r, std::size_t piece) {
  std::vector<float> out;
  std::vector<float> buf(piece * static_cast<std::size_t>(r.channels()));
  for (;;) {
    std::size_t n = r.pull(buf.data(), piece);
    if (n == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n * static_cast<std::size_t>(r.channels())));
  }
  return out;
}

FunctionSound sine(int rate, std::uint64_t frames, double hz, int channels = 1) {
  return FunctionSound(channels, rate, frames, [=](std::uint64_t f, int) {
    return 0.5 * std::sin(2 * kPi * hz * static_cast<double>(f) / rate);
  });
}

// Of a sine, the amplitude at `hz` (Goertzel), over the samples given.
double amplitude_at(const std::vector<float>& s, std::size_t from, std::size_t to, double hz, int rate) {
  double w = 2 * kPi * hz / rate, re = 0, im = 0;
  for (std::size_t i = from; i < to; ++i) {
    re += s[i] * std::cos(w * static_cast<double>(i));
    im += s[i] * std::sin(w * static_cast<double>(i));
  }
  return 2 * std::hypot(re, im) / static_cast<double>(to - from);
}

}  // namespace

TEST(Resampler, ExactlyTheFramesOfTheRatioHoweverPulled) {
  struct Case {
    std::uint64_t frames;
    int in, out;
    std::uint64_t expected;  // ceil(frames × out / in)
  };
  const Case cases[] = {
      {66150, 44100, 48000, 72000}, {33075, 22050, 48000, 72000}, {12000, 8000, 48000, 72000},
      {72000, 48000, 48000, 72000}, {401, 44100, 48000, 437},     {401, 22050, 48000, 873},
      {1, 8000, 48000, 6},          {1, 48000, 8000, 1},          {0, 44100, 48000, 0},
      {48000, 48000, 44100, 44100}, {96001, 96000, 48000, 48001}, {7999, 7999, 48000, 48000},
      {1000, 11025, 44100, 4000},   {5, 768000, 48000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.in) + " -> " + std::to_string(c.out));
    FunctionSound s(2, c.in, c.frames, [](std::uint64_t f, int ch) { return std::sin(0.01 * static_cast<double>(f) + ch) * 0.5; });
    Resampler whole(s, c.out);
    EXPECT_EQ(whole.remaining(), c.expected);
    std::vector<float> once = pull_all(whole, 100000);
    EXPECT_EQ(once.size(), c.expected * 2);
    EXPECT_EQ(whole.remaining(), 0u);
    EXPECT_EQ(whole.source_frame(c.expected), c.frames);
    for (std::size_t piece : {1u, 441u}) {
      Resampler r(s, c.out);
      EXPECT_EQ(pull_all(r, piece), once) << "in pieces of " << piece;
    }
  }
}

TEST(Resampler, TheToneKeepsItsFrequencyAndLeavesNoImages) {
  struct Case {
    int in;
    double hz;
  };
  // A tone near the top of telephone speech at 8 kHz puts its first image at 5 kHz; the
  // others a tone in the middle of the band.
  const Case cases[] = {{8000, 3000}, {8000, 1000}, {22050, 1000}, {44100, 1000}, {44100, 15000}, {96000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " Hz, a tone of " + std::to_string(c.hz));
    auto frames = static_cast<std::uint64_t>(c.in / 2);  // half a second
    FunctionSound s = sine(c.in, frames, c.hz);
    Resampler r(s, 48000);
    std::vector<float> out = pull_all(r, 999);
    ASSERT_EQ(out.size(), 24000u);
    // Away from the edges every output frame is the tone at its own time.
    double worst = 0;
    for (std::size_t j = 1000; j < out.size() - 1000; ++j)
      worst = std::max(worst, std::abs(out[j] - 0.5 * std::sin(2 * kPi * c.hz * static_cast<double>(j) / 48000)));
    EXPECT_LT(worst, c.hz > 10000 ? 5e-3 : 1e-3);
    EXPECT_NEAR(amplitude_at(out, 1000, 23000, c.hz, 48000), 0.5, 0.005);
    if (c.in < 48000) {
      double image = amplitude_at(out, 1000, 23000, c.in - c.hz, 48000);
      EXPECT_LT(image, 0.5 * 1e-3) << "the first image, " << c.in - c.hz << " Hz";  // below -60 dB
    }
  }
}

TEST(Resampler, AConstantStaysItsLevel) {
  FunctionSound s(1, 22050, 22050, [](std::uint64_t, int) { return 0.625; });
  Resampler r(s, 48000);
  std::vector<float> out = pull_all(r, 512);
  ASSERT_EQ(out.size(), 48000u);
  for (std::size_t j = 200; j < out.size() - 200; ++j) ASSERT_NEAR(out[j], 0.625, 1e-5) << j;
}

TEST(Resampler, RestartAndPositions) {
  FunctionSound s = sine(8000, 8000, 440);
  Resampler r(s, 48000);
  EXPECT_EQ(r.source_frame(0), 0u);
  EXPECT_EQ(r.source_frame(5), 0u);
  EXPECT_EQ(r.source_frame(6), 1u);
  EXPECT_EQ(r.source_frame(47999), 7999u);
  std::vector<float> some(1000);
  ASSERT_EQ(r.pull(some.data(), 1000), 1000u);

  // From frame 2001 on: 5999 frames are left, 35994 at the device's rate, and every one
  // is the tone at its own time.
  r.restart(2001);
  EXPECT_EQ(r.remaining(), 35994u);
  EXPECT_EQ(r.source_frame(0), 2001u);
  EXPECT_EQ(r.source_frame(600), 2101u);
  std::vector<float> out = pull_all(r, 333);
  ASSERT_EQ(out.size(), 35994u);
  double worst = 0;
  for (std::size_t j = 0; j < 30000; ++j)
    worst = std::max(worst, std::abs(out[j] - 0.5 * std::sin(2 * kPi * 440 * (2001 + static_cast<double>(j) / 6) / 8000)));
  EXPECT_LT(worst, 1e-3) << "the frames before the restart are the sound's own, not silence";

  r.restart(8000);
  EXPECT_EQ(r.remaining(), 0u);
  r.restart(99999);  // past the end: at the end
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(r.source_frame(0), 8000u);
}

TEST(Resampler, ManyChannelsMixedToOne) {
  FunctionSound s(10, 48000, 100, [](std::uint64_t f, int c) { return (c < 5 ? 0.2 : -0.1) + 0.001 * static_cast<double>(f); });
  Resampler same(s, 48000, true);
  ASSERT_EQ(same.channels(), 1);
  std::vector<float> out = pull_all(same, 64);
  ASSERT_EQ(out.size(), 100u);
  for (std::size_t f = 0; f < out.size(); ++f) EXPECT_NEAR(out[f], 0.05 + 0.001 * static_cast<double>(f), 1e-6);
  Resampler other(s, 44100, true);
  EXPECT_EQ(pull_all(other, 64).size(), 92u);
}
