// What the login screen and the top bar ask for.
#pragma once
#include <string>
#include <variant>

namespace act {
struct Connect {};
struct AcceptCertificate {
  std::string fingerprint;
};
struct Logout {};
}  // namespace act

using SessionAction = std::variant<act::Connect, act::AcceptCertificate, act::Logout>;
