#include "net/auth.h"

Result<std::string> login(ApiClient& client, const std::string& username, const std::string& password) {
  Json body = Json::object();
  body["password"] = password;
  body["username"] = username;
  auto reply = exchange(client, "POST", "/login", body, false, false);
  if (!reply) return reply.error();
  auto parsed = parse_json_reply(reply.value().body);
  if (!parsed) return parsed.error();
  const Json& j = parsed.value();
  const Json& token = member(j, "token");
  set_bearer_token(client, token.is_string() ? token.get<std::string>() : std::string());
  const Json& name = member(j, "name");
  return name.is_string() ? name.get<std::string>() : username;
}

void logout(ApiClient& client) {
  (void)exchange(client, "POST", "/logout", std::nullopt, true, false);
  set_bearer_token(client, std::string());
}
