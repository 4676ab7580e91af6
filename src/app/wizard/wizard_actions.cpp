/*
 * Carries out the wizard's two requests: opening a new wizard from the current report criteria and
 * metadata, and finishing the one that is open.
 */
#include "app/actions.h"
#include "app/app.h"
#include "app/wizard/wizard.h"

void apply_feature_action(App& app, WizardAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::OpenWizard>) {
          open_report_wizard(app.wizard, app.reports.criteria, app.session.meta);
        } else if constexpr (std::is_same_v<T, act::FinishWizard>) {
          wizard_finished(app);
        }
      },
      action);
}
