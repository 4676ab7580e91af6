# Read after CMake's Windows-GNU platform file (CMAKE_USER_MAKE_RULES_OVERRIDE): find_library
# takes static archives only, never a DLL's import library (the mingw zlib has both), so
# the program needs no DLL beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES ".a")
