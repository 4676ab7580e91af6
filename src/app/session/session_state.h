// The connection to the server: the client, the session number, the login form and
// what the server said about itself and the user.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/json_read.h"

class ApiClient;

struct SessionState {
  std::shared_ptr<ApiClient> api;
  // Raised at every connect and logout; results of jobs started in an earlier session are
  // dropped (after the bookkeeping every result does, see dispatch).
  std::uint64_t session = 0;
  bool logged_in = false;
  std::string password;
  std::string login_message;
  std::optional<std::string> pending_fingerprint;
  bool connecting = false;
  std::string display_name;
  // The user name the login in flight was sent with, and the one of the last successful
  // login: a different user never sees the previous user's report.
  std::string login_user;
  std::string last_user;
  // The server description ("/meta" with "/me" under "me"); null before the first login.
  Json meta;
};
