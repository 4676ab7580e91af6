// The session: connecting from the login screen (the cleaned server address, a new client,
// the login worker), accepting an unknown certificate, the login's answer, and logout.
#pragma once
#include <string>
#include <string_view>

#include "app/app.h"

// The typed address as the client's base URL: trimmed, without trailing "/", with https
// and the "/orvanta-api" prefix.
std::string clean_server_url(std::string_view typed);

// Whether "Σύνδεση" is enabled.
bool login_button_enabled(const SessionState& s, const Config& c);

// Starts a login attempt with a fresh client that trusts the accepted fingerprints. A new
// session: results still arriving for the previous one are dropped.
void connect(App& app);

// The logout button: the session ends here at once and on the server in the background.
// What came from the server for this user goes; the page, the criteria, the description,
// the settings and the live fields stay.
void logout(App& app);

// The user trusts the shown fingerprint: stored and saved; the password is typed again.
void accept_certificate(App& app, const std::string& fingerprint);
