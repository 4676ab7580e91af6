// Our WAVE (RIFF) reader: unsigned 8-bit, signed 16/24/32-bit integer PCM (and widths in
// between), 32/64-bit float, A-law and µ-law, plain or WAVE_FORMAT_EXTENSIBLE, any channel
// count and rate. Only the header is read up front; samples are converted when asked for.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio.h"

enum class WavEncoding { UnsignedInt, SignedInt, Float, ALaw, MuLaw };

struct WavFormat {
  WavEncoding encoding = WavEncoding::SignedInt;
  int bytes_per_sample = 2;  // container size of one sample
  int channels = 0;
  int sample_rate = 0;
  bool extensible = false;
  std::uint64_t frames = 0;
};

using SharedBytes = std::shared_ptr<const std::vector<unsigned char>>;

class WavSound final : public PcmSource {
 public:
  WavSound(SharedBytes bytes, std::size_t data_offset, WavFormat format);
  int channels() const override { return format_.channels; }
  int sample_rate() const override { return format_.sample_rate; }
  std::uint64_t frame_count() const override { return format_.frames; }
  void read(std::uint64_t first, std::size_t count, float* out) const override;
  const WavFormat& format() const { return format_; }

 private:
  SharedBytes bytes_;  // never changed, so players of one file can share it
  std::size_t data_offset_;
  WavFormat format_;
};

// Reads the header of a WAVE file held in `bytes` (kept by the sound). Recordings streamed
// or cut short play what is there: the RIFF size is ignored, and a "data" size past the end
// of the file, or 0xFFFFFFFF or 0 with no chunk after the samples, means "to the end of the
// file" (whole frames). On failure, the text for the user:
//   not RIFF/WAVE, or samples of another kind   "The format of the data has not been recognized."
//   a header that contradicts itself or the size "The stream contained malformed data ...: {reason}"
//   a sample rate above 768 kHz                  "A default or user-defined limit was reached ...: {reason}"
//   no data chunk, or no whole frame in it       "No streams were found by the decoder."
std::variant<std::unique_ptr<WavSound>, std::string> decode_wav(SharedBytes bytes);
std::variant<std::unique_ptr<WavSound>, std::string> decode_wav(std::vector<unsigned char> bytes);
