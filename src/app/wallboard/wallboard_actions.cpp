/*
 * Runs each wallboard request on the app through a branch chosen at compile time; a new action
 * type without a branch compiles and does nothing.
 */
#include "app/wallboard/wallboard_actions.h"

#include "app/actions.h"
#include "app/app.h"
#include "app/wallboard/chime_rule.h"

void apply_feature_action(App& app, WallboardAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::SaveWallboardChoices>) {
          save_config(app.config);
        } else if constexpr (std::is_same_v<T, act::PlayChime>) {
          start_chime(app.wallboard);
        }
      },
      action);
}
