/*
 * Applies administration actions by the type held in the variant, decided at compile time for each
 * alternative. Reads and writes go through load_resources and post_and_reload with a fresh job
 * context. A write that needs consent takes two actions: the question is stored with its write,
 * and the answer later sends or drops it.
 */
#include "app/actions.h"
#include "app/admin/admin.h"
#include "app/admin/logo.h"
#include "app/admin/settings_page.h"
#include "app/app.h"
#include "app/reports/report_run.h"
#include "app/reports/saved_reports.h"

void apply_feature_action(App& app, AdminAction& action) {
  AdminState& admin = app.admin;
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::ReloadAdmin>) {
          load_resources(admin, job_context(app), page_resources(app.page));
        } else if constexpr (std::is_same_v<T, act::AdminWrite>) {
          post_and_reload(admin, job_context(app), std::move(a));
        } else if constexpr (std::is_same_v<T, act::OpenSavedReport>) {
          admin.admin_form.password_input.clear();  // the page is left
          // The saved definition must be applied before the run, which works from the report state
          // and page it sets.
          apply_saved_report(app.reports, app.page, app.session.meta, a.definition);
          run_report(app.reports, app.page, app.session.meta, job_context(app));
        } else if constexpr (std::is_same_v<T, act::AskAdminConfirm>) {
          admin.admin_confirm = std::move(a.confirm);
          // Stamped after the move, which replaces the whole question along with any session value
          // it held.
          admin.admin_confirm->session = app.session.session;
        } else if constexpr (std::is_same_v<T, act::AnswerAdminConfirm>) {
          // An answer with no question pending, such as a second one, does nothing.
          if (!admin.admin_confirm) return;
          AdminConfirm c = std::move(*admin.admin_confirm);
          admin.admin_confirm.reset();
          if (a.yes) post_and_reload(admin, job_context(app), std::move(c.write));
        } else if constexpr (std::is_same_v<T, act::SaveSettings>) {
          save_settings(app);
        } else if constexpr (std::is_same_v<T, act::PickLogo>) {
          pick_logo(app.admin);
        }
      },
      action);
}
