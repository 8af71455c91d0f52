# Runs a suite through its compiled-code store: PROGRAM (the plain runtime) with "-suite
# /<JAR name> <MAIN> <ARGS>" in HOME, the JAR copied into its device root. The first run
# compiles the JAR and keeps the store (its console shows the compile's warnings: EXPECTED);
# the second loads the store (only the program's own lines: FROM_STORE); a store of another
# build, one cut short and one with a damaged byte are each refused and compiled again from
# the JAR (EXPECTED once more), and the store written then is the first one again.
file(REMOVE_RECURSE "${HOME}")
file(MAKE_DIRECTORY "${HOME}/root")
file(COPY "${JAR}" DESTINATION "${HOME}/root")
get_filename_component(jar_name "${JAR}" NAME)
get_filename_component(base "${JAR}" NAME_WE)
set(store "${HOME}/root/${base}.obj")
set(ENV{BREVANIC_HOME} "${HOME}")
set(ENV{BREVANIC_TEST_EXIT} "1")
if(TORTURE)
  set(ENV{BREVANIC_GC_TORTURE} "${TORTURE}")
endif()
string(REPLACE "|" ";" args "${ARGS}")

function(run expected what)
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" -suite "/${jar_name}" ${MAIN} ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
  file(READ "${expected}" text)
  if(NOT output STREQUAL text)
    message(FATAL_ERROR "${what}: output differs.\n--- expected\n${text}--- got\n${output}")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}")
  endif()
endfunction()

# Applies a change to the store with Python: "<offset> <xor byte>" or "cut <length>".
function(damage how)
  execute_process(COMMAND "${PYTHON}" -c "
import sys
path, how = sys.argv[1], sys.argv[2].split()
data = bytearray(open(path, 'rb').read())
if how[0] == 'cut':
    data = data[:int(how[1])]
else:
    data[int(how[0])] ^= int(how[1])
open(path, 'wb').write(data)" "${store}" "${how}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot change the store")
  endif()
endfunction()

run("${EXPECTED}" "compiled into the store")
if(NOT EXISTS "${store}" OR EXISTS "${store}.tmp")
  message(FATAL_ERROR "no store written at ${store}")
endif()
file(READ "${store}" first HEX)
run("${FROM_STORE}" "loaded from the store")
foreach(how "7 1" "cut 100" "200 16")
  damage("${how}")
  run("${EXPECTED}" "a store changed by ${how}")
  file(READ "${store}" again HEX)
  if(NOT again STREQUAL first)
    message(FATAL_ERROR "the store rewritten after ${how} differs from the first")
  endif()
endforeach()
