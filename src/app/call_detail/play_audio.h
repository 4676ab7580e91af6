// Playing a sound held in memory (a call recording, the wallboard chime) on the default output.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/audio.h"

// Opens the default output, reads `bytes` as a WAVE file and starts playing it at once;
// the player, or the failure text of the output or of the decoder. The bytes are kept by
// the player for as long as it plays.
std::variant<AudioPlayer, std::string> play_audio_bytes(std::vector<unsigned char> bytes, std::string label);
