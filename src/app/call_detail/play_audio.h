// Playing a sound held in memory (a call recording, the wallboard chime) on the default output.
#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio.h"

// Opens the default output, reads `bytes` as a WAVE file and starts playing it at once;
// the player, or the failure text of the output or of the decoder. The bytes are kept by
// the player for as long as it plays.
std::variant<AudioPlayer, std::string> play_audio_bytes(std::vector<unsigned char> bytes, std::string label);
// The same over bytes shared with others (a kept recording): the player holds a
// reference to them, never a copy, so starting it costs the same for any file size.
std::variant<AudioPlayer, std::string> play_audio_shared(std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                         std::string label);
