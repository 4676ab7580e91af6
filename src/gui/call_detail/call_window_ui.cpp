// The call window over the current page: the error line, the spinner while the detail
// request runs, the recording row, then the two tables (or, in the recording-only form,
// the button that opens the full window).
#include "gui/call_detail/call_window_ui.h"

#include <imgui.h>

#include "app/call_detail/call_window.h"
#include "gui/call_detail/call_events_table_ui.h"
#include "gui/call_detail/recording_player_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {

void call_details_window_ui(App& app, act::CallWindowRequests& req) {
  CallDetailState& call = *app.call.open_call;
  if (!call.error.empty()) {
    label_wrapped(call.error, &colors::error);
    layout_item("label", "call_error", call.error);
  }
  if (!call.reply) {
    if (waiting_for_reply(call)) spinner();
    return;
  }
  recording_player_ui(*call.reply, app.call.recording_player, call, req, app.ui);
  if (call.recording_only) {
    if (ImGui::SmallButton(ui_text("Λεπτομέρειες κλήσης…").c_str())) req.show_details = true;
    layout_item("button", "Λεπτομέρειες κλήσης…");
    hover_hand("Γεγονότα και σκέλη της κλήσης");
    return;
  }
  ImGui::Separator();
  if (!call.tables) return;
  ImGui::BeginChild("call_tables", ImVec2(0, 0), false);
  show_call_events_table(*call.tables);
  ImGui::EndChild();
}

}  // namespace

void call_window_ui(App& app, Actions& out) {
  if (!app.call.open_call) return;
  CallWindowForm form = call_window_form(app.call.open_call->recording_only);
  place_floating_window(form.title, {form.x, form.y, form.width, form.height});
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse;
  if (!form.resizable) flags |= ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoResize;
  bool open = true;
  act::CallWindowRequests req;
  if (ImGui::Begin(form.title, &open, flags)) call_details_window_ui(app, req);
  ImGui::End();
  keep_floating_window_inside(form.title);
  req.closed = !open;
  if (req.show_details || req.play || req.stop || req.save || req.closed) out.push_back(req);
}
