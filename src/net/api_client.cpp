#include "net/api_client.h"

#include "net/file_names.h"

namespace {
std::string compact(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

ApiError network_error(std::string text) { return ApiError{ApiErrorKind::NetworkError, std::move(text)}; }
}  // namespace

std::shared_ptr<ApiClient> new_api_client(std::string url, std::vector<std::string> pins) {
  auto client = std::make_shared<ApiClient>();
  while (!url.empty() && url.back() == '/') url.pop_back();
  client->base_url = std::move(url);
  client->verifier = std::make_shared<PinVerifier>();
  client->verifier->pins = std::move(pins);
  client->agent = std::make_unique<ConnectionPool>();
  return client;
}

std::string bearer_token(const ApiClient& client) {
  std::lock_guard lock(client.token_lock);
  return client.token;
}

void set_bearer_token(ApiClient& client, std::string token) {
  std::lock_guard lock(client.token_lock);
  client.token = std::move(token);
}

void add_auth_header(const ApiClient& client, std::vector<std::string>& headers) {
  std::lock_guard lock(client.token_lock);
  if (!client.token.empty()) headers.push_back("Authorization: Bearer " + client.token);
}

std::string encode_path_segment(std::string_view value) {
  static const char hex[] = "0123456789ABCDEF";
  bool dots_only = value == "." || value == "..";
  std::string out;
  for (unsigned char c : value) {
    if (is_unreserved(c) && !(dots_only && c == '.')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

ApiError map_api_error(const ApiClient& client, const RequestFailure& failure) {
  if (failure.status == 0) {
    if (failure.description.find("UNTRUSTED_CERT") != std::string::npos)
      return ApiError{ApiErrorKind::UntrustedCert, client.verifier ? seen_fingerprint(*client.verifier) : ""};
    return network_error(failure.description);
  }
  const Json reply = parse_json_or_null(failure.body);
  std::string message = text(reply, "error");
  // An empty "error" says no more than a missing one.
  if (message.empty()) message = "HTTP " + std::to_string(failure.status);
  return ApiError{failure.status == 401 ? ApiErrorKind::Unauthorized : ApiErrorKind::ServerError, message};
}

Result<Json> parse_json_reply(const std::string& body) {
  try {
    return Json::parse(body);
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at ..." reads better without the tag.
    if (!what.empty() && what.front() == '[')
      if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return network_error("Failed to read JSON: " + what);
  }
}

Result<HttpReply> exchange(const ApiClient& client, const char* method, const std::string& path,
                           const std::optional<Json>& body, bool with_auth, bool file_reply) {
  HttpRequest req;
  req.method = method;
  req.url = client.base_url + path;
  if (with_auth) add_auth_header(client, req.headers);
  if (body) {
    req.headers.push_back("Content-Type: application/json");
    req.body = compact(*body);
  }
  req.max_body = file_reply ? kMaxDownloadBytes : 0;
  HttpTimeouts t{std::chrono::milliseconds(client.connect_timeout_ms.load()),
                 std::chrono::milliseconds(client.total_timeout_ms.load())};
  auto out = perform_http(*client.agent, *client.verifier, t, std::move(req));
  if (auto* fail = std::get_if<TransportFailure>(&out)) {
    if (fail->too_large) return network_error(fail->description);
    return map_api_error(client, RequestFailure{0, "", fail->description});
  }
  auto& reply = std::get<HttpReply>(out);
  if (reply.status >= 400) return map_api_error(client, RequestFailure{reply.status, std::move(reply.body), ""});
  return std::move(reply);
}

Result<Json> get_json(const ApiClient& client, const std::string& path) {
  auto reply = exchange(client, "GET", path, std::nullopt, true, false);
  if (!reply) return reply.error();
  return parse_json_reply(reply.value().body);
}

Result<Json> post_json(const ApiClient& client, const std::string& path, const Json& body) {
  auto reply = exchange(client, "POST", path, body, true, false);
  if (!reply) return reply.error();
  return parse_json_reply(reply.value().body);
}

Result<CompactJson> post_json_compact(const ApiClient& client, const std::string& path, const Json& body) {
  auto reply = exchange(client, "POST", path, body, true, false);
  if (!reply) return reply.error();
  return parse_compact_json(reply.value().body);
}

Result<DownloadedFile> post_json_download(const ApiClient& client, const std::string& path, const Json& body) {
  auto reply = exchange(client, "POST", path, body, true, true);
  if (!reply) return reply.error();
  return read_download(reply.value());
}

Result<DownloadedFile> get_download(const ApiClient& client, const std::string& path) {
  auto reply = exchange(client, "GET", path, std::nullopt, true, true);
  if (!reply) return reply.error();
  return read_download(reply.value());
}

Result<DownloadedFile> read_download(const HttpReply& reply) {
  // The body was read whole, within the limit, while the reply arrived; a longer one never
  // gets here.
  if (reply.body.size() > kMaxDownloadBytes)
    return network_error("το αρχείο ξεπερνά το όριο των " + std::to_string(kMaxDownloadBytes) + " bytes");
  DownloadedFile file;
  auto header = find_header(reply, "Content-Disposition");
  file.name = download_file_name(header ? std::optional<std::string_view>(*header) : std::nullopt);
  file.bytes.assign(reply.body.begin(), reply.body.end());
  return file;
}
