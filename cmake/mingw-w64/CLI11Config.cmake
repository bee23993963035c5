# CLI11 for the Windows cross-build: the host's header-only CLI11 (see ../mingw-w64.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/host_headers.cmake)
if(NOT TARGET CLI11::CLI11)
  lw_host_header_folder(dir CLI)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${dir})
endif()
set(CLI11_FOUND TRUE)
