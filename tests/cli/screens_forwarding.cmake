# The command line and the screens program as a racer meets them: `launchwise` needs no Qt library, hands
# the commands that draw with Qt to the screens program with the same words, --home included, and keeps
# their output and exit codes; without a screens program beside it, it says so.
#   cmake -DPROGRAM=<launchwise> -DWORK=<scratch folder> [-DWITH_SCREENS=ON] -P screens_forwarding.cmake
foreach(v PROGRAM WORK)
  if(NOT ${v})
    message(FATAL_ERROR "screens_forwarding: ${v} is not given")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# No Qt, Qt Multimedia, SerialPort or QCustomPlot among the libraries the program asks for.
find_program(readelf readelf REQUIRED)
execute_process(COMMAND "${readelf}" -d "${PROGRAM}" RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed (${rc}): ${err}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(lib IN LISTS needed)
  if(lib MATCHES "Qt|qcustomplot|QCustomPlot")
    message(FATAL_ERROR "launchwise links ${lib}: the command line must run without Qt")
  endif()
endforeach()

set(env "${CMAKE_COMMAND}" -E env --unset=LAUNCHWISE_HOME QT_QPA_PLATFORM=offscreen "HOME=${WORK}/user"
  "XDG_DATA_HOME=${WORK}/user/.local/share")

if(WITH_SCREENS)
  # Forwarded commands: the screenshot and the printout land where asked, in the --home given.
  execute_process(COMMAND ${env} "${PROGRAM}" screenshot --screen main --home "${WORK}/home" --out "${WORK}/main.png"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/main.png" OR NOT EXISTS "${WORK}/home/LWPFiles")
    message(FATAL_ERROR "launchwise screenshot through the screens program failed (${rc}):\n${out}${err}")
  endif()
  execute_process(COMMAND ${env} "${PROGRAM}" --home "${WORK}/home" print --what worksheet --pdf "${WORK}/w.pdf"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "Wrote ${WORK}/w.pdf (3 pages)\n")
    message(FATAL_ERROR "launchwise print through the screens program (${rc}):\n${out}${err}")
  endif()
  # A refusal keeps its exit code and message.
  execute_process(COMMAND ${env} "${PROGRAM}" print --home "${WORK}/home" --what results "${WORK}/NOSUCH"
    --pdf "${WORK}/r.pdf" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 1 OR NOT err STREQUAL "The file ${WORK}/NOSUCH does not exist.\n")
    message(FATAL_ERROR "a refused print through the screens program gave ${rc}:\n${out}${err}")
  endif()
  # The unattended start (/E /M) calculates with no window and ends with 0.
  execute_process(COMMAND ${env} "${PROGRAM}" /E /M --home "${WORK}/home"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "launchwise /E /M through the screens program gave ${rc}:\n${out}${err}")
  endif()
endif()

# Alone in a folder the command line still calculates, and says the screens are missing (exit 2).
file(MAKE_DIRECTORY "${WORK}/alone")
file(COPY "${PROGRAM}" DESTINATION "${WORK}/alone")
get_filename_component(name "${PROGRAM}" NAME)
file(WRITE "${WORK}/MYCAR" "LWP-KVN*2.00\r\n")
foreach(words "" "/E" "screenshot;--list" "${WORK}/MYCAR")
  execute_process(COMMAND ${env} "${WORK}/alone/${name}" --home "${WORK}/home" ${words}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "^launchwise: the screens program launchwise-gui is not installed")
    message(FATAL_ERROR "launchwise '${words}' without the screens program gave ${rc}:\n${out}${err}")
  endif()
endforeach()
# A word that would open nothing is named, with exit 2, before the screens program is looked for.
foreach(case "${WORK}/NOSUCH=launchwise: The file ${WORK}/NOSUCH does not exist.\n"
    "${WORK}=launchwise: ${WORK} is a folder, not a file.\n" "bogus=launchwise: unknown command 'bogus'\n")
  string(REGEX MATCH "^([^=]*)=(.*)$" ignored "${case}")
  set(word "${CMAKE_MATCH_1}")
  set(said "${CMAKE_MATCH_2}")
  execute_process(COMMAND ${env} "${WORK}/alone/${name}" --home "${WORK}/home" "${word}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  string(FIND "${err}" "${said}" at)
  if(NOT rc EQUAL 2 OR NOT at EQUAL 0)
    message(FATAL_ERROR "launchwise '${word}' gave ${rc}, not 2 with '${said}':\n${out}${err}")
  endif()
endforeach()
execute_process(COMMAND ${env} "${WORK}/alone/${name}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out TIMEOUT 30)
if(NOT rc EQUAL 0 OR out MATCHES "screenshot")
  message(FATAL_ERROR "--help without the screens program lists the screenshot command (${rc}):\n${out}")
endif()
if(WITH_SCREENS)
  execute_process(COMMAND ${env} "${WORK}/alone/${name}" calc --home "${WORK}/home"
    "${WORK}/home/LWPFiles/EXAMPLES/V8AUTO" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "1/4 mile")
    message(FATAL_ERROR "launchwise calc alone gave ${rc}:\n${out}${err}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK}")
message(STATUS "screens_forwarding: no Qt in launchwise, the screens' commands forwarded")
