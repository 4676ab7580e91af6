# The version of ICU in the cross-built prefix (${ORVANTA_WINDOWS_DEPS}/manifest.txt).
include("${CMAKE_CURRENT_LIST_DIR}/version.cmake")
_orv_package_version(icu)
