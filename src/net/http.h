// One HTTP/1.1 exchange over libcurl with the program's TLS rules (pinned certificate,
// TLS 1.2/1.3, no proxy, no TLS session reuse), and the pool of curl handles through which
// one client keeps its connections open between requests.
#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "net/pin_verifier.h"

struct HttpReply {
  long status = 0;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // of the final reply, in order
};

// The first header of that name (names compare without regard to case).
std::optional<std::string> find_header(const HttpReply& reply, std::string_view name);

struct HttpRequest {
  std::string method = "GET";               // "GET" or "POST"
  std::string url;
  std::vector<std::string> headers;         // "Name: value"
  std::optional<std::string> body;          // POST body; none: the POST carries no body
  std::size_t max_body = 0;                 // longer replies fail; 0: no limit
};

struct TransportFailure {
  std::string description;  // one line
  bool too_large = false;   // the reply passed `max_body`
};

struct HttpTimeouts {
  std::chrono::milliseconds connect{8000};
  std::chrono::milliseconds total{180000};  // the whole request, redirects included
};

constexpr int kMaxRedirects = 5;

// Idle curl handles of one client; each keeps its connection alive for the next request.
class ConnectionPool {
 public:
  ConnectionPool() = default;
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;
  ~ConnectionPool();
  void* take();
  void give(void* handle);

 private:
  std::mutex lock_;
  std::vector<void*> idle_;
};

// Performs the request, following up to five redirects to https addresses only (the
// "Authorization" header is not carried over). Error statuses are replies, not failures.
std::variant<HttpReply, TransportFailure> perform_http(ConnectionPool& pool, PinVerifier& verifier,
                                                       const HttpTimeouts& timeouts, HttpRequest request);
