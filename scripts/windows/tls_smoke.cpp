// curl + OpenSSL under Wine: an HTTPS GET to a local server whose certificate is trusted only
// through a pinned SHA-256 fingerprint, checked in a CURLOPT_SSL_CTX_FUNCTION callback the
// way the program does it; a wrong pin must be refused.
// Usage: tls_smoke URL PIN   (PIN: "AB:CD:..." as openssl x509 -fingerprint -sha256 prints it)
#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <string>

namespace {

// want is the expected fingerprint; verify_by_pin fills seen before it compares, so main can print
// what the server presented. OpenSSL holds a bare pointer to this during the transfer, so it must
// outlive get.
struct Pin {
  std::string want;
  std::string seen;
};

// Upper-case hex pairs joined by colons, the form PIN is given in, since the comparison is plain
// text: bytes 0x0A 0xFF give "0A:FF", and a SHA-256 digest gives 95 characters. A failed digest
// gives an empty string, which verify_by_pin refuses.
std::string fingerprint(X509* cert) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!X509_digest(cert, EVP_sha256(), md, &n)) return {};
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    if (i) out += ':';
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

// Stands in for OpenSSL's whole chain check: issuer, dates and host name play no part, only the
// leaf's fingerprint. Returning 0 ends the handshake, 1 lets it go on.
int verify_by_pin(X509_STORE_CTX* store, void* arg) {
  auto* pin = static_cast<Pin*>(arg);
  X509* leaf = X509_STORE_CTX_get0_cert(store);
  pin->seen = leaf ? fingerprint(leaf) : "";
  if (pin->seen.empty() || pin->seen != pin->want) {
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }
  X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}

CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* user) {
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  // With CURLOPT_SSL_VERIFYPEER at 0 curl sets SSL_VERIFY_NONE, under which a client handshake
  // continues even when the callback returns 0. Setting SSL_VERIFY_PEER here, after curl's own
  // setup, makes that 0 fatal.
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(ctx, verify_by_pin, user);
  return CURLE_OK;
}

size_t on_body(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  // Any count other than the one offered makes curl abort the transfer with a write error.
  return size * n;
}

CURLcode get(const char* url, Pin& pin, std::string& body, long& status, std::string& error) {
  CURL* h = curl_easy_init();
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_URL, url);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 8000L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 30000L);
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
  curl_easy_setopt(h, CURLOPT_TLS13_CIPHERS, "TLS_AES_256_GCM_SHA384:TLS_AES_128_GCM_SHA256:TLS_CHACHA20_POLY1305_SHA256");
  curl_easy_setopt(h, CURLOPT_SSL_CIPHER_LIST, "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES128-GCM-SHA256");
  curl_easy_setopt(h, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384");
  // A pinned leaf need not chain to a known authority, so curl's own checks are off and the
  // decision rests with the callback installed below.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, on_ssl_context);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &pin);
  // A resumed session carries no certificate to compare, so sessions are not kept.
  curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // errbuf is local and stays empty when curl reports no error; it is copied out before it goes.
  error = errbuf;
  curl_easy_cleanup(h);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tls_smoke URL PIN\n");
    return 2;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::printf("%s\n", curl_version());
  int failures = 0;

  Pin good{argv[2], {}};
  std::string body, error;
  long status = 0;
  CURLcode rc = get(argv[1], good, body, status, error);
  std::printf("pinned: curl %d (%s) HTTP %ld, %zu bytes, server %s\n", rc, error.c_str(), status, body.size(),
              good.seen.c_str());
  if (rc != CURLE_OK || status != 200 || body.find("orvanta-smoke") == std::string::npos) ++failures;

  std::string wrong_pin(good.want);
  // Changes the first digit to one that surely differs: "AB:..." becomes "0B:...", "0B:..."
  // becomes "1B:...".
  wrong_pin[0] = wrong_pin[0] == '0' ? '1' : '0';
  Pin bad{wrong_pin, {}};
  // on_body appends, so text left from the first request would make the empty-body check below
  // fail.
  body.clear();
  status = 0;
  rc = get(argv[1], bad, body, status, error);
  std::printf("wrong pin: curl %d (%s), %zu bytes\n", rc, error.c_str(), body.size());
  // The empty body shows that the refusal came before any response data was delivered.
  if (rc != CURLE_PEER_FAILED_VERIFICATION || !body.empty()) ++failures;

  curl_global_cleanup();
  std::printf("%s\n", failures ? "FAILED" : "ok");
  return failures ? 1 : 0;
}
