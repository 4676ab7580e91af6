/*
 * Words a failed request for the user: certificate and network failures get a prefix, the others
 * show their text unchanged.
 */
#include "base/api_error.h"

std::string api_error_text(const ApiError& e) {
  switch (e.kind) {
    case ApiErrorKind::UntrustedCert: return "Άγνωστο πιστοποιητικό διακομιστή (" + e.text + ")";
    case ApiErrorKind::Unauthorized:
    case ApiErrorKind::ServerError: return e.text;
    case ApiErrorKind::NetworkError: return "Σφάλμα δικτύου: " + e.text;
  }
  return e.text;
}
