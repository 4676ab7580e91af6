// Results of live polls and call actions.
#include "app/dispatch.h"
#include "app/live/live.h"
#include "app/wallboard/chime_rule.h"
#include "model/format.h"

void apply_live_loaded(App& app, LiveLoaded& m) {
  // The in-flight flag was cleared when the message was settled, whatever its session.
  LiveState& l = app.live;
  if (!m.result) {
    // 401 ends the session; any other failure keeps the snapshot and its age.
    show_or_expire(app, m.result.error(), l.live_error);
    return;
  }
  Json& reply = m.result.value();
  apply_chime_rule(app.wallboard, app.config, reply);
  l.live_snapshot = std::move(reply);
  l.live_snapshot_time = Clock::now();
  l.live_error.clear();
}

void apply_live_action_done(App& app, LiveActionDone& m) {
  LiveState& l = app.live;
  if (!m.result) {
    // Shown like any error, 401 included: an action never ends the session. It has a line
    // of its own, which the forced poll below leaves alone: the user sees the refusal
    // until they act again.
    l.live_info.clear();
    l.live_action_error = api_error_text(m.result.error());
  } else {
    l.live_info = "✓ " + json_text(member(m.result.value(), "detail"));
  }
  poll_live(l, job_context(app), true);
}
