// The WAVE reader against files written by sox, and against headers that lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/call_detail/wav_decoder.h"
#include "test_env.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace wav_bytes;

// These are the complete texts decode_wav returns on failure, except that kMalformed and kLimit
// are prefixes followed by a reason. The tests compare the whole string, so a change of wording in
// the decoder has to be made here too.
const std::string kUnrecognised = "The format of the data has not been recognized.";
const std::string kMalformed = "The stream contained malformed data and could not be decoded or demuxed: ";
const std::string kLimit = "A default or user-defined limit was reached while decoding or demuxing the stream: ";
const std::string kNoStreams = "No streams were found by the decoder.";

using test_env::TempDir;

// Frames [0, frames) read a few frames at a time, unevenly, as a device would pull them.
std::vector<float> read_all(const PcmSource& s) {
  // Samples are interleaved, so the buffer needs frames times channels floats: 401 stereo frames
  // take 802.
  std::vector<float> out(s.frame_count() * static_cast<std::size_t>(s.channels()));
  // The step does not divide the usual test length: 401 frames are read as four blocks of 97 and a
  // last one of 13, so reads that start in mid-file and a short final read are both exercised.
  const std::size_t step = 97;
  for (std::uint64_t f = 0; f < s.frame_count(); f += step) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(step, s.frame_count() - f));
    // The frame position is multiplied by the channel count because the output is indexed in
    // samples, while read() takes its start and length in frames.
    s.read(f, n, out.data() + f * static_cast<std::size_t>(s.channels()));
  }
  return out;
}

// Returns the decoder's failure text. A file that decodes after all gives "(decoded)", so the
// failed comparison shows what happened.
std::string decode_failure(const Bytes& bytes) {
  auto r = decode_wav(bytes);
  if (auto* text = std::get_if<std::string>(&r)) return *text;
  return "(decoded)";
}

// Hands over the sound, or records the decoder's text as a test failure and returns null. The
// failure does not stop the caller, so each caller must assert the pointer before using it.
std::unique_ptr<WavSound> decoded(const Bytes& bytes) {
  auto r = decode_wav(bytes);
  if (auto* text = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << *text;
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<WavSound>>(r));
}

constexpr int kFrames = 401;  // odd: 8-bit mono data gets a pad byte

// Channel c carries a sine of 300 + 100c Hz at half scale.
double signal(int channel, int frame, int rate) {
  // The peak of 0.5 and the 300 + 100c Hz must match the "vol 0.5" and the tones given to sox in
  // ReadsWhatSoxWrites; changing one side alone breaks the comparison.
  return 0.5 * std::sin(2 * 3.141592653589793 * (300 + 100 * channel) * frame / rate);
}

struct SoxCase {
  const char* name;
  const char* options;  // sox output format options
  int channels;
  int rate;
  WavEncoding encoding;
  int bytes_per_sample;
  bool extensible;
  double tolerance;  // against the exact signal: half a quantisation step and a little
};

const double kG711 = 0.0165;  // half the coarsest step below half scale (512 / 32768) and a little
// The extensible column is the header form expected from sox: here the 24-bit and 32-bit integers
// and the six-channel 16-bit file have it, while "-t wavpcm" keeps a 24-bit file on the plain
// header. The tolerance for 8 bits is 0.5 / 128, about 0.0039, and for 16 bits 0.5 / 32768; finer
// formats get a flat 1e-6.
const SoxCase kSoxCases[] = {
    {"u8 mono 8 kHz", "-b 8 -e unsigned-integer", 1, 8000, WavEncoding::UnsignedInt, 1, false, 0.5 / 128 + 1e-6},
    {"u8 stereo 22.05 kHz", "-b 8 -e unsigned-integer", 2, 22050, WavEncoding::UnsignedInt, 1, false, 0.5 / 128 + 1e-6},
    {"s16 mono 22.05 kHz", "-b 16 -e signed-integer", 1, 22050, WavEncoding::SignedInt, 2, false, 0.5 / 32768 + 1e-7},
    {"s16 stereo 44.1 kHz", "-b 16 -e signed-integer", 2, 44100, WavEncoding::SignedInt, 2, false, 0.5 / 32768 + 1e-7},
    {"s16 6 channels 48 kHz", "-b 16 -e signed-integer", 6, 48000, WavEncoding::SignedInt, 2, true, 0.5 / 32768 + 1e-7},
    {"s24 mono 48 kHz", "-b 24 -e signed-integer", 1, 48000, WavEncoding::SignedInt, 3, true, 1e-6},
    {"s24 stereo 44.1 kHz, plain header", "-t wavpcm -b 24 -e signed-integer", 2, 44100, WavEncoding::SignedInt, 3, false,
     1e-6},
    {"s32 stereo 48 kHz", "-b 32 -e signed-integer", 2, 48000, WavEncoding::SignedInt, 4, true, 1e-6},
    {"f32 mono 48 kHz", "-b 32 -e floating-point", 1, 48000, WavEncoding::Float, 4, false, 1e-6},
    {"f32 6 channels 44.1 kHz", "-b 32 -e floating-point", 6, 44100, WavEncoding::Float, 4, false, 1e-6},
    {"f64 stereo 22.05 kHz", "-b 64 -e floating-point", 2, 22050, WavEncoding::Float, 8, false, 1e-6},
    {"A-law mono 8 kHz", "-e a-law", 1, 8000, WavEncoding::ALaw, 1, false, kG711},
    {"A-law stereo 22.05 kHz", "-e a-law", 2, 22050, WavEncoding::ALaw, 1, false, kG711},
    {"mu-law mono 8 kHz", "-e u-law", 1, 8000, WavEncoding::MuLaw, 1, false, kG711},
    {"mu-law 6 channels 8 kHz", "-e u-law", 6, 8000, WavEncoding::MuLaw, 1, false, kG711},
};

}  // namespace

// Each file is checked twice: against the formula in signal(), which catches a mistake shared with
// sox, and against sox's own reading, which allows a far tighter bound for the coarse formats.
TEST(WavDecoder, ReadsWhatSoxWrites) {
  if (!sox_present()) GTEST_SKIP() << kNoSox;
  TempDir dir;
  for (const auto& c : kSoxCases) {
    SCOPED_TRACE(c.name);
    fs::path wav = dir.path / "x.wav";
    fs::path raw = dir.path / "x.f32";
    std::string tones;
    // One sine per channel, in channel order: stereo gets " sine 300 sine 400", the same
    // frequencies that signal() computes.
    for (int ch = 0; ch < c.channels; ++ch) tones += " sine " + std::to_string(300 + 100 * ch);
    // The -D turns off sox's dither, whose added noise would not stay within half a quantisation
    // step. The "s" after the frame count makes it a number of samples instead of seconds.
    std::string make = "sox -D -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -n " +
                       c.options + " '" + wav.string() + "' synth " + std::to_string(kFrames) + "s" + tones + " vol 0.5";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // sox's own reading of the file, as 32-bit floats.
    std::string back = "sox -D '" + wav.string() + "' -t raw -e floating-point -b 32 '" + raw.string() + "'";
    ASSERT_EQ(std::system(back.c_str()), 0) << back;

    Bytes bytes = read_file_bytes(wav);
    // A plain header takes 12 + 24 + 8 = 44 bytes, so a file that passes has something beyond it.
    ASSERT_GT(bytes.size(), 44u);
    auto sound = decoded(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format().encoding, c.encoding);
    EXPECT_EQ(sound->format().bytes_per_sample, c.bytes_per_sample);
    EXPECT_EQ(sound->format().extensible, c.extensible);
    EXPECT_EQ(sound->channels(), c.channels);
    EXPECT_EQ(sound->sample_rate(), c.rate);
    // Asserted, not just expected, because the loops below index kFrames frames of the result.
    ASSERT_EQ(sound->frame_count(), static_cast<std::uint64_t>(kFrames));

    std::vector<float> ours = read_all(*sound);
    Bytes sox_bytes = read_file_bytes(raw);
    // Four bytes per float. The equal count also keeps the memcpy below inside sox's output.
    ASSERT_EQ(sox_bytes.size(), ours.size() * 4);
    double worst_signal = 0, worst_sox = 0;
    for (int f = 0; f < kFrames; ++f)
      for (int ch = 0; ch < c.channels; ++ch) {
        // Interleaved position: frame 2 of channel 1 in a stereo file is sample 5.
        std::size_t i = static_cast<std::size_t>(f * c.channels + ch);
        float theirs;
        // The bytes are copied into a float because a byte buffer may not be read through a float
        // pointer.
        std::memcpy(&theirs, sox_bytes.data() + i * 4, 4);
        worst_signal = std::max(worst_signal, std::abs(ours[i] - signal(ch, f, c.rate)));
        worst_sox = std::max(worst_sox, static_cast<double>(std::abs(ours[i] - theirs)));
      }
    // The worst error over the whole file is checked once, which gives one message per file and
    // not one per sample.
    EXPECT_LE(worst_signal, c.tolerance);
    // x
    EXPECT_LE(worst_sox, 1e-6);
  }
}

// The two byte patterns need no tools and are checked on any machine. A real MP3 is tried
// afterwards, if sox is there and can write one.
TEST(WavDecoder, AnMp3IsNotRecognised) {
  // An MP3 frame header and an ID3 tag, as an MP3 recording starts.
  EXPECT_EQ(decode_failure({0xFF, 0xFB, 0x90, 0x64, 0x00, 0x0F, 0xF0, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x08}),
            kUnrecognised);
  EXPECT_EQ(decode_failure({'I', 'D', '3', 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00}), kUnrecognised);
  if (!sox_present()) GTEST_SKIP() << kNoSox;
  TempDir dir;
  fs::path mp3 = dir.path / "x.mp3";
  std::string make = "sox -D -r 44100 -c 1 -n '" + mp3.string() + "' synth 0.2 sine 440 2>/dev/null";
  // MP3 support is an optional part of sox, so a failed command skips the rest instead of failing
  // the test; the checks above have already run.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "this sox writes no MP3 (libsox-fmt-mp3)";
  Bytes bytes = read_file_bytes(mp3);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(decode_failure(bytes), kUnrecognised);
}

TEST(WavDecoder, LayoutsAWriterMayChoose) {
  // Neighbouring samples differ, so a wrong offset shows up: frame 1 of a mono file is 100 - 300 =
  // -200, and channel 1 of frame 0 is 7 - 300 = -293.
  auto ramp = [](std::uint64_t f, int c) { return static_cast<int>(f) * 100 + c * 7 - 300; };
  Bytes samples = s16_samples(5, 1, ramp);
  // Unsigned 8-bit samples have their zero at 0x80, so the middle byte must decode to 0.0.
  Bytes u8 = {0x00, 0x80, 0xFF};
  struct Case {
    const char* name;
    Bytes file;
    WavEncoding encoding;
    int bytes_per_sample;
    int channels;
    std::uint64_t frames;
    float second_sample;
  };
  // Values are scaled by the container, not by the valid bits: with 20 bits in 24, the bytes 00 10
  // 00 are 4096, and 4096 / 8388608 equals 16 / 32768. Twelve-bit samples in 16-bit containers
  // likewise read as plain 16-bit ones. Five data bytes at two per frame give two frames, and the
  // odd byte is dropped.
  const Case cases[] = {
      {"data before fmt", riff({{"data", samples}, {"fmt ", fmt(1, 1, 8000, 2, 16)}}), WavEncoding::SignedInt, 2, 1, 5,
       -200 / 32768.0f},
      {"an odd unknown chunk, padded, before fmt",
       riff({{"LIST", {1, 2, 3}}, {"fmt ", fmt(1, 1, 8000, 2, 16)}, {"data", samples}}), WavEncoding::SignedInt, 2, 1,
       5, -200 / 32768.0f},
      {"a fact chunk and an 18-byte fmt",
       riff({{"fmt ", [] {
                // fmt() builds the 16-byte form; the two bytes added next are an extension size of
                // 0, which makes it 18.
                auto b = fmt(6, 1, 8000, 1, 8);
                put16(b, 0);
                return b;
              }()},
             {"fact", {3, 0, 0, 0}},
             {"data", {0x55, 0xD5, 0x2A}}}),
       WavEncoding::ALaw, 1, 1, 3, 8 / 32768.0f},
      {"a partial frame at the end", riff({{"fmt ", fmt(1, 1, 8000, 2, 16)}, {"data", {1, 0, 2, 0, 3}}}),
       WavEncoding::SignedInt, 2, 1, 2, 2 / 32768.0f},
      {"odd data at the very end without its pad byte", riff({{"fmt ", fmt(1, 1, 8000, 1, 8)}, {"data", u8, {}, false}}),
       WavEncoding::UnsignedInt, 1, 1, 3, 0.0f},
      {"a RIFF size past the end of the file", riff({{"fmt ", fmt(1, 1, 8000, 2, 16)}, {"data", samples}}, 100000),
       WavEncoding::SignedInt, 2, 1, 5, -200 / 32768.0f},
      {"12-bit samples in 16-bit containers", riff({{"fmt ", fmt(1, 1, 8000, 2, 12)}, {"data", samples}}),
       WavEncoding::SignedInt, 2, 1, 5, -200 / 32768.0f},
      {"20 valid bits in 24-bit containers",
       riff({{"fmt ", fmt_extensible(1, 8000, 3, 24, 20, 1)}, {"data", {0, 0, 0, 0x00, 0x10, 0x00}}}),
       WavEncoding::SignedInt, 3, 1, 2, 16 / 32768.0f},
      {"extensible float", riff({{"fmt ", fmt_extensible(1, 8000, 4, 32, 32, 3)}, {"data", {0, 0, 0, 0, 0, 0, 0x80, 0x3E}}}),
       WavEncoding::Float, 4, 1, 2, 0.25f},
      {"extensible mu-law", riff({{"fmt ", fmt_extensible(2, 8000, 2, 8, 8, 7)}, {"data", {0xFF, 0x7F, 0xFF, 0x7F}}}),
       WavEncoding::MuLaw, 1, 2, 2, 0.0f},
      {"extensible A-law", riff({{"fmt ", fmt_extensible(1, 8000, 1, 8, 8, 6)}, {"data", {0x55, 0xD5}}}),
       WavEncoding::ALaw, 1, 1, 2, 8 / 32768.0f},
      {"ten channels", riff({{"fmt ", fmt(1, 10, 8000, 20, 16)}, {"data", s16_samples(3, 10, ramp)}}),
       WavEncoding::SignedInt, 2, 10, 3, (-300 + 7) / 32768.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sound = decoded(c.file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format().encoding, c.encoding);
    EXPECT_EQ(sound->format().bytes_per_sample, c.bytes_per_sample);
    EXPECT_EQ(sound->channels(), c.channels);
    EXPECT_EQ(sound->frame_count(), c.frames);
    std::vector<float> all = read_all(*sound);
    ASSERT_GE(all.size(), 2u);
    // Index 1 is frame 1 in a mono file but channel 1 of frame 0 in the others, so the ten-channel
    // case expects -293 / 32768.
    EXPECT_FLOAT_EQ(all[1], c.second_sample);
  }
}

// Sizes that a recorder writing into a pipe, one still writing, or a copy cut short leave
// behind: the samples there are played, whole frames only.
TEST(WavDecoder, StreamedAndCutShortFilesPlayWhatIsThere) {
  auto ramp = [](std::uint64_t f, int c) { return static_cast<int>(f) * 50 - 2000 + c * 3; };
  const Bytes pcm = fmt(1, 1, 8000, 2, 16);
  const Bytes mono = s16_samples(100, 1, ramp);
  const Bytes stereo = s16_samples(100, 2, ramp);
  Bytes odd = mono;
  odd.push_back(0x7F);  // half a frame at the end
  // A well-formed INFO list of 14 bytes. With the RIFF and data sizes at 0, the reader still has
  // to step over this chunk by its own size to reach the samples.
  const Bytes list = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 2, 0, 0, 0, 'x', 0};
  struct Case {
    const char* name;
    Bytes file;
    int channels;
    std::uint64_t frames;
  };
  // The number after a chunk's bytes replaces its declared size, and the last argument of riff()
  // replaces the RIFF size. The 36 is what a header without samples gives: 4 for "WAVE", 24 for
  // the fmt chunk and 8 for the data header. A data size of 0 means "play to the end" in these
  // cases, where the RIFF size covers none of the samples; HostileHeadersAreRefused has an empty
  // data chunk followed by a LIST chunk, with no such RIFF size, and expects no streams.
  const Case cases[] = {
      {"RIFF and data sizes 0xFFFFFFFF (written into a pipe)",
       riff({{"fmt ", pcm}, {"data", mono, 0xFFFFFFFF}}, 0xFFFFFFFF), 1, 100},
      {"RIFF and data sizes 0 (still being written)", riff({{"fmt ", pcm}, {"data", mono, 0}}, 0), 1, 100},
      {"RIFF size of the header alone, data size 0", riff({{"fmt ", pcm}, {"data", mono, 0}}, 36), 1, 100},
      {"a chunk before the samples, sizes 0", riff({{"fmt ", pcm}, {"LIST", list}, {"data", mono, 0}}, 0), 1, 100},
      {"stereo, data size 0xFFFFFFFF", riff({{"fmt ", fmt(1, 2, 8000, 4, 16)}, {"data", stereo, 0xFFFFFFFF}}), 2, 100},
      {"a data size of 0x7FFFF000 (sox into a pipe)", riff({{"fmt ", pcm}, {"data", mono, 0x7FFFF000}}), 1, 100},
      {"cut short inside the samples", riff({{"fmt ", pcm}, {"data", mono, 1000}}), 1, 100},
      {"cut short inside a frame", riff({{"fmt ", pcm}, {"data", odd, 1000, false}}), 1, 100},
      {"cut short inside a frame, size 0xFFFFFFFF", riff({{"fmt ", pcm}, {"data", odd, 0xFFFFFFFF, false}}), 1, 100},
      {"a RIFF size smaller than the chunks", riff({{"fmt ", pcm}, {"data", mono}}, 20), 1, 100},
      {"a RIFF size of 2", riff({{"fmt ", pcm}, {"data", mono}}, 2), 1, 100},
      {"a RIFF size of 0 with true chunk sizes", riff({{"fmt ", pcm}, {"data", mono}}, 0), 1, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sound = decoded(c.file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels(), c.channels);
    // The frame count is asserted first, since the loop below takes its length from the decoded
    // samples and would pass on an empty result.
    ASSERT_EQ(sound->frame_count(), c.frames);
    std::vector<float> all = read_all(*sound);
    const auto ch = static_cast<std::size_t>(c.channels);
    // Sample i belongs to frame i / ch and channel i % ch: in stereo, sample 5 is frame 2, channel
    // 1. The comparison is exact because a 16-bit integer divided by 32768 fits a float without
    // rounding.
    for (std::size_t i = 0; i < all.size(); ++i)
      ASSERT_EQ(all[i], static_cast<float>(ramp(i / ch, static_cast<int>(i % ch))) / 32768.0f) << i;
  }
}

// Files ffmpeg wrote, kept in tests/fixtures/recordings (sox reads them at test time):
//   ffmpeg_streamed_s16_8k.wav   ffmpeg -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.25"
//                                  -c:a pcm_s16le -f wav pipe:1 > file   (RIFF and data sizes 0xFFFFFFFF)
//   ffmpeg_streamed_alaw_8k.wav  the same with -c:a pcm_alaw
//   ffmpeg_cut_short_s16_stereo_22k.wav
//                                ffmpeg -f lavfi -i "sine=frequency=1000:sample_rate=22050:duration=0.1" -ac 2
//                                  -c:a pcm_s16le -f wav full.wav; head -c 5001 full.wav > file
//                                  (a "data" size of 8820 with 4923 bytes after it)
TEST(WavDecoder, RecordingsFfmpegStreamedOrCutShort) {
  struct Case {
    const char* file;
    int channels;
    int rate;
    WavEncoding encoding;
    std::uint64_t frames;
  };
  // The streamed files hold 0.25 s at 8000 Hz, which is 2000 frames. The cut file has 4923 bytes
  // of 4-byte frames, so 1230 whole frames count and the last 3 bytes do not.
  const Case cases[] = {
      {"ffmpeg_streamed_s16_8k.wav", 1, 8000, WavEncoding::SignedInt, 2000},
      {"ffmpeg_streamed_alaw_8k.wav", 1, 8000, WavEncoding::ALaw, 2000},
      {"ffmpeg_cut_short_s16_stereo_22k.wav", 2, 22050, WavEncoding::SignedInt, 1230},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path path = fs::path(ORVANTA_TESTS_DIR) / "fixtures" / "recordings" / c.file;
    Bytes bytes = read_file_bytes(path);
    // Stops here on an empty or tiny fixture, before the header bytes of its copy are overwritten
    // below.
    ASSERT_GT(bytes.size(), 100u);
    auto sound = decoded(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels(), c.channels);
    EXPECT_EQ(sound->sample_rate(), c.rate);
    EXPECT_EQ(sound->format().encoding, c.encoding);
    ASSERT_EQ(sound->frame_count(), c.frames);
    std::vector<float> ours = read_all(*sound);

    // The recorder's header as it stands while it still writes: both sizes 0. ffmpeg plays
    // such a file to its end too (sox plays nothing of it).
    Bytes zero = bytes;
    // Bytes 4 to 7 hold the RIFF size, right after the four letters "RIFF".
    std::fill(zero.begin() + 4, zero.begin() + 8, 0);
    auto at = std::search(zero.begin(), zero.end(), std::begin("data"), std::end("data") - 1);
    ASSERT_NE(at, zero.end());
    std::fill(at + 4, at + 8, 0);
    auto unfinished = decoded(zero);
    ASSERT_TRUE(unfinished);
    // The size fields must not affect what is heard: the copy with zeroed sizes has to give
    // exactly the same samples, for the cut file too.
    EXPECT_EQ(read_all(*unfinished), ours);

    // Moves on to the next file instead of using GTEST_SKIP, which would end the whole test and
    // leave the remaining recordings unchecked. The checks above do not need sox.
    if (!sox_present()) {
      std::cout << "[  SKIPPED ] the comparison with sox: " << kNoSox << "\n";
      continue;
    }
    fs::path raw = dir.path / "x.f32";
    std::string back = "sox -D '" + path.string() + "' -t raw -e floating-point -b 32 '" + raw.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(back.c_str()), 0) << back;
    Bytes sox_bytes = read_file_bytes(raw);
    // Sox must also find the same number of samples, so the two readers have to agree on dropping
    // the incomplete last frame.
    ASSERT_EQ(sox_bytes.size(), ours.size() * 4);
    double worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      float theirs;
      std::memcpy(&theirs, sox_bytes.data() + i * 4, 4);
      worst = std::max(worst, static_cast<double>(std::abs(ours[i] - theirs)));
    }
    // The bound can be this small even for A-law: both sides decode the same stored codes, so the
    // quantisation error is the same in each and cancels out.
    EXPECT_LE(worst, 1e-6);
  }
}

TEST(WavDecoder, HostileHeadersAreRefused) {
  const Bytes pcm = fmt(1, 1, 8000, 2, 16);
  // Two hundred bytes are 100 whole frames of the plain format, so in the cases that use them the
  // refusal comes from the header and not from a lack of samples.
  const Bytes samples(200, 0x11);
  struct Case {
    const char* name;
    Bytes file;
    std::string text;  // the whole text, or the malformed/limit prefix followed by this reason
  };
  // Reasons give the chunk's offset and the bytes left after its header. The first chunk is at
  // byte 12, and for the LIST case 2 + 24 + 208 = 234 bytes follow. An overlong chunk is refused
  // here, whereas an overlong data chunk is played. The 65535-channel case needs arithmetic wider
  // than 16 bits: 65535 * 4 = 262140 would wrap to 65532, exactly the block size the file
  // declares. Unprintable bytes in a chunk id are shown as "?".
  const Case cases[] = {
      // Not a WAVE file at all.
      {"empty", {}, kUnrecognised},
      {"only RIFF", {'R', 'I', 'F', 'F'}, kUnrecognised},
      {"big-endian RIFX", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, kUnrecognised},
      {"an AVI", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, kUnrecognised},
      {"MP3 inside a WAVE", riff({{"fmt ", fmt(0x55, 1, 8000, 1, 0)}, {"data", samples}}), kUnrecognised},
      {"ADPCM", riff({{"fmt ", fmt(2, 1, 8000, 256, 4)}, {"data", samples}}), kUnrecognised},
      {"extensible of a foreign sub-format",
       riff({{"fmt ", fmt_extensible(1, 8000, 2, 16, 16, 1, 22, true)}, {"data", samples}}), kUnrecognised},
      {"40-bit integers", riff({{"fmt ", fmt(1, 1, 8000, 5, 40)}, {"data", samples}}), kUnrecognised},
      {"16-bit floats", riff({{"fmt ", fmt(3, 1, 8000, 2, 16)}, {"data", samples}}), kUnrecognised},
      {"16-bit A-law", riff({{"fmt ", fmt(6, 1, 8000, 2, 16)}, {"data", samples}}), kUnrecognised},
      // Headers that contradict themselves or the size of the file.
      {"a chunk before fmt runs past the end", riff({{"LIST", {1, 2}, 0xFFFFFFF0}, {"fmt ", pcm}, {"data", samples}}),
       kMalformed + "the \"LIST\" chunk at byte 12 declares 4294967280 bytes, but only 234 follow"},
      {"a chunk id of control bytes", riff({{std::string("\x01\x02\xff", 3) + "x", {1, 2}, 1000}, {"fmt ", pcm}}),
       kMalformed + "the \"???x\" chunk at byte 12 declares 1000 bytes, but only 26 follow"},
      {"a file cut short inside its fmt chunk",
       [&] {
         Bytes b = riff({{"fmt ", pcm}});
         // The fmt chunk's contents start at byte 20, after 12 bytes of RIFF header and 8 of chunk
         // header, so cutting at 30 leaves 10 of its 16 bytes.
         b.resize(30);
         return b;
       }(),
       kMalformed + "the \"fmt \" chunk at byte 12 declares 16 bytes, but only 10 follow"},
      {"the file ends inside a chunk header",
       [&] {
         Bytes b = riff({{"fmt ", pcm}});
         // Three letters of an eight-byte chunk header, placed at byte 36, where the fmt chunk
         // ends.
         b.insert(b.end(), {'d', 'a', 't'});
         // Sets the RIFF size to match the longer file, 39 - 8 = 31, so the broken chunk header is
         // the one thing wrong. The value fits in the lowest size byte.
         b[4] = static_cast<unsigned char>(b.size() - 8);
         return b;
       }(),
       kMalformed + "the data ends inside the header of a chunk at byte 36"},
      {"no fmt chunk", riff({{"data", samples}}), kMalformed + "the file has no fmt chunk"},
      {"fmt chunk too short", riff({{"fmt ", Bytes(pcm.begin(), pcm.begin() + 14)}, {"data", samples}}),
       kMalformed + "the fmt chunk is 14 bytes long; at least 16 are needed"},
      {"zero channels", riff({{"fmt ", fmt(1, 0, 8000, 0, 16)}, {"data", samples}}),
       kMalformed + "the file declares no channels"},
      {"zero rate", riff({{"fmt ", fmt(1, 1, 0, 2, 16)}, {"data", samples}}),
       kMalformed + "the file declares a sample rate of 0"},
      {"zero bits", riff({{"fmt ", fmt(1, 1, 8000, 2, 0)}, {"data", samples}}),
       kMalformed + "the file declares 0 bits per sample"},
      {"block size of stereo for mono", riff({{"fmt ", fmt(1, 1, 8000, 4, 16)}, {"data", samples}}),
       kMalformed + "the block size is 4 bytes, but 1 channels of 2 bytes need 2"},
      {"block size zero", riff({{"fmt ", fmt(1, 2, 8000, 0, 16)}, {"data", samples}}),
       kMalformed + "the block size is 0 bytes, but 2 channels of 2 bytes need 4"},
      {"more channels than a block can hold", riff({{"fmt ", fmt(3, 65535, 8000, 65532, 32)}, {"data", samples}}),
       kMalformed + "the block size is 65532 bytes, but 65535 channels of 4 bytes need 262140"},
      {"extensible header cut short", riff({{"fmt ", fmt(0xFFFE, 1, 8000, 2, 16)}, {"data", samples}}),
       kMalformed + "the extensible fmt chunk is 16 bytes long; at least 40 are needed"},
      {"extensible with a short extension",
       riff({{"fmt ", fmt_extensible(1, 8000, 2, 16, 16, 1, 10)}, {"data", samples}}),
       kMalformed + "the extensible fmt chunk has an extension of 10 bytes; 22 are needed"},
      {"more valid bits than the container",
       riff({{"fmt ", fmt_extensible(1, 8000, 3, 24, 32, 1)}, {"data", samples}}),
       kMalformed + "32 valid bits do not fit in a sample of 24 bits"},
      {"extensible container of 12 bits", riff({{"fmt ", fmt_extensible(1, 8000, 2, 12, 12, 1)}, {"data", samples}}),
       kMalformed + "the extensible container of 12 bits is not a whole number of bytes"},
      // Limits and files with nothing to play.
      {"a megahertz sample rate", riff({{"fmt ", fmt(1, 1, 1000000, 2, 16)}, {"data", samples}}),
       kLimit + "a sample rate of 1000000 Hz is above the limit of 768000 Hz"},
      {"no data chunk", riff({{"fmt ", pcm}, {"LIST", {1, 2, 3, 4}}}), kNoStreams},
      {"a file cut short before its data", riff({{"fmt ", pcm}}), kNoStreams},
      {"an empty data chunk", riff({{"fmt ", pcm}, {"data", {}}}), kNoStreams},
      {"an empty data chunk before other chunks", riff({{"fmt ", pcm}, {"data", {}}, {"LIST", {1, 2, 3}}}), kNoStreams},
      {"an empty data chunk before the fmt chunk", riff({{"data", {}}, {"fmt ", pcm}}), kNoStreams},
      {"a streamed header and nothing after it", riff({{"fmt ", pcm}, {"data", {}, 0xFFFFFFFF}}, 0xFFFFFFFF),
       kNoStreams},
      {"less than one frame", riff({{"fmt ", pcm}, {"data", {1}}}), kNoStreams},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_failure(c.file), c.text);
  }
}

// Float files can hold values beyond full scale. They are limited to -1 and 1, NaN becomes
// silence, and 0.25 shows that ordinary values pass unchanged.
TEST(WavDecoder, FloatsOutsideTheRangeAreLimited) {
  Bytes data;
  const float values[] = {2.0f, -3.0f, NAN, 0.25f};
  for (float v : values) {
    std::uint32_t bits;
    // Copies the float's bit pattern into an integer so that put32 can write it, NaN included,
    // without converting the value.
    std::memcpy(&bits, &v, 4);
    put32(data, bits);
  }
  auto sound = decoded(riff({{"fmt ", fmt(3, 1, 8000, 4, 32)}, {"data", data}}));
  ASSERT_TRUE(sound);
  std::vector<float> out = read_all(*sound);
  // Exact equality is meant: a NaN let through would not compare equal to anything, so it could
  // not slip past this check.
  EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.25f}));
}
