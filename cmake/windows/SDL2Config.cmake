# find_package(SDL2) for the Windows build: the imported targets of windows-deps.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/windows-deps.cmake")
set(SDL2_INCLUDE_DIRS "${ORVANTA_WINDOWS_DEPS}/include/SDL2" "${ORVANTA_WINDOWS_DEPS}/include")
set(SDL2_LIBRARIES SDL2::SDL2main SDL2::SDL2)
