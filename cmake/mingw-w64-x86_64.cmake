# CMake toolchain for the Windows x86-64 build: Debian's mingw-w64 compilers (posix thread
# model, for std::thread and std::mutex), fully static executables, and the libraries that
# scripts/build-windows cross-builds into its cached prefix.
#
# Configure:
#   deps=$(scripts/build-windows)      # builds or finds the prefix, prints its path
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DORVANTA_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   (ORVANTA_WINDOWS_DEPS may also come from the environment.)
#
# What the project's CMakeLists get, unchanged:
#   find_package(CURL|OpenSSL|ICU COMPONENTS uc|SDL2) -> cmake/windows/<Name>Config.cmake,
#     which defines CURL::libcurl, OpenSSL::SSL, OpenSSL::Crypto, ICU::uc, ICU::data,
#     SDL2::SDL2, SDL2::SDL2main from the prefix, each with the Windows system libraries and
#     compile definitions (CURL_STATICLIB, U_STATIC_IMPLEMENTATION) its static library needs.
#   find_package(GTest), find_package(nlohmann_json 3.10): their own config files in the prefix
#     (GTest::gtest, GTest::gtest_main, GTest::gmock, GTest::gmock_main; nlohmann_json::nlohmann_json).
#   pkg_check_modules(XLSXWRITER IMPORTED_TARGET xlsxwriter), (IMGUI ... imgui): .pc files of the
#     prefix only (PKG_CONFIG_LIBDIR is set below). imgui.pc also brings stb and the include
#     folder of the back-end headers (imgui_impl_sdl.h, imgui_impl_opengl3.h).
#   find_package(OpenGL) -> opengl32, find_package(Threads) -> winpthread: CMake's own modules.
#   ctest and gtest_discover_tests run the .exe files through scripts/windows/wine-run (Wine,
#     private WINEPREFIX ${CMAKE_BINARY_DIR}/wine, WINEDEBUG=-all), set as the emulator below.
#
# What the project's CMakeLists must do for Windows (if(WIN32)):
#   - ImGui back ends: set(IMGUI_BACKENDS_DIR ${ORVANTA_IMGUI_BACKENDS_DIR}) (set below: the
#     same imgui_impl_sdl.cpp and imgui_impl_opengl3.cpp as on Linux) and do not add
#     /usr/include/imgui/backends (the pkg-config target already has the prefix's one).
#     The prefix's libimgui.a holds these back ends too, as Debian's does.
#   - The program: link SDL2::SDL2main (it provides WinMain/main and calls the program's
#     main(), renamed SDL_main by <SDL.h>), or define SDL_MAIN_HANDLED and write
#     wmain/wWinMain with -municode, calling SDL_SetMainReady() first. Set WIN32_EXECUTABLE
#     for a program without a console. Add the .rc (version resource and icon): the RC
#     language is enabled by project(... LANGUAGES C CXX RC) or enable_language(RC).
#   - Leave out what is Linux only (platform/linux.cpp, find_package(X11)) and put
#     platform/windows.cpp in (it needs -municode only if it defines wmain itself).
#   Windows system libraries are already on the imported targets; the whole list, for a
#   hand-written link line, is in ORVANTA_WINDOWS_SYSTEM_LIBS (set below).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_orv_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_orv_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_orv_host}-g++-posix)
set(CMAKE_RC_COMPILER ${_orv_host}-windres)
find_program(CMAKE_AR ${_orv_host}-ar REQUIRED)
find_program(CMAKE_RANLIB ${_orv_host}-ranlib REQUIRED)

if(NOT ORVANTA_WINDOWS_DEPS AND DEFINED ENV{ORVANTA_WINDOWS_DEPS})
  set(ORVANTA_WINDOWS_DEPS $ENV{ORVANTA_WINDOWS_DEPS})
endif()
if(NOT ORVANTA_WINDOWS_DEPS OR NOT EXISTS "${ORVANTA_WINDOWS_DEPS}/manifest.txt")
  message(FATAL_ERROR "ORVANTA_WINDOWS_DEPS must name the prefix that scripts/build-windows prints")
endif()
set(ORVANTA_WINDOWS_DEPS "${ORVANTA_WINDOWS_DEPS}" CACHE PATH "Prefix of the cross-built Windows libraries")
# try_compile projects read this file again and need the prefix too.
set(ENV{ORVANTA_WINDOWS_DEPS} "${ORVANTA_WINDOWS_DEPS}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANTA_WINDOWS_DEPS)

# Libraries and headers only from the prefix and the mingw runtime, never from the host.
set(CMAKE_FIND_ROOT_PATH "${ORVANTA_WINDOWS_DEPS}" /usr/${_orv_host})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${ORVANTA_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Config files before find modules, and ours for the libraries whose own files do not
# describe a static Windows build.
set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)
foreach(_orv_pkg CURL OpenSSL ICU SDL2)
  set(${_orv_pkg}_DIR "${CMAKE_CURRENT_LIST_DIR}/windows" CACHE PATH "" FORCE)
endforeach()

set(ORVANTA_IMGUI_BACKENDS_DIR "${ORVANTA_WINDOWS_DEPS}/share/imgui/backends")
set(ORVANTA_WINDOWS_SYSTEM_LIBS
  ws2_32 crypt32 bcrypt advapi32 user32 gdi32 winmm imm32 ole32 oleaut32 version setupapi
  shell32 uuid opengl32)

# One .exe with no DLLs beside it: libgcc, libstdc++ and winpthread linked in, and no
# import library picked by find_library.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/windows/static-libraries.cmake")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run;--prefix;${CMAKE_BINARY_DIR}/wine")
endif()
