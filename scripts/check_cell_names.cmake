# Checks that code reads and writes spec cells by the names of spec/catalogue.h, not by a raw spec number:
# a swapped number reads the wrong cell silently. Flags a cell call (.get, .value, .set) or a CellRef whose
# spec is a number, whatever names the menu (a number, a one-letter alias or a menu constant), and a helper
# called with a menu constant and a spec number.
# Run: cmake -DSRC=<path to src> -P check_cell_names.cmake   (exits non-zero and lists each raw pair)
get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src dir> -P check_cell_names.cmake")
endif()

# Where a raw number is allowed, as a regex on the path under src/.
set(allowed
  "^files/"                  # the file formats are laid out by number
  "^spec/catalogue\\.h$"     # where the names are made
)

set(menu "[A-Za-z_:0-9]+")
set(number "[0-9]+[ \t]*[-+*,)}]")
set(raw_call "(\\.|->)(get|value|set)\\([ \t]*${menu}[ \t]*,[ \t]*${number}")
set(raw_ref "CellRef[ \t]*\\{[ \t]*${menu}[ \t]*,[ \t]*${number}")
# A helper taking the table, a menu constant and a spec number: listValue(t, kMenuDriving, 0).
set(raw_helper "\\([ \t]*[a-z][A-Za-z_0-9]*[ \t]*,[ \t]*(spec::)?kMenu[A-Za-z]+[ \t]*,[ \t]*${number}")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(raw "")
foreach(f IN LISTS sources)
  set(skip FALSE)
  foreach(a IN LISTS allowed)
    if(f MATCHES "${a}")
      set(skip TRUE)
    endif()
  endforeach()
  if(skip)
    continue()
  endif()
  file(STRINGS "${SRC}/${f}" hits REGEX "(${raw_call})|(${raw_ref})|(${raw_helper})")
  if(NOT hits)
    continue()
  endif()
  # Again line by line, for the line numbers; a ';' would split a CMake list, so it is masked first.
  file(READ "${SRC}/${f}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(no 0)
  foreach(line IN LISTS lines)
    math(EXPR no "${no} + 1")
    if(line MATCHES "(${raw_call})|(${raw_ref})|(${raw_helper})")
      string(STRIP "${line}" line)
      list(APPEND raw "${f}:${no}: ${line}")
    endif()
  endforeach()
endforeach()

if(raw)
  list(LENGTH raw n)
  list(JOIN raw "\n  " text)
  string(REPLACE "<semicolon>" ";" text "${text}")
  message(FATAL_ERROR "${n} cell(s) read by a raw spec number; use the names of spec/catalogue.h:\n  ${text}")
endif()
message(STATUS "cell names: every cell outside the allowed files is read by its name")
