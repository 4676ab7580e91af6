/*
 * Sends a request through a pooled libcurl handle and steps through redirects itself. perform_http
 * takes a handle, and on each hop perform_once resets it, sets every option again and runs the
 * transfer while the callbacks fill the reply. What comes out is a reply or a one-line failure,
 * and the handle returns to the pool with its connection, which a later request can reuse. The pin
 * check reports a refusal through a thread-local flag, so clearing it, transferring and reading it
 * must happen in that order on one thread.
 */
#include "net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace {
// Bounds the idle handles, not those in use: with 100 parked, the next one given back is
// destroyed.
constexpr std::size_t kMaxIdleHandles = 100;

// The TLS suites and groups, in order of preference.
constexpr const char* kTls13Suites = "TLS_AES_256_GCM_SHA384:TLS_AES_128_GCM_SHA256:TLS_CHACHA20_POLY1305_SHA256";
constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-CHACHA20-POLY1305:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-RSA-CHACHA20-POLY1305";
constexpr const char* kGroups = "X25519:P-256:P-384";

// Must run before the first easy handle is made. Threads that arrive together wait here until the
// one initialisation is done.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Folds ASCII letters only, so the process locale cannot change how header names and schemes
// compare.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The size test comes first because std::equal is given no end for `b` and would read past a
// shorter one.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool istarts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

// Turns "a\r\nb\n" into "a  b": each line break becomes a space, and only trailing spaces are
// trimmed.
std::string one_line(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What on_body needs during a transfer. `too_large` lets perform_once tell the size limit from
// other failures, since curl reports just a write error for it.
struct Sink {
  HttpReply* reply;
  std::size_t max_body;
  bool too_large = false;
};

size_t on_body(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t len = size * n;
  // The limit itself is allowed: with max_body 10 and 8 bytes held, a chunk of 2 is kept and a
  // chunk of 3 ends the transfer with none of it appended.
  if (sink->max_body && sink->reply->body.size() + len > sink->max_body) {
    sink->too_large = true;
    return 0;  // aborts the transfer
  }
  sink->reply->body.append(data, len);
  return len;
}

// curl hands over one header line per call, not null-terminated, the status line and the closing
// blank line included. The blank line has no colon and is passed over; repeated names are kept as
// separate entries.
size_t on_header(char* data, size_t size, size_t n, void* user) {
  auto* reply = static_cast<HttpReply*>(user);
  size_t len = size * n;
  std::string_view line(data, len);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (istarts_with(line, "HTTP/")) {
    reply->headers.clear();  // an interim or redirect reply's headers are not the final ones
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    reply->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return len;
}

// curl calls this after applying its own TLS options and before the handshake, so the verify mode
// set here overrides the one that CURLOPT_SSL_VERIFYPEER 0 left.
CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* user) {
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  install_pin_verifier(ctx, static_cast<PinVerifier*>(user));
  return CURLE_OK;
}

// Owns the list for the length of perform_once. curl keeps just the pointer to it, so the list has
// to outlive the transfer.
struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void add(const std::string& h) { list = curl_slist_append(list, h.c_str()); }
};

bool is_redirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Removes every entry of that name. The colon test keeps longer names: for "Authorization" (13
// characters), "Authorization-Extra: x" stays because its character at index 13 is "-".
void drop_header(std::vector<std::string>& headers, std::string_view name) {
  std::erase_if(headers, [&](const std::string& h) {
    return h.size() > name.size() && h[name.size()] == ':' && iequals(std::string_view(h).substr(0, name.size()), name);
  });
}

// One exchange on one handle, no redirects followed.
std::variant<HttpReply, TransportFailure> perform_once(CURL* h, PinVerifier& verifier, const HttpTimeouts& t,
                                                       std::chrono::milliseconds total, const HttpRequest& req,
                                                       std::string* redirect_to) {
  // Clears the options of the previous request or hop but keeps the live connection, which is what
  // makes pooling worthwhile.
  curl_easy_reset(h);
  HttpReply reply;
  Sink sink{&reply, req.max_body};
  char errbuf[CURL_ERROR_SIZE] = {0};
  HeaderList headers;
  for (const auto& header : req.headers) headers.add(header);
  // A name with nothing after the colon tells curl to leave out a header it would otherwise add.
  headers.add("Expect:");  // small bodies: no 100-continue round trip
  bool post = req.method == "POST";
  if (post && !req.body) headers.add("Content-Type:");  // no form type on an empty POST

  curl_easy_setopt(h, CURLOPT_URL, req.url.c_str());
  // Requests run on several threads, and curl's signal-based timeouts are not usable there.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // never a proxy, whatever the environment says
  // Redirects come back as replies, so perform_http can check each target before anything is sent
  // to it.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connect.count()));
  // `total` is what remains of the whole request's time, not a fresh allowance. It must be above
  // zero, as curl reads 0 as no limit.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
  // The two constants occupy different bits: the first sets the lowest version, the second the
  // highest.
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
  curl_easy_setopt(h, CURLOPT_TLS13_CIPHERS, kTls13Suites);
  curl_easy_setopt(h, CURLOPT_SSL_CIPHER_LIST, kTls12Suites);
  curl_easy_setopt(h, CURLOPT_SSL_EC_CURVES, kGroups);
  // The pin check replaces the authorities; it is installed in every new TLS context.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, on_ssl_context);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &verifier);
  // A resumed TLS session skips the certificate check; every connection does a full handshake.
  curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  if (post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    static const char kEmpty[] = "";
    // The explicit size lets a body contain zero bytes. curl does not copy the data, so `req.body`
    // must stay unchanged until the transfer ends. A null pointer would make curl ask its read
    // callback for the body, hence kEmpty for an empty POST.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body ? req.body->size() : 0));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.body ? req.body->data() : kEmpty);
  } else {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  }

  // An earlier request or hop on this thread may have left the flag set. The handshake runs inside
  // curl_easy_perform on this same thread.
  reset_pin_refusal();
  CURLcode code = curl_easy_perform(h);
  // The handle must not point at this frame's buffers once it is back in the pool.
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
  if (code != CURLE_OK) {
    if (sink.too_large)
      return TransportFailure{"το αρχείο ξεπερνά το όριο των " + std::to_string(req.max_body) + " bytes", true};
    // curl does not fill errbuf for every error; the generic text of the code stands in when it is
    // empty.
    std::string text = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
    if (pin_refused_here()) text = "UNTRUSTED_CERT: " + text;
    return TransportFailure{one_line(text)};
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
  // curl resolves a relative Location against the request's URL. The string belongs to the handle,
  // so it is copied before the next reset. A redirect status without a Location leaves this null
  // and is returned as an ordinary reply.
  char* location = nullptr;
  if (is_redirect(reply.status) && curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
    *redirect_to = location;
  return reply;
}
}  // namespace

// A header that is present but blank gives an empty string, which differs from nullopt for a
// missing one.
std::optional<std::string> find_header(const HttpReply& reply, std::string_view name) {
  for (const auto& [k, v] : reply.headers)
    if (iequals(k, name)) return v;
  return std::nullopt;
}

// Frees the idle handles only, so the pool must outlive every perform_http call that uses it.
ConnectionPool::~ConnectionPool() {
  for (void* h : idle_) curl_easy_cleanup(static_cast<CURL*>(h));
}

void* ConnectionPool::take() {
  {
    std::lock_guard lock(lock_);
    if (!idle_.empty()) {
      void* h = idle_.back();  // the most recently used one: its connection is the freshest
      idle_.pop_back();
      return h;
    }
  }
  // Reached with the lock released, so creating a handle does not hold up other threads. The
  // result may be null, which perform_http turns into a failure.
  global_init();
  return curl_easy_init();
}

void ConnectionPool::give(void* handle) {
  if (!handle) return;
  {
    std::lock_guard lock(lock_);
    if (idle_.size() < kMaxIdleHandles) {
      idle_.push_back(handle);
      return;
    }
  }
  // Closing a handle can involve network traffic, so it too happens outside the lock.
  curl_easy_cleanup(static_cast<CURL*>(handle));
}

std::variant<HttpReply, TransportFailure> perform_http(ConnectionPool& pool, PinVerifier& verifier,
                                                       const HttpTimeouts& timeouts, HttpRequest request) {
  using namespace std::chrono;
  auto* h = static_cast<CURL*>(pool.take());
  if (!h) return TransportFailure{"curl_easy_init failed"};
  // Fixed once for all hops: with a total of 180000 ms and a first hop of 50000 ms, the second
  // gets at most 130000 ms.
  auto deadline = steady_clock::now() + timeouts.total;
  std::variant<HttpReply, TransportFailure> out = TransportFailure{};
  for (int hop = 0;; ++hop) {
    auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    // The cast drops fractions, so less than one millisecond left counts as expired and never
    // reaches curl as 0.
    if (left.count() <= 0) {
      out = TransportFailure{"Operation timed out after " + std::to_string(timeouts.total.count()) + " milliseconds"};
      break;
    }
    std::string redirect_to;
    out = perform_once(h, verifier, timeouts, left, request, &redirect_to);
    if (std::holds_alternative<TransportFailure>(out) || redirect_to.empty()) break;
    // `hop` counts the redirects already followed. Hops 0 to 5 make six exchanges at most, and a
    // redirect in the sixth reply is the failure.
    if (hop == kMaxRedirects) {
      out = TransportFailure{"πάρα πολλές ανακατευθύνσεις (πάνω από " + std::to_string(kMaxRedirects) + ")"};
      break;
    }
    // A redirect to plain http would resend the body (a login, say) in clear.
    if (!istarts_with(redirect_to, "https://")) {
      out = TransportFailure{"απορρίφθηκε ανακατεύθυνση σε διεύθυνση χωρίς https"};
      break;
    }
    long status = std::get<HttpReply>(out).status;
    request.url = redirect_to;
    drop_header(request.headers, "Authorization");
    // A POST answered with 302 continues as a GET without body or content type; after 307 or 308
    // the method and body are sent again unchanged.
    if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
      request.method = "GET";
      request.body.reset();
      drop_header(request.headers, "Content-Type");
    }
  }
  // Every break lands here, so a failed exchange returns its handle as well; the next perform_once
  // resets it.
  pool.give(h);
  return out;
}
