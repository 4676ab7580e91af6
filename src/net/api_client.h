// The HTTPS client of the companion server: base URL, pinned certificates, bearer token,
// and the four request operations. All of them block: call them from worker threads only.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/downloaded_file.h"
#include "net/http.h"
#include "net/pin_verifier.h"
#include "base/result.h"
#include "base/compact_json.h"
#include "base/json_read.h"

constexpr std::size_t kMaxDownloadBytes = 50'000'000;

class ApiClient {
 public:
  std::string base_url;  // scheme, host and "/orvanta-api", no trailing "/"
  std::shared_ptr<PinVerifier> verifier;
  // Declared after the verifier: its connections go before the verifier they point at.
  std::unique_ptr<ConnectionPool> agent;
  mutable std::mutex token_lock;
  std::string token;  // empty: no session
  // 8 s and 180 s; tests shorten them before the first request.
  std::atomic<std::int64_t> connect_timeout_ms{8000};
  std::atomic<std::int64_t> total_timeout_ms{180000};
};

std::shared_ptr<ApiClient> new_api_client(std::string url, std::vector<std::string> pins);

std::string bearer_token(const ApiClient& client);
void set_bearer_token(ApiClient& client, std::string token);
// Adds "Authorization: Bearer {token}" when the client holds a token.
void add_auth_header(const ApiClient& client, std::vector<std::string>& headers);

// `value` as one path segment: everything but letters, digits and "-._~" percent-encoded,
// and the dots too when the value is "." or "..".
std::string encode_path_segment(std::string_view value);

// A failed request: an error status with its body, or a transport failure.
struct RequestFailure {
  long status = 0;          // 0: no HTTP status arrived
  std::string body;         // the error reply's body
  std::string description;  // the transport failure, one line
};

ApiError map_api_error(const ApiClient& client, const RequestFailure& failure);

// The whole body as one JSON value, or NetworkError "Failed to read JSON: ...".
Result<Json> parse_json_reply(const std::string& body);

// One exchange with `base_url` + `path`. Error statuses and transport failures come back
// mapped; `file_reply` caps the body at kMaxDownloadBytes.
Result<HttpReply> exchange(const ApiClient& client, const char* method, const std::string& path,
                           const std::optional<Json>& body, bool with_auth, bool file_reply);

Result<Json> get_json(const ApiClient& client, const std::string& path);
Result<Json> post_json(const ApiClient& client, const std::string& path, const Json& body);
// The same, the reply kept in the compact form report pages read (no other DOM is built).
Result<CompactJson> post_json_compact(const ApiClient& client, const std::string& path, const Json& body);
Result<DownloadedFile> post_json_download(const ApiClient& client, const std::string& path, const Json& body);
Result<DownloadedFile> get_download(const ApiClient& client, const std::string& path);
Result<DownloadedFile> read_download(const HttpReply& reply);
