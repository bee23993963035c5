# The engine program hands over a curve and starts Launchwise unattended, which calculates with that curve
# and ends with its result file. A strong curve must give a quicker run than a weak one.
foreach(curve strong weak)
  set(home "${WORK}/${curve}")
  file(REMOVE_RECURSE "${home}")
  file(MAKE_DIRECTORY "${home}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LW_FAKE_HOME=${home} LW_FAKE_CURVE=${curve} LW_FAKE_LAUNCHWISE=${PROGRAM}
            sh "${FAKE}" /E
    RESULT_VARIABLE rc TIMEOUT 50)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${curve} hand-over ended with ${rc}")
  endif()
  if(NOT EXISTS "${home}/LapDtOut.txt")
    message(FATAL_ERROR "the ${curve} hand-over left no result file")
  endif()
  file(STRINGS "${home}/LapDtOut.txt" lines)
  list(GET lines 0 et_${curve})
  if(NOT et_${curve} GREATER 3)
    message(FATAL_ERROR "the ${curve} hand-over gave an ET of '${et_${curve}}'")
  endif()
endforeach()
if(NOT et_strong LESS et_weak)
  message(FATAL_ERROR "the handed-over curve was not used: ${et_strong} s (strong) against ${et_weak} s (weak)")
endif()
message(STATUS "strong curve ${et_strong} s, weak curve ${et_weak} s")
