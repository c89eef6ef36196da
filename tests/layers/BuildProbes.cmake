# Builds every layer probe in one go, keeping going past the failures the
# probes want, and writes what the compiler said of each probe's source to
# <SAID>/<probe>.txt, led by a line "built" when the probe built. Each
# probe's test reads its own file.
# -DBUILD_DIR=<build tree> -DSAID=<folder> -DTARGETS=<probes> -DOBJECTS=<their objects>
file(REMOVE_RECURSE ${SAID})
file(MAKE_DIRECTORY ${SAID})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGETS} -- -k 0
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
# One list item per line (the compiler's text may hold semicolons).
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" lines "${out}")
foreach(line IN LISTS lines)
  if(line MATCHES "(layer_probe_[A-Za-z0-9_]+)\\.cpp")
    string(APPEND said_${CMAKE_MATCH_1} "${line}\n")
  endif()
endforeach()
foreach(target object IN ZIP_LISTS TARGETS OBJECTS)
  set(text "${said_${target}}")
  if(EXISTS ${object} AND NOT text MATCHES "FAILED:")
    string(PREPEND text "built\n")
  endif()
  file(WRITE ${SAID}/${target}.txt "${text}")
endforeach()
