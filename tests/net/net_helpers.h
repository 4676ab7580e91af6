// Helpers shared by the network tests: a client with short time-outs, the openssl command's
// view of a certificate, and a waker that counts.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/api_client.h"
#include "base/waker.h"
#include "tls_test_server.h"

namespace nettest {

inline std::shared_ptr<ApiClient> client_for(const std::string& url, std::vector<std::string> pins,
                                              std::int64_t total_ms = 5000) {
  auto c = new_api_client(url, std::move(pins));
  c->connect_timeout_ms = 2000;
  c->total_timeout_ms = total_ms;
  return c;
}

inline std::shared_ptr<ApiClient> client_for(const testsrv::Server& s) { return client_for(s.api_url(), {s.fingerprint()}); }

// What `openssl x509 -noout -fingerprint -sha256` prints for the certificate.
inline std::string openssl_fingerprint(const std::string& pem) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta-fp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "cert.pem";
  std::ofstream(file) << pem;
  std::string cmd = "openssl x509 -noout -fingerprint -sha256 -in " + file.string();
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  std::filesystem::remove_all(dir);
  auto eq = out.find('=');
  if (eq == std::string::npos) return "";
  out = out.substr(eq + 1);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

struct WakeCounter {
  std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
  Waker waker() const {
    auto c = count;
    return Waker([c] { ++*c; });
  }
};

}  // namespace nettest
