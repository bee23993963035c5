# nlohmann-json for the Windows cross-build: the host's header-only package (see ../mingw-w64.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/host_headers.cmake)
if(NOT TARGET nlohmann_json::nlohmann_json)
  lw_host_header_folder(dir nlohmann)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${dir})
endif()
set(nlohmann_json_FOUND TRUE)
