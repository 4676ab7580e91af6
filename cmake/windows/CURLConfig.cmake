# find_package(CURL) for the Windows build: the imported targets of windows-deps.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/windows-deps.cmake")
set(CURL_VERSION_STRING "${ORVANTA_WINDOWS_VERSION_curl}")
set(CURL_INCLUDE_DIRS "${ORVANTA_WINDOWS_DEPS}/include")
set(CURL_LIBRARIES CURL::libcurl)
