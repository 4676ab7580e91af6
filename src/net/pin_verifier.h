// Trust by certificate fingerprint: the server's leaf certificate is accepted only when its
// SHA-256 fingerprint is one of the pinned ones. No certificate authority is consulted.
#pragma once
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

struct PinVerifier {
  mutable std::mutex pins_lock;
  std::vector<std::string> pins;  // fixed when the client is made
  mutable std::mutex seen_lock;
  std::optional<std::string> seen;  // fingerprint of the last certificate checked
};

// 32 upper-case hex pairs joined by ":" over the SHA-256 of the DER bytes.
std::string fingerprint_of_der(const unsigned char* der, std::size_t len);

// Same length and equal after folding A-Z to a-z; nothing else is forgiven.
bool pin_matches(std::string_view pin, std::string_view fingerprint);

// Remembers the fingerprint as `seen`, then accepts it when a pin matches.
bool check_server_certificate(PinVerifier& v, const std::string& fingerprint);

std::string seen_fingerprint(const PinVerifier& v);  // empty when nothing was checked yet
std::string describe_pin_verifier(const PinVerifier& v);

// Makes `ctx` judge server certificates by `v` alone (peer verification on, chain check
// replaced). `v` must outlive every connection made from the context.
void install_pin_verifier(SSL_CTX* ctx, PinVerifier* v);

// Whether the verifier refused a certificate on this thread since the last reset: the
// request that ran here failed on the pin check, not on some other TLS fault.
void reset_pin_refusal();
bool pin_refused_here();
