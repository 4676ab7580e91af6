/*
 * Accepts or refuses a TLS server by the SHA-256 fingerprint of its leaf certificate.
 * install_pin_verifier hooks verify_by_pin into an OpenSSL context; during the handshake that
 * callback hashes the certificate and has check_server_certificate record and judge it. A refusal
 * also sets a per-thread flag for the requester to read after its transfer. The locks for the pins
 * and the seen fingerprint are never held together, so they need no order.
 */
#include "net/pin_verifier.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace {
thread_local bool t_refused = false;

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Replaces OpenSSL's chain verification: only the leaf's fingerprint counts.
int verify_by_pin(X509_STORE_CTX* store, void* arg) {
  auto* v = static_cast<PinVerifier*>(arg);
  X509* leaf = X509_STORE_CTX_get0_cert(store);
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer, which is freed below. A missing leaf or a
  // failed encoding leaves `ok` false and is refused.
  int len = leaf ? i2d_X509(leaf, &der) : -1;
  bool ok = false;
  if (len > 0) {
    ok = check_server_certificate(*v, fingerprint_of_der(der, static_cast<std::size_t>(len)));
    OPENSSL_free(der);
  }
  if (!ok) {
    t_refused = true;
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }
  X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}
}  // namespace

std::string fingerprint_of_der(const unsigned char* der, std::size_t len) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!EVP_Digest(der, len, md, &n, EVP_sha256(), nullptr)) return {};
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(n * 3);
  // Byte 0x3A becomes "3A"; 32 bytes give 64 digits and 31 colons, 95 characters.
  for (unsigned int i = 0; i < n; ++i) {
    if (i) out += ':';
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

bool pin_matches(std::string_view pin, std::string_view fingerprint) {
  // A pin written without colons has 64 characters, not 95, and is refused here.
  if (pin.size() != fingerprint.size()) return false;
  for (std::size_t i = 0; i < pin.size(); ++i)
    if (fold(pin[i]) != fold(fingerprint[i])) return false;
  return true;
}

bool check_server_certificate(PinVerifier& v, const std::string& fingerprint) {
  {
    // Stored before the pins are consulted, so a refused certificate's fingerprint can still be
    // read through seen_fingerprint. With no pins, every certificate is refused.
    std::lock_guard lock(v.seen_lock);
    v.seen = fingerprint;
  }
  std::lock_guard lock(v.pins_lock);
  for (const auto& pin : v.pins)
    if (pin_matches(pin, fingerprint)) return true;
  return false;
}

std::string seen_fingerprint(const PinVerifier& v) {
  std::lock_guard lock(v.seen_lock);
  return v.seen.value_or("");
}

std::string describe_pin_verifier(const PinVerifier& v) {
  std::string out = "PinVerifier { pins: [";
  {
    std::lock_guard lock(v.pins_lock);
    for (std::size_t i = 0; i < v.pins.size(); ++i) out += (i ? ", \"" : "\"") + v.pins[i] + "\"";
  }
  out += "], seen: ";
  {
    std::lock_guard lock(v.seen_lock);
    out += v.seen ? "\"" + *v.seen + "\"" : "none";
  }
  out += ", provider: ";
  out += OpenSSL_version(OPENSSL_VERSION);
  out += " }";
  return out;
}

void install_pin_verifier(SSL_CTX* ctx, PinVerifier* v) {
  // Without SSL_VERIFY_PEER the outcome of the check would be ignored and every server let in.
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(ctx, verify_by_pin, v);
  // A renegotiation would run the check again long after the request that set it up.
  SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION);
}

void reset_pin_refusal() { t_refused = false; }
bool pin_refused_here() { return t_refused; }
