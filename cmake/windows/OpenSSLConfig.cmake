# find_package(OpenSSL) for the Windows build: the imported targets of windows-deps.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/windows-deps.cmake")
set(OPENSSL_FOUND TRUE)
set(OPENSSL_VERSION "${ORVANTA_WINDOWS_VERSION_openssl}")
set(OPENSSL_INCLUDE_DIR "${ORVANTA_WINDOWS_DEPS}/include")
set(OPENSSL_LIBRARIES OpenSSL::SSL OpenSSL::Crypto)
