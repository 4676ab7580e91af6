// What the drawing asks for: typed actions collected during a frame and applied after it,
// in the order they were pushed. Drawing never starts work in the middle of a widget.
#pragma once
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "base/json_read.h"
#include "model/pages.h"

struct App;

namespace act {
struct Connect {};
struct AcceptCertificate {
  std::string fingerprint;
};
struct Logout {};
struct ToggleNavGroup {
  std::string title;
};
struct ChangePage {
  Page page;
};
struct RunReport {};
struct RebuildView {};
struct OpenCallLink {
  std::string link;
};
struct SortTable {
  std::size_t table = 0;  // counted over the page's tables in order
  std::size_t column = 0;
};
struct OpenWizard {};
struct FinishWizard {};
struct SaveReport {};
struct RequestRecording {};
struct StopPlayback {};
struct SaveRecording {};
struct CloseCallWindow {};
struct SendLiveAction {
  Json body;
};
struct ReloadAdmin {};
struct AdminWrite {
  std::string path;
  Json body;
  std::vector<std::string> reload;
};
}  // namespace act

using Action = std::variant<act::Connect, act::AcceptCertificate, act::Logout, act::ToggleNavGroup, act::ChangePage,
                            act::RunReport, act::RebuildView, act::OpenCallLink, act::SortTable, act::OpenWizard,
                            act::FinishWizard, act::SaveReport, act::RequestRecording, act::StopPlayback,
                            act::SaveRecording, act::CloseCallWindow, act::SendLiveAction, act::ReloadAdmin,
                            act::AdminWrite>;

using Actions = std::vector<Action>;

void apply_action(App& app, Action& action);
// Applies and empties the list.
void apply_actions(App& app, Actions& actions);
