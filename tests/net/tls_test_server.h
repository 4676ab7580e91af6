// A small HTTPS (or plain HTTP) server on 127.0.0.1 for the network tests and the
// benchmark: a certificate made at start, one thread per connection, keep-alive, every
// request recorded as it arrived, and counters of TLS handshakes and resumed sessions.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsrv {

// Changes ASCII letters only and ignores the locale; other bytes, UTF-8 ones included, pass
// through as they are.
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool iequals(const std::string& a, const std::string& b) {
  // The sizes are compared first because this form of std::equal reads as many characters of b as
  // a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Headers stay in order of arrival with their names as sent, duplicates included.
struct Request {
  std::string method, target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Ignores case in the name and returns the first match when a header is repeated. nullopt means
  // absent, which differs from a header with an empty value.
  std::optional<std::string> header(const std::string& name) const {
    for (const auto& [k, v] : headers)
      if (iequals(k, name)) return v;
    return std::nullopt;
  }
};

// serve adds Content-Length itself, and Connection when it closes, so a handler leaves both out of
// headers. hang is looked at first and makes the other fields irrelevant.
struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool hang = false;   // never answer; the connection stays open until the server stops
  bool close = false;  // "Connection: close" and close after the reply
};

using Handler = std::function<Response(const Request&)>;

inline Response json(int status, std::string body) {
  return Response{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

// A self-signed P-256 certificate for 127.0.0.1 and localhost.
struct Certificate {
  // The pointers carry OpenSSL's own free functions, so copies of a Certificate share one key and
  // one certificate, released with the last copy.
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> cert;

  static Certificate make(bool expired = false, const char* cn = "localhost") {
    Certificate c;
    c.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
    c.cert.reset(X509_new(), X509_free);
    X509* x = c.cert.get();
    // X.509 counts versions from zero: 2 means version 3, the one that may carry extensions.
    X509_set_version(x, 2);
    static std::atomic<long> serial{1};
    // The process id keeps serials of parallel test runs apart and the counter those within one
    // run: process 4321 gives 4321001, then 4321002.
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++ + static_cast<long>(::getpid()) * 1000);
    long day = 24 * 3600;
    // An expired certificate ran from three days ago to one day ago. A current one starts a minute
    // in the past, so a slight clock difference does not make it "not yet valid", and lasts two
    // days.
    X509_gmtime_adj(X509_getm_notBefore(x), expired ? -3 * day : -60);
    X509_gmtime_adj(X509_getm_notAfter(x), expired ? -day : 2 * day);
    X509_set_pubkey(x, c.key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // The issuer receives a copy of the name, so this has to come after the CN entry is added.
    X509_set_issuer_name(x, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    // The address needs an IP entry of its own, since clients do not match a numeric address
    // against DNS names. X509_add_ext stores a copy, hence the free afterwards.
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(x, c.key.get(), EVP_sha256());
    return c;
  }

  std::string pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert.get());
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied into out before BIO_free
    // releases it.
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return out;
  }

  // SHA-256 of the encoded certificate as upper-case hex pairs with colons: bytes 0x0A 0xFF become
  // "0A:FF", and the full 32 bytes give 95 characters. Tests compare this with the text the
  // application shows, so the format has to match.
  std::string fingerprint() const {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(cert.get(), EVP_sha256(), md, &n);
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
      if (i) out += ':';
      out += hex[md[i] >> 4];
      out += hex[md[i] & 15];
    }
    return out;
  }
};

class Server {
 public:
  explicit Server(Handler handler, bool tls = true, Certificate cert = Certificate::make())
      : handler_(std::move(handler)), tls_(tls), cert_(std::move(cert)) {
    ::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-reply must not end the process
    if (tls_) {
      ctx_ = SSL_CTX_new(TLS_server_method());
      SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
      SSL_CTX_use_certificate(ctx_, cert_.cert.get());
      SSL_CTX_use_PrivateKey(ctx_, cert_.key.get());
      // Left on purpose: a client that keeps sessions would resume them here, and the
      // resumed-session counter would show it.
      SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_SERVER);
    }
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers running side by side do not collide.
    // getsockname then reads back the number chosen.
    addr.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_fd_, 64);
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because the loop uses the listening socket at once. The socket already
    // listens, so a client may connect as soon as the constructor returns.
    acceptor_ = std::thread([this] { accept_loop(); });
  }

  ~Server() {
    // The workers must be joined before the context is freed, as they create their SSL objects
    // from it.
    stop();
    if (ctx_) SSL_CTX_free(ctx_);
  }

  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Wakes all threads first and joins them after: socket shutdown ends blocked reads, the
  // notification ends hanging replies, and shutting the listener ends accept. Must not be called
  // from a handler, since it joins the worker that runs it.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      // Makes a second call return at once, as when a test stops the server and the destructor
      // follows.
      if (stopping_) return;
      stopping_ = true;
      // Shut down, not closed: the blocked read returns, while the descriptor still belongs to its
      // worker, which closes it.
      for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    ::shutdown(listen_fd_, SHUT_RDWR);
    // With the acceptor gone no more workers can be added, so the swap below catches them all.
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listen_fd_);
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      // The threads are taken out under the lock but joined without it. A finishing worker needs
      // mutex_ to leave open_fds_, so joining under the lock would deadlock.
      threads.swap(workers_);
    }
    for (auto& t : threads) t.join();
  }

  // Serves a new certificate from the next handshake on (the same port, the same session keys).
  void swap_certificate(Certificate cert) {
    // Needs a server built with tls on, since ctx_ is null otherwise; the same holds for
    // limit_tls. Connections already open go on with the certificate they started with.
    std::lock_guard lock(mutex_);
    cert_ = std::move(cert);
    SSL_CTX_use_certificate(ctx_, cert_.cert.get());
    SSL_CTX_use_PrivateKey(ctx_, cert_.key.get());
  }

  // Caps the protocol version offered from the next handshake on (TLS1_2_VERSION, say).
  void limit_tls(int max_version) {
    std::lock_guard lock(mutex_);
    SSL_CTX_set_max_proto_version(ctx_, max_version);
  }

  // What the last handshake settled on: protocol, cipher suite and key-exchange group.
  struct Negotiated {
    std::string protocol, cipher, group;
  };
  // Returns a copy; its strings are empty until a first handshake has succeeded.
  Negotiated negotiated() const {
    std::lock_guard lock(mutex_);
    return negotiated_;
  }

  int port() const { return port_; }
  std::string base() const { return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_); }
  std::string api_url() const { return base() + "/orvanta-api"; }
  std::string cert_pem() const {
    std::lock_guard lock(mutex_);
    return cert_.pem();
  }
  std::string fingerprint() const {
    std::lock_guard lock(mutex_);
    return cert_.fingerprint();
  }

  // connections counts accepted sockets, handshakes those whose TLS setup succeeded, and resumed
  // the part of these that reused a session. They are atomic, so these getters take no lock.
  int connections() const { return connections_; }
  int handshakes() const { return handshakes_; }
  int resumed() const { return resumed_; }
  // A copy, so a test can walk it while workers add more. A request is stored before its handler
  // runs, so a client that has its reply will find it here.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // One read and write for both TLS and plain sockets, chosen by whether ssl is set. It owns
  // neither handle; serve releases them.
  struct Conn {
    int fd = -1;
    SSL* ssl = nullptr;
    long read(char* buf, int n) {
      if (ssl) {
        int r = SSL_read(ssl, buf, n);
        // A closed peer and an error both become -1, as callers need to know only that no more
        // data will come.
        return r > 0 ? r : -1;
      }
      ssize_t r = ::recv(fd, buf, static_cast<size_t>(n), 0);
      return r > 0 ? static_cast<long>(r) : -1;
    }
    bool write_all(const std::string& data) {
      std::size_t off = 0;
      while (off < data.size()) {
        // SSL_write takes an int length, so data goes out in pieces of at most 1 MiB: 2.5 MiB
        // needs at least three. off moves by what was really written, which covers short sends.
        int chunk = static_cast<int>(std::min<std::size_t>(data.size() - off, 1 << 20));
        long w = ssl ? SSL_write(ssl, data.data() + off, chunk)
                     : static_cast<long>(::send(fd, data.data() + off, static_cast<size_t>(chunk), MSG_NOSIGNAL));
        if (w <= 0) return false;
        off += static_cast<std::size_t>(w);
      }
      return true;
    }
  };

  void accept_loop() {
    for (;;) {
      int fd = ::accept(listen_fd_, nullptr, nullptr);
      // This is the loop's usual way out: stop shuts the listener down and accept fails.
      if (fd < 0) return;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::lock_guard lock(mutex_);
      // A connection accepted while stop was running missed its pass over open_fds_, so nothing
      // would wake a worker for it; it is closed here instead.
      if (stopping_) {
        ::close(fd);
        return;
      }
      ++connections_;
      open_fds_.push_back(fd);
      // Descriptor and thread are recorded under one lock, so stop sees both or neither.
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  static std::string reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 307: return "Temporary Redirect";
      case 401: return "Unauthorized";
      case 403: return "Forbidden";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  // Reads one request; false when the peer closed or sent something unreadable.
  static bool read_request(Conn& c, std::string& pending, Request& req) {
    char buf[16384];
    std::size_t end;
    // pending outlives the call, because one read may bring the end of this request together with
    // the start of the next on a kept-alive connection.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      long n = c.read(buf, sizeof buf);
      if (n <= 0) return false;
      pending.append(buf, static_cast<std::size_t>(n));
    }
    std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    std::size_t line_end = head.find("\r\n");
    std::string first = head.substr(0, line_end);
    std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    // The target lies between the first and last space: in "GET /a HTTP/1.1" these are at 3 and 6,
    // which gives "/a". With a single space both positions are equal and the request is refused.
    if (sp1 == std::string::npos || sp2 == sp1) return false;
    req.method = first.substr(0, sp1);
    req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
      std::size_t e = head.find("\r\n", pos);
      if (e == std::string::npos) e = head.size();
      std::string line = head.substr(pos, e - pos);
      pos = e + 2;
      std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      req.headers.emplace_back(line.substr(0, colon), value);
    }
    std::size_t length = 0;
    // Without this header the body counts as empty.
    if (auto cl = req.header("Content-Length")) length = std::stoul(*cl);
    while (pending.size() < length) {
      long n = c.read(buf, sizeof buf);
      if (n <= 0) return false;
      pending.append(buf, static_cast<std::size_t>(n));
    }
    req.body = pending.substr(0, length);
    // Bytes past the body stay in pending and begin the next request.
    pending.erase(0, length);
    return true;
  }

  // Runs on the connection's own thread and owns the socket and SSL object. The loop is left by
  // break, not return, so the cleanup at the end runs on these paths too.
  void serve(int fd) {
    Conn c{fd, nullptr};
    bool ok = true;
    if (tls_) {
      c.ssl = SSL_new(ctx_);
      SSL_set_fd(c.ssl, fd);
      if (SSL_accept(c.ssl) == 1) {
        ++handshakes_;
        if (SSL_session_reused(c.ssl)) ++resumed_;
        std::lock_guard lock(mutex_);
        int group = SSL_get_negotiated_group(c.ssl);
        negotiated_ = {SSL_get_version(c.ssl), SSL_get_cipher_name(c.ssl), group ? OBJ_nid2sn(group) : ""};
      } else {
        // A client that rejects the certificate ends up here; ok = false skips the request loop
        // but not the cleanup.
        ERR_clear_error();
        ok = false;
      }
    }
    std::string pending;
    while (ok) {
      Request req;
      if (!read_request(c, pending, req)) break;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(req);
      }
      // Called without the lock, and on several threads at once when there are several
      // connections, so a handler must guard any state it shares.
      Response res = handler_(req);
      if (res.hang) {
        std::unique_lock lock(mutex_);
        // The condition is tested before waiting, so a stop that came earlier is not missed.
        stopped_.wait(lock, [this] { return stopping_; });
        break;
      }
      bool close = res.close || iequals(req.header("Connection").value_or(""), "close");
      std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
      for (const auto& [k, v] : res.headers) out += k + ": " + v + "\r\n";
      out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
      if (close) out += "Connection: close\r\n";
      out += "\r\n";
      out += res.body;
      if (!c.write_all(out) || close) break;
    }
    if (c.ssl) {
      SSL_shutdown(c.ssl);
      SSL_free(c.ssl);
    }
    {
      std::lock_guard lock(mutex_);
      // Taken off the list before the close: afterwards the system may give the same number to a
      // new connection, and stop would shut down the wrong one.
      std::erase(open_fds_, fd);
    }
    ::close(fd);
  }

  Handler handler_;
  bool tls_;
  Certificate cert_;
  SSL_CTX* ctx_ = nullptr;
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  // Guards cert_, negotiated_, stopping_, open_fds_, workers_ and requests_ once the acceptor
  // runs; mutable so that const getters can lock it.
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<int> open_fds_;
  std::vector<std::thread> workers_;
  std::vector<Request> requests_;
  Negotiated negotiated_;
  std::atomic<int> connections_{0};
  std::atomic<int> handshakes_{0};
  std::atomic<int> resumed_{0};
};

}  // namespace testsrv
