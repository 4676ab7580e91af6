/*
 * Picks the handler by the type the variant holds; a Connect is ignored while session.connecting
 * is set, so a second click starts no second attempt.
 */
#include "app/actions.h"
#include "app/session/login.h"

void apply_feature_action(App& app, SessionAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::Connect>) {
          if (!app.session.connecting) connect(app);
        } else if constexpr (std::is_same_v<T, act::AcceptCertificate>) {
          accept_certificate(app, a.fingerprint);
        } else if constexpr (std::is_same_v<T, act::Logout>) {
          logout(app);
        }
      },
      action);
}
