# Imported targets for the static Windows libraries of ${ORVANTA_WINDOWS_DEPS} (made by
# scripts/build-windows), under the names find_package gives on Linux, each carrying the
# Windows system libraries and definitions its static library needs. The <Name>Config.cmake
# files beside this one include it; the toolchain file points find_package at them.
# The targets are GLOBAL so that a find_package in any folder sees them.
include_guard(GLOBAL)

if(NOT ORVANTA_WINDOWS_DEPS)
  message(FATAL_ERROR "ORVANTA_WINDOWS_DEPS is not set: configure with cmake/mingw-w64-x86_64.cmake")
endif()
set(_orv_deps "${ORVANTA_WINDOWS_DEPS}")

# Upstream versions of the source packages the prefix was built from (manifest.txt).
file(STRINGS "${_orv_deps}/manifest.txt" _orv_sources REGEX "^source ")
foreach(_orv_line IN LISTS _orv_sources)
  if(_orv_line MATCHES "^source ([^ ]+) ([0-9]+:)?([0-9.]+)")
    set(ORVANTA_WINDOWS_VERSION_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
  endif()
endforeach()

function(_orv_static name file)
  if(NOT EXISTS "${_orv_deps}/lib/${file}")
    message(FATAL_ERROR "${_orv_deps}/lib/${file} is missing: run scripts/build-windows")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${_orv_deps}/lib/${file}"
    IMPORTED_LINK_INTERFACE_LANGUAGES "C;CXX"
    INTERFACE_INCLUDE_DIRECTORIES "${_orv_deps}/include")
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
endfunction()

_orv_static(OpenSSL::Crypto libcrypto.a ws2_32 crypt32 gdi32 advapi32 user32)
_orv_static(OpenSSL::SSL libssl.a OpenSSL::Crypto)

_orv_static(CURL::libcurl libcurl.a OpenSSL::SSL OpenSSL::Crypto ws2_32 crypt32 bcrypt advapi32 winmm)
set_property(TARGET CURL::libcurl PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)

_orv_static(ICU::data libsicudt.a)
_orv_static(ICU::uc libsicuuc.a ICU::data advapi32)
foreach(_orv_t ICU::data ICU::uc)
  set_property(TARGET ${_orv_t} PROPERTY INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION)
endforeach()

_orv_static(SDL2::SDL2-static libSDL2.a
  user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32)
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_orv_deps}/include/SDL2")
add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
# libSDL2main.a has WinMain, which calls the program's SDL_main; mingw's own main() calls
# WinMain, so libmingw32 must come before it on the link line.
add_library(SDL2::SDL2main INTERFACE IMPORTED GLOBAL)
set_property(TARGET SDL2::SDL2main PROPERTY INTERFACE_LINK_LIBRARIES
  mingw32 "${_orv_deps}/lib/libSDL2main.a" SDL2::SDL2)
