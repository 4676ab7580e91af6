# Read after CMake's Windows-GNU platform file (CMAKE_USER_MAKE_RULES_OVERRIDE): find_library
# takes static archives only, never a DLL's import library (the mingw zlib has both), so
# the program needs no DLL beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES ".a")
# Release at -O2: at -O3 this GCC 12 raises false -Wrestrict and -Wmaybe-uninitialized
# alarms across the program (strings built from literals, variants of actions).
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
