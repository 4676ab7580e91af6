#include "app/actions.h"
#include "app/admin/admin.h"
#include "app/app.h"

void apply_feature_action(App& app, AdminAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::ReloadAdmin>) {
          load_resources(app.admin, job_context(app), page_resources(app.page));
        } else if constexpr (std::is_same_v<T, act::AdminWrite>) {
          post_and_reload(app.admin, job_context(app), std::move(a.path), std::move(a.body), std::move(a.reload));
        }
      },
      action);
}
