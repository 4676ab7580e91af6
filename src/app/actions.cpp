/*
 * Dispatches each queued action to its feature's overload by the variant's held type.
 */
#include "app/actions.h"

void apply_action(App& app, Action& action) {
  std::visit([&](auto& a) { apply_feature_action(app, a); }, action);
}

void apply_actions(App& app, Actions& actions) {
  // Applying an action must not push onto this same list, as that could invalidate the loop.
  for (auto& a : actions) apply_action(app, a);
  actions.clear();
}
