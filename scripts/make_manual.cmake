# Makes the user manual: takes the screenshots with this build's program, lays the Markdown out into the PDF
# and records the page of each cited section.
#
# The spec menus' pictures show help lines with page numbers, and the page numbers come from the PDF laid out
# with those pictures. The pictures' sizes do not depend on the numbers they show, so the pages come out the
# same whatever numbers the pictures carry: the pictures are taken with the last recorded pages, and taken
# once more (followed by the PDF) only when the new pages differ, as on a first build or after the Markdown
# moved a section. Most builds therefore pay for one round.
#
#   cmake -DLAUNCHWISE=exe -DMARKDOWN=manual.md -DPDF=out.pdf -DPAGES=MANPAGES.TXT -DWORK=dir
#         -DSCREENS="main;engine-details=VEHICLE;..." -P make_manual.cmake

foreach(var LAUNCHWISE MARKDOWN PDF PAGES WORK SCREENS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_manual.cmake: ${var} is not set")
  endif()
endforeach()

function(take_screenshots pages_file)
  file(REMOVE_RECURSE "${WORK}/home")
  file(MAKE_DIRECTORY "${WORK}/home/TEXT" "${WORK}/screenshots")
  # The program folder never overwrites a file it has, so the pictures show these pages.
  if(EXISTS "${pages_file}")
    file(COPY_FILE "${pages_file}" "${WORK}/home/TEXT/MANPAGES.TXT")
  else()
    file(WRITE "${WORK}/home/TEXT/MANPAGES.TXT" "")
  endif()
  foreach(item ${SCREENS})
    string(REPLACE "=" ";" parts "${item}")
    list(GET parts 0 screen)
    list(LENGTH parts count)
    set(vehicle "")
    if(count GREATER 1)
      list(GET parts 1 vehicle)
    endif()
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
              "${LAUNCHWISE}" screenshot --home "${WORK}/home" --screen ${screen}
              --out "${WORK}/screenshots/${screen}.png" ${vehicle}
      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "screenshot of ${screen} failed: ${err}")
    endif()
  endforeach()
endfunction()

function(lay_out)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
            "${LAUNCHWISE}" manual-pdf "${MARKDOWN}" "${PDF}" --images "${WORK}" --pages "${PAGES}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "manual-pdf failed: ${err}")
  endif()
endfunction()

set(before "")
if(EXISTS "${PAGES}")
  file(READ "${PAGES}" before)
  file(COPY_FILE "${PAGES}" "${WORK}/pages-used.txt")
else()
  file(REMOVE "${WORK}/pages-used.txt")
endif()
take_screenshots("${WORK}/pages-used.txt")
lay_out()
file(READ "${PAGES}" after)
if(NOT after STREQUAL before)
  take_screenshots("${PAGES}")
  lay_out()
endif()
