// What a call link and the call window ask for.
#pragma once
#include <string>
#include <variant>

namespace act {
struct OpenCallLink {
  std::string link;
};
struct RequestRecording {};
struct StopPlayback {};
struct SaveRecording {};
struct CloseCallWindow {};
}  // namespace act

using CallAction =
    std::variant<act::OpenCallLink, act::RequestRecording, act::StopPlayback, act::SaveRecording, act::CloseCallWindow>;
