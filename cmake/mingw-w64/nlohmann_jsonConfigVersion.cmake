# The host's nlohmann-json is version 3 (Debian's nlohmann-json3-dev).
set(PACKAGE_VERSION 3)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
if(PACKAGE_FIND_VERSION_MAJOR EQUAL 3)
  set(PACKAGE_VERSION_EXACT TRUE)
endif()
