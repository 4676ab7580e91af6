#include "app/actions.h"
#include "app/admin/admin.h"
#include "app/admin/logo.h"
#include "app/admin/settings_page.h"
#include "app/app.h"

void apply_feature_action(App& app, AdminAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::ReloadAdmin>) {
          load_resources(app.admin, job_context(app), page_resources(app.page));
        } else if constexpr (std::is_same_v<T, act::AdminWrite>) {
          post_and_reload(app.admin, job_context(app), std::move(a.path), std::move(a.body), std::move(a.reload));
        } else if constexpr (std::is_same_v<T, act::SaveSettings>) {
          save_settings(app);
        } else if constexpr (std::is_same_v<T, act::PickLogo>) {
          pick_logo(app.admin);
        }
      },
      action);
}
