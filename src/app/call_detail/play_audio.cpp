// Output first, then the decoder: a machine without sound fails the same way whatever it
// was asked to play, and the output is closed again when the data cannot be decoded.
#include "app/call_detail/play_audio.h"

#include <memory>
#include <utility>

#include "app/call_detail/wav_decoder.h"

std::variant<AudioPlayer, std::string> play_audio_bytes(std::vector<unsigned char> bytes, std::string label) {
  return play_audio_shared(std::make_shared<const std::vector<unsigned char>>(std::move(bytes)), std::move(label));
}

std::variant<AudioPlayer, std::string> play_audio_shared(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                         std::string label) {
  auto output = open_audio_output();
  if (auto* text = std::get_if<std::string>(&output)) return std::move(*text);
  auto decoded = decode_wav(std::move(bytes));
  if (auto* text = std::get_if<std::string>(&decoded)) return std::move(*text);  // drops (closes) the output
  std::unique_ptr<PcmSource> sound = std::move(std::get<std::unique_ptr<WavSound>>(decoded));
  return start_playback(std::move(std::get<AudioOutput>(output)), std::move(sound), std::move(label));
}
