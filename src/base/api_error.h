// The failure of one server request, and how it reads to the user.
#pragma once
#include <string>

enum class ApiErrorKind { UntrustedCert, Unauthorized, ServerError, NetworkError };

struct ApiError {
  ApiErrorKind kind = ApiErrorKind::NetworkError;
  std::string text;  // fingerprint, server message or transport description, by kind
};

// The text shown wherever an error is reported.
std::string api_error_text(const ApiError& e);
