/*
 * Carries out what a live page asked for: a call action is posted to the server, a changed own
 * extension rewrites the settings file.
 */
#include "app/actions.h"
#include "app/app.h"
#include "app/live/live.h"

void apply_feature_action(App& app, LiveAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::SendLiveAction>)
          send_live_action(app.live, job_context(app), a.action);
        else if constexpr (std::is_same_v<T, act::SaveOwnExtension>)
          save_config(app.config);
      },
      action);
}
