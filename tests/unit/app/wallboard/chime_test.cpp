// The wallboard chime: its header byte for byte and every sample against the formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/call_detail/wav_decoder.h"
#include "app/wallboard/chime.h"

namespace {

// The two notes, computed afresh in single precision.
std::vector<int> expected_samples() {
  std::vector<int> out;
  // Frequency in Hz and length in seconds. At 22050 samples a second the notes take 6174 and 12127
  // samples, the second cut down from 12127.5, which makes 18301.
  const float notes[][2] = {{1318.5f, 0.28f}, {1046.5f, 0.55f}};
  for (const auto& note : notes) {
    const float f = note[0];
    const int n = static_cast<int>(note[1] * 22050.0f);
    for (int k = 0; k < n; ++k) {
      float t = static_cast<float>(k) / 22050.0f;
      // The second factor is 0 at t = 0 and rises within milliseconds, so a note starts without a
      // click; the first lets it die away.
      float envelope = std::exp(-6.0f * t) * (1.0f - std::exp(-400.0f * t));
      // The note plus its octave at 0.3 of the strength, the factors being 2π and 4π.
      float wave = std::sin(f * 6.2831855f * t) + 0.3f * std::sin(f * 12.566371f * t);
      float v = std::fmax(-32768.0f, std::fmin(32767.0f, wave * envelope * 0.35f * 32767.0f));
      out.push_back(static_cast<int>(std::trunc(v)));
    }
  }
  return out;
}

}  // namespace

// The sizes follow from the samples: 2 x 18301 = 36602 bytes of data, 44 more for the whole file,
// and 8 less than that in the RIFF field.
TEST(Chime, HeaderByteForByte) {
  std::vector<unsigned char> wav = build_chime_wav();
  ASSERT_EQ(wav.size(), 36646u);
  const std::vector<unsigned char> header = {
      'R', 'I', 'F', 'F', 0x1E, 0x8F, 0x00, 0x00,  // 36638
      'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
      0x10, 0x00, 0x00, 0x00,                      // 16
      0x01, 0x00, 0x01, 0x00,                      // PCM, one channel
      0x22, 0x56, 0x00, 0x00,                      // 22050
      0x44, 0xAC, 0x00, 0x00,                      // 44100
      0x02, 0x00, 0x10, 0x00,                      // 2 bytes a frame, 16 bits
      'd', 'a', 't', 'a', 0xFA, 0x8E, 0x00, 0x00,  // 36602
  };
  EXPECT_EQ(std::vector<unsigned char>(wav.begin(), wav.begin() + 44), header);
  EXPECT_EQ(build_chime_wav(), wav);
}

TEST(Chime, EverySampleFollowsTheFormula) {
  std::vector<unsigned char> wav = build_chime_wav();
  std::vector<int> expected = expected_samples();
  ASSERT_EQ(expected.size(), 18301u);
  ASSERT_EQ(wav.size(), 44 + 2 * expected.size());
  int worst = 0, loudest = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The low byte comes first, and the cast brings back the sign: FF FF is 65535 before it and -1
    // after.
    int s = static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
    worst = std::max(worst, std::abs(s - expected[i]));
    loudest = std::max(loudest, std::abs(s));
  }
  // Truncation can turn a tiny rounding difference in sin or exp into a whole step, so one step is
  // allowed.
  EXPECT_LE(worst, 1);
  EXPECT_GT(loudest, 8000);  // a sound, not silence
  EXPECT_EQ(expected[0], 0);
  // The second note starts again from silence.
  EXPECT_EQ(static_cast<std::int16_t>(wav[44 + 2 * 6174] | (wav[45 + 2 * 6174] << 8)), 0);
}

TEST(Chime, OurPlayerReadsIt) {
  auto decoded = decode_wav(build_chime_wav());
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<WavSound>>(decoded));
  const auto& sound = *std::get<std::unique_ptr<WavSound>>(decoded);
  EXPECT_EQ(sound.channels(), 1);
  EXPECT_EQ(sound.sample_rate(), 22050);
  EXPECT_EQ(sound.frame_count(), 18301u);
}
