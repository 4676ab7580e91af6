// What a call link and the call window ask for.
#pragma once
#include <string>
#include <variant>

namespace act {
struct OpenCallLink {
  std::string link;
};
// The call window's requests of one frame, applied after it in this order: leave the
// recording-only form, download and play, stop, save, close.
struct CallWindowRequests {
  bool show_details = false;
  bool play = false;
  bool stop = false;
  bool save = false;
  bool closed = false;
};
}  // namespace act

using CallAction = std::variant<act::OpenCallLink, act::CallWindowRequests>;
