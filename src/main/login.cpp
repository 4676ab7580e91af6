#include "main/login.h"

#include "model/format.h"

std::string clean_server_url(std::string_view typed) {
  std::string url = trim_unicode(typed);
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
    url = "https://" + url;
  else if (url.rfind("http://", 0) == 0)
    url = "https://" + url.substr(7);
  if (url.find("/orvanta-api") == std::string::npos) url += "/orvanta-api";
  return url;
}

bool login_button_enabled(const App& app) {
  return !app.connecting && !app.config.username.empty() && !trim_unicode(app.config.url).empty();
}

void connect(App&) {
  // The server client arrives with the connection layer.
}

void accept_certificate(App& app, const std::string& fingerprint) {
  app.config.extra_pins.push_back(fingerprint);
  save_config(app.config);
  app.pending_fingerprint.reset();
  app.login_message = "Το πιστοποιητικό αποθηκεύτηκε. Πληκτρολογήστε ξανά τον κωδικό.";
}
