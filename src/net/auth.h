// The bearer-token session: exchanging a user name and password for a token, and ending it.
#pragma once
#include <string>

#include "net/api_client.h"

// POST "/login" (never with the bearer header); keeps the reply's "token" and returns the
// display name ("name", else the user name as typed).
Result<std::string> login(ApiClient& client, const std::string& username, const std::string& password);

// POST "/logout" with the bearer header; the outcome is ignored and the token forgotten.
void logout(ApiClient& client);
