/*
 * Turns what was typed on the login screen into a running session and takes that session apart
 * again. connect cleans the address, replaces the client, raises the session number and hands the
 * credentials to a background login. logout clears the user's state locally without waiting for
 * the server. accept_certificate only stores the fingerprint; the next connect passes it to the
 * new client.
 */
#include "main/login.h"

#include "api/api_client.h"
#include "api/workers.h"
#include "model/format.h"
#include "reports/report_run.h"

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

void connect(App& app) {
  app.config.url = clean_server_url(app.config.url);
  std::vector<std::string> pins = app.config.extra_pins;
  app.api = new_api_client(app.config.url, std::move(pins));
  // A new session: results still arriving for the previous client are dropped.
  app.session += 1;
  app.connecting = true;
  app.login_message.clear();
  std::string user = app.config.username;
  std::string password = std::move(app.password);
  // A moved-from string has an unspecified value, so the field is cleared explicitly.
  app.password.clear();
  start_login(job_context(app), std::move(user), std::move(password));
}

void logout(App& app) {
  if (app.api) start_logout(app.api);
  app.logged_in = false;
  app.loaded_report.reset();
  app.view.reset();
  // The next person at the desk must not see, play, export or overwrite this user's work.
  app.player.reset();
  app.chime_player.reset();
  app.call_detail.reset();
  app.queue_picker_open = false;
  app.agent_picker_open = false;
  app.save_dialog_open = false;
  app.wizard.reset();
  app.password.clear();
  app.user_password.clear();
  app.report_title.clear();
  app.loaded_saved_id.reset();
  // erase by key throws on a JSON value that is not an object, and the record is null when nothing
  // is being edited.
  if (app.admin_record.is_object()) {
    app.admin_record.erase("pb_password");
    app.admin_record.erase("pb2_password");
  }
}

void accept_certificate(App& app, const std::string& fingerprint) {
  app.config.extra_pins.push_back(fingerprint);
  save_config(app.config);
  app.pending_fingerprint.reset();
  app.login_message = "Το πιστοποιητικό αποθηκεύτηκε. Πληκτρολογήστε ξανά τον κωδικό.";
}
