// Stand-ins until the call window and its player are built: no audio output yet, and
// empty detail tables.
#include "app/call_detail/call_detail_state.h"

struct AudioPlayer::Impl {};

AudioPlayer::AudioPlayer(std::unique_ptr<Impl> impl, std::string label) : impl_(std::move(impl)), label_(std::move(label)) {}
AudioPlayer::AudioPlayer(AudioPlayer&&) noexcept = default;
AudioPlayer& AudioPlayer::operator=(AudioPlayer&&) noexcept = default;
AudioPlayer::~AudioPlayer() = default;

std::variant<AudioPlayer, std::string> play_audio_bytes(std::vector<unsigned char>, std::string) {
  return std::string("δεν υπάρχει έξοδος ήχου");
}

std::pair<Table, Table> build_call_detail(const Json&) {
  return {new_table("det_legs", "", {}), new_table("det_ev", "", {})};
}
