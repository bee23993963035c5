# Installs the build into a temporary prefix, moves the prefix elsewhere and runs `launchwise calc` from
# there. The installed copy must hold the program, its data and the desktop files, name neither the source
# checkout nor the build folder, and seed a program folder from its own data only (app/data_location.h).
# With the screens (WITH_MANUAL), the installed command line starts the installed screens program.
# Run: cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<checkout> -DPROGRAM=<build's launchwise> -DAPP_ID=<desktop id>
#      -DBINDIR=bin -DLIBEXECDIR=libexec -DDATADIR=share [-DWITH_MANUAL=ON] -P install_smoke.cmake
foreach(v BUILD_DIR SOURCE_DIR PROGRAM APP_ID BINDIR LIBEXECDIR DATADIR)
  if(NOT ${v})
    message(FATAL_ERROR "install_smoke: ${v} is not given")
  endif()
endforeach()

set(tmp_root "$ENV{TMPDIR}")
if(NOT tmp_root)
  set(tmp_root "/tmp")
endif()
string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(work "${tmp_root}/lw-install-smoke-${tag}")
file(MAKE_DIRECTORY "${work}")

macro(fail text)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "install_smoke: ${text}")
endmacro()

# Stripped: the debugger's information names the source files, but nothing the program itself reads.
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${work}/stage" --strip
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}")
endif()

# The installed prefix moves: the folder it was installed to is gone when the program runs.
set(prefix "${work}/moved")
file(RENAME "${work}/stage" "${prefix}")
set(data "${prefix}/${DATADIR}/launchwise")

# Where a Linux desktop finds them.
set(expected
  "${BINDIR}/launchwise"
  "${DATADIR}/launchwise/LWPHelp/help1.txt"
  "${DATADIR}/launchwise/LWPFiles/EXAMPLES/V8AUTO"
  "${DATADIR}/applications/${APP_ID}.desktop"
  "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
  "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
  "${DATADIR}/mime/packages/${APP_ID}.xml")
if(WITH_MANUAL)
  list(APPEND expected "${DATADIR}/launchwise/TEXT/LWPManl4.pdf" "${LIBEXECDIR}/launchwise/launchwise-gui")
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${prefix}/${f}")
    fail("the install lacks ${f}")
  endif()
endforeach()
# Neither the hidden files that keep empty folders in the repository nor the build tree's data list.
file(GLOB_RECURSE hidden LIST_DIRECTORIES false "${data}/.*")
file(GLOB programs "${prefix}/${BINDIR}/*")
if(hidden OR NOT programs STREQUAL "${prefix}/${BINDIR}/launchwise")
  fail("the install holds more than the program and its data: ${hidden} ${programs}")
endif()

# The desktop files pass their validators where these are installed (Debian: appstream, desktop-file-utils).
find_program(appstreamcli appstreamcli)
find_program(desktop_file_validate desktop-file-validate)
if(appstreamcli)
  execute_process(COMMAND "${appstreamcli}" validate --no-net "${prefix}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 30)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate failed:\n${out}")
  endif()
endif()
if(desktop_file_validate)
  execute_process(COMMAND "${desktop_file_validate}" "${prefix}/${DATADIR}/applications/${APP_ID}.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 30)
  if(NOT rc EQUAL 0 OR out)
    fail("desktop-file-validate failed:\n${out}")
  endif()
endif()

# The installed file type knows a delivered vehicle by its first line, and a dial-in file of the same family
# is not one (where shared-mime-info and GLib's gio are installed).
find_program(update_mime_database update-mime-database)
find_program(gio gio)
if(update_mime_database AND gio)
  file(COPY "${prefix}/${DATADIR}/mime/packages" DESTINATION "${work}/mime")
  execute_process(COMMAND "${update_mime_database}" "${work}/mime" RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE out TIMEOUT 30)
  if(NOT rc EQUAL 0)
    fail("update-mime-database failed:\n${out}")
  endif()
  file(WRITE "${work}/DIALIN" "LWP-KVN-DI*2.00\r\n")
  foreach(case "${data}/LWPFiles/EXAMPLES/V8AUTO=application/x-launchwise-vehicle" "${work}/DIALIN=text/plain")
    string(REGEX MATCH "^([^=]*)=(.*)$" ignored "${case}")
    set(file "${CMAKE_MATCH_1}")
    set(type "${CMAKE_MATCH_2}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_DIRS=${work}:/usr/share" "XDG_DATA_HOME=${work}/none"
      "${gio}" info -a standard::content-type "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
      ERROR_VARIABLE out TIMEOUT 30)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "content-type: ${type}\n")
      fail("${file} is not of type ${type}:\n${out}")
    endif()
  endforeach()
endif()

# No installed file names the checkout or the build folder (the equivalent of `grep -r CHECKOUT PREFIX`).
# Only the names of C++ sources may stay in the program: assertions and sanitizer reports quote them, and the
# program never opens them.
set(refs "")
get_filename_component(real_source "${SOURCE_DIR}" REALPATH)
get_filename_component(real_build "${BUILD_DIR}" REALPATH)
foreach(dir IN ITEMS "${SOURCE_DIR}" "${BUILD_DIR}" "${real_source}" "${real_build}")
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${dir}")
  list(APPEND refs "${escaped}")
endforeach()
list(JOIN refs "|" refs)
set(source_name "(${refs})/[A-Za-z0-9_./+-]*\\.(c|cc|cpp|cxx|h|hh|hpp)")
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${prefix}/*")
foreach(f IN LISTS installed)
  file(STRINGS "${f}" hits REGEX "${refs}")
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE "${source_name}" "" rest "${hit}")
    if(rest MATCHES "${refs}")
      fail("${f} names the checkout or the build folder: ${hit}")
    endif()
  endforeach()
endforeach()

# Marks the installed data, so the program folder shows where its files came from: the marker must
# arrive, and an example removed from the installed copy must not (the checkout still has it).
file(WRITE "${data}/install-smoke-marker.txt" "from the installed copy\n")
file(REMOVE "${data}/LWPFiles/EXAMPLES/PICKUP")

set(env "${CMAKE_COMMAND}" -E env --unset=LAUNCHWISE_HOME QT_QPA_PLATFORM=offscreen "HOME=${work}/user"
  "XDG_DATA_HOME=${work}/user/.local/share")
execute_process(COMMAND ${env} "${prefix}/${BINDIR}/launchwise" calc --home "${work}/home"
  "${work}/home/LWPFiles/EXAMPLES/V8AUTO"
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE slip ERROR_VARIABLE err TIMEOUT 30)
if(NOT rc EQUAL 0)
  fail("the installed launchwise calc failed (${rc}):\n${slip}${err}")
endif()
if(NOT EXISTS "${work}/home/install-smoke-marker.txt")
  fail("the program folder was not filled from the installed data")
endif()
if(EXISTS "${work}/home/LWPFiles/EXAMPLES/PICKUP")
  fail("the program folder got delivered data from outside the installed copy")
endif()
if(WITH_MANUAL AND NOT EXISTS "${work}/home/TEXT/LWPManl4.pdf")
  fail("the program folder lacks the installed user manual")
endif()

# The installed command line hands a screenshot to the installed screens program, which fills a new
# program folder from the installed data as well.
if(WITH_MANUAL)
  execute_process(COMMAND ${env} "${prefix}/${BINDIR}/launchwise" screenshot --screen main
    --home "${work}/home-screens" --out "${work}/main.png"
    WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${work}/main.png")
    fail("the installed launchwise screenshot failed (${rc}):\n${out}${err}")
  endif()
  if(NOT EXISTS "${work}/home-screens/install-smoke-marker.txt")
    fail("the screens program did not fill the program folder from the installed data")
  endif()
endif()

# The same time slip as the program of the build tree.
execute_process(COMMAND ${env} "${PROGRAM}" calc --home "${work}/home-build"
  "${work}/home-build/LWPFiles/EXAMPLES/V8AUTO"
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE expected_slip ERROR_VARIABLE err TIMEOUT 30)
if(NOT rc EQUAL 0 OR NOT slip STREQUAL expected_slip OR NOT slip MATCHES "1/4 mile")
  fail("the installed copy printed\n${slip}\nthe build tree (${rc})\n${expected_slip}${err}")
endif()

file(REMOVE_RECURSE "${work}")
message(STATUS "install_smoke: the installed copy runs calc from its own data")
