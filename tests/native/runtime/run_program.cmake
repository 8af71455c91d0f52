# Runs a program runtime in test exit mode (unless TEST_EXIT is 0) and compares what it writes (standard output and
# the debug output on standard error, merged) with EXPECTED and its exit status with STATUS.
# HOME, the instance directory, is emptied first. TORTURE, when set, is the collector's
# torture mode; ARGS the program's command-line arguments, ENVIRONMENT more VAR=value
# settings, ABSENT paths under HOME that must not exist afterwards and FILES to copy into the
# device root (HOME/root) first, each list separated by "|". TIMEOUT bounds the run in
# seconds.
file(REMOVE_RECURSE "${HOME}")
file(MAKE_DIRECTORY "${HOME}")
string(REPLACE "|" ";" files "${FILES}")
if(files)
  file(COPY ${files} DESTINATION "${HOME}/root")
endif()
set(ENV{BREVANIC_HOME} "${HOME}")
# Headless, whatever display the caller has.
unset(ENV{DISPLAY})
if(TORTURE)
  set(ENV{BREVANIC_GC_TORTURE} "${TORTURE}")
endif()
if(NOT TEST_EXIT STREQUAL "0")
  set(ENV{BREVANIC_TEST_EXIT} "1")
endif()
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
foreach(setting IN LISTS environment)
  string(FIND "${setting}" "=" split)
  string(SUBSTRING "${setting}" 0 ${split} variable)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${setting}" ${split} -1 value)
  set(ENV{${variable}} "${value}")
endforeach()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT ${TIMEOUT})
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs.\n--- expected\n${expected}--- got\n${output}")
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
string(REPLACE "|" ";" absent "${ABSENT}")
foreach(path IN LISTS absent)
  if(EXISTS "${HOME}/${path}")
    message(FATAL_ERROR "${HOME}/${path} exists")
  endif()
endforeach()
