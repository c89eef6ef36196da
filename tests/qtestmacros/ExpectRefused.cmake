# Builds the refused probe (BUILD: the command) and passes only when the
# build fails and the compiler named each macro in REFUSED with the
# refusal's message: a probe broken some other way fails the test. Both
# lists come with '|' between their items.
string(REPLACE "|" ";" BUILD "${BUILD}")
string(REPLACE "|" ";" REFUSED "${REFUSED}")
execute_process(COMMAND ${BUILD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the probe built: QtTest's macros are not refused\n${out}")
endif()
foreach(macro ${REFUSED})
  string(FIND "${out}" "${macro} reports to QtTest" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${macro} was not refused as such:\n${out}")
  endif()
endforeach()
message(STATUS "refused: ${REFUSED}")
