/*
 * Picks the handler by the action's type; choosing the page already shown does nothing, so its
 * search text stays and its report is not rerun.
 */
#include "app/actions.h"
#include "app/shell/navigation.h"

void apply_feature_action(App& app, ShellAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::ToggleNavGroup>) {
          toggle_nav_group(app.config, a.title);
        } else if constexpr (std::is_same_v<T, act::ChangePage>) {
          if (a.page != app.page) change_page(app, a.page);
        }
      },
      action);
}
