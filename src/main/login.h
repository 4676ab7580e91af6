// Connecting from the login screen: the cleaned server address, the new client and the
// login worker, and accepting an unknown certificate.
#pragma once
#include <string>
#include <string_view>

#include "main/app.h"

// The typed address as the client's base URL: trimmed, without trailing "/", with https
// and the "/orvanta-api" prefix.
std::string clean_server_url(std::string_view typed);

// Whether "Σύνδεση" is enabled.
bool login_button_enabled(const App& app);

// Starts a login attempt with a fresh client that trusts the accepted fingerprints.
void connect(App& app);

// The logout button: the session ends here at once and on the server in the background.
void logout(App& app);

// The user trusts the shown fingerprint: stored and saved; the password is typed again.
void accept_certificate(App& app, const std::string& fingerprint);
