# A folder holding only the given subfolders of the host's include folder (as links), for header-only
# packages a cross-build shares with the host.
function(lw_host_header_folder out)
  set(dir ${CMAKE_BINARY_DIR}/host-headers)
  foreach(sub IN LISTS ARGN)
    if(NOT EXISTS ${dir}/${sub})
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK /usr/include/${sub} ${dir}/${sub} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()
