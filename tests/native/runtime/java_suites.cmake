# The harness suites of tests/java on brevanic.
#
#   brevanic_java_suite(<name> TORTURE <mode>... [FOLDER <folder>] [NO_JAR]
#                       [EXPECTED <file> STATUS <n>] [WAITING_FOR <what>] [LIBS <libraries>...])
#
# builds a runtime whose image holds the suite's class folder (compiled in the host tree
# under tests/java/<folder>, by default tests/java/<name>) with harness.Main as main class,
# and adds the ctest entries
#   <name>.brevanic              the suite's tests against OpenJDK through javadiff (with
#                                EXPECTED, against that report and exit status), and its
#                                platform tests, which must all pass (run_suite.cmake)
#   <name>.brevanic_<kind>_torture  the same under each torture mode (BREVANIC_GC_TORTURE:
#                                collect[:N], compact[:N], move[:N]; collect is named gc)
#   <name>.brevanic_threads_<kind>_torture  the same with the harness's background threads
#                                ("-threads 2") under each THREADS_TORTURE mode
#   <name>.suite, <name>.suite_move_torture  the same tests with the class folder packed
#                                into a JAR that the plain runtime compiles on the device,
#                                also under the suite's move torture (not for suites whose
#                                classes have natives or use platform internals, NO_JAR)
#   <name>.suite_store           the same through the compiled-code store: compiled into it,
#                                then loaded from it
# The OpenJDK side of the comparison runs once per suite, <name>.jdk_reference (and
# <name>.jdk_reference_threads with the harness's threads), a fixture of every run above.
# An interval (mode:N) keeps a run that allocates much within a few seconds under qemu. A
# suite WAITING_FOR something the runtime does not have yet is built, and its entries are
# registered disabled until the argument goes. LIBS define natives of the suite's classes.
find_program(BREVANIC_JAVA java REQUIRED)

function(brevanic_java_suite name)
  cmake_parse_arguments(S "NO_JAR" "FOLDER;EXPECTED;STATUS;WAITING_FOR" "TORTURE;THREADS_TORTURE;LIBS"
                        ${ARGN})
  if(NOT S_FOLDER)
    set(S_FOLDER ${name})
  endif()
  set(dir "${BREVANIC_HOST_TREE}/tests/java/${S_FOLDER}")
  set(runtime brevanic_suite_${name})
  brevanic_program_runtime(${runtime} CLASS_DIR "${dir}/${name}_classes" MAIN harness.Main
    DEPENDS "${dir}/${name}_classes.stamp" LIBS ${S_LIBS})
  set(runs plain ${S_TORTURE})
  foreach(torture ${S_THREADS_TORTURE})
    list(APPEND runs "threads/${torture}")
  endforeach()
  set(reference "${CMAKE_CURRENT_BINARY_DIR}/suites/${name}.reference")
  set(references)
  if(NOT S_EXPECTED)
    set(references plain)
    if(S_THREADS_TORTURE)
      list(APPEND references threads)
    endif()
  endif()
  foreach(kind IN LISTS references)
    set(test ${name}.jdk_reference)
    set(file "${reference}")
    set(harness_options)
    if(kind STREQUAL "threads")
      set(test ${name}.jdk_reference_threads)
      set(file "${reference}-threads")
      set(harness_options "-threads 2")
    endif()
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} "-DWRITE_REFERENCE=${file}" "-DSUITE_DIR=${dir}" "-DNAME=${name}"
              "-DJAVA=${BREVANIC_JAVA}" "-DPYTHON=${PYTHON3}"
              "-DJAVADIFF=${CMAKE_SOURCE_DIR}/tests/java/diff/javadiff"
              "-DHOME=${CMAKE_CURRENT_BINARY_DIR}/${test}-home"
              "-DHARNESS_OPTIONS=${harness_options}"
              -P "${CMAKE_CURRENT_SOURCE_DIR}/run_suite.cmake")
    set_tests_properties(${test} PROPERTIES FIXTURES_SETUP ${test})
    if(S_WAITING_FOR)
      set_tests_properties(${test} PROPERTIES DISABLED TRUE)
    endif()
  endforeach()
  foreach(run IN LISTS runs)
    set(test ${name}.brevanic)
    set(harness_options)
    set(fixture ${name}.jdk_reference)
    set(file "${reference}")
    string(REGEX REPLACE "^threads/" "" torture "${run}")
    if(torture STREQUAL "plain")
      set(torture "")
    endif()
    if(torture)
      string(REGEX REPLACE ":.*" "" kind "${torture}")
      string(REPLACE "collect" "gc" kind "${kind}")
      set(test ${name}.brevanic_${kind}_torture)
      if(NOT run STREQUAL torture)
        set(test ${name}.brevanic_threads_${kind}_torture)
        set(harness_options "-threads 2")
        set(fixture ${name}.jdk_reference_threads)
        set(file "${reference}-threads")
      endif()
    endif()
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} "-DRUNTIME=$<TARGET_FILE:${runtime}>"
              "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DSUITE_DIR=${dir}" "-DNAME=${name}"
              "-DPYTHON=${PYTHON3}" "-DJAVADIFF=${CMAKE_SOURCE_DIR}/tests/java/diff/javadiff"
              "-DHOME=${CMAKE_CURRENT_BINARY_DIR}/${test}-home" "-DTORTURE=${torture}"
              "-DEXPECTED=${S_EXPECTED}" "-DSTATUS=${S_STATUS}"
              "-DHARNESS_OPTIONS=${harness_options}" "-DREFERENCE=${file}"
              -P "${CMAKE_CURRENT_SOURCE_DIR}/run_suite.cmake")
    if(references)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${fixture})
    endif()
    if(S_WAITING_FOR)
      set_tests_properties(${test} PROPERTIES DISABLED TRUE)
    endif()
  endforeach()
  if(S_LIBS OR S_WAITING_FOR OR S_NO_JAR)
    return()
  endif()
  set(jar "${CMAKE_CURRENT_BINARY_DIR}/suites/${name}.jar")
  add_custom_command(
    OUTPUT "${jar}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${jar}"
    COMMAND jar cf "${jar}" -C "${dir}/${name}_classes" .
    DEPENDS "${dir}/${name}_classes.stamp"
    COMMENT "Packing the classes of ${name} into a JAR"
    VERBATIM)
  add_custom_target(${name}_suite_jar ALL DEPENDS "${jar}")
  set(suite_runs plain store)
  foreach(torture ${S_TORTURE})
    if(torture MATCHES "^move")
      list(APPEND suite_runs ${torture})
    endif()
  endforeach()
  foreach(torture IN LISTS suite_runs)
    set(test ${name}.suite)
    set(store "")
    if(torture STREQUAL "plain")
      set(torture "")
    elseif(torture STREQUAL "store")
      set(torture "")
      set(store 1)
      set(test ${name}.suite_store)
    else()
      set(test ${name}.suite_move_torture)
    endif()
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} "-DRUNTIME=$<TARGET_FILE:brevanic>" "-DJAR=${jar}" "-DSTORE=${store}"
              "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DSUITE_DIR=${dir}" "-DNAME=${name}"
              "-DPYTHON=${PYTHON3}" "-DJAVADIFF=${CMAKE_SOURCE_DIR}/tests/java/diff/javadiff"
              "-DHOME=${CMAKE_CURRENT_BINARY_DIR}/${test}-home" "-DTORTURE=${torture}"
              "-DEXPECTED=${S_EXPECTED}" "-DSTATUS=${S_STATUS}" "-DREFERENCE=${reference}"
              -P "${CMAKE_CURRENT_SOURCE_DIR}/run_suite.cmake")
    if(references)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${name}.jdk_reference)
    endif()
  endforeach()
endfunction()

# Every mode before every allocation: the suites allocate little, so each run stays within
# a few seconds under qemu.
set(torture collect compact move)
brevanic_java_suite(language TORTURE ${torture} THREADS_TORTURE collect move)
brevanic_java_suite(lang TORTURE ${torture} THREADS_TORTURE collect move)
brevanic_java_suite(io TORTURE collect:20 compact:20 move:20 NO_JAR)
brevanic_java_suite(arithmetic TORTURE ${torture} THREADS_TORTURE collect move)
brevanic_java_suite(harness_check TORTURE ${torture} FOLDER harness
  EXPECTED "${CMAKE_SOURCE_DIR}/tests/java/harness/harness_check.out" STATUS 1)

# java.util: the collections and Timer also under the move torture, Timer on the manual clock
# of its natives; the calendar suite with the JDK's default zone at GMT, as ours is, and its
# Date texts once more with a custom default zone on both sides.
add_library(brevanic_test_manual_clock STATIC "${CMAKE_SOURCE_DIR}/tests/java/util/natives/manual_clock.cpp")
brevanic_native_entries(brevanic_test_manual_clock TABLE "${BREVANIC_TEST_NATIVES}"
  SOURCES "${CMAKE_SOURCE_DIR}/tests/java/util/natives/manual_clock.cpp")
target_link_libraries(brevanic_test_manual_clock PRIVATE brevanic_kernel brevanic_platform)
brevanic_java_suite(util TORTURE move LIBS brevanic_test_manual_clock)
brevanic_java_suite(calendar FOLDER util)
set_tests_properties(calendar.jdk_reference calendar.brevanic calendar.suite calendar.suite_store
  PROPERTIES ENVIRONMENT "TZ=GMT")
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
add_test(NAME calendar.brevanic_custom_zone
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/diff/javadiff"
          --jdk "${BREVANIC_JAVA} -Duser.timezone=GMT-05:30 -cp"
          --runtime "${emulator} $<TARGET_FILE:brevanic_suite_calendar> -Dcom.vorx.system.timezone=GMT-05:30"
          "${BREVANIC_HOST_TREE}/tests/java/util/calendar_classes" harness.Main calendar.DateTextTest)
set_tests_properties(calendar.brevanic_custom_zone PROPERTIES ENVIRONMENT
  "BREVANIC_HOME=${CMAKE_CURRENT_BINARY_DIR}/calendar.brevanic_custom_zone-home;BREVANIC_TEST_EXIT=1;DISPLAY=")
# The cryptographic library allocates much (ten thousand big-integer cases): one moving run
# at an interval keeps it within a minute under qemu.
brevanic_java_suite(crypto TORTURE move:2000 NO_JAR)
# The longest runs (seconds under qemu on a quiet machine) start first in a tree that has no
# ctest cost data yet, so that none of them is left running alone at the end.
set_tests_properties(crypto.brevanic crypto.brevanic_move_torture PROPERTIES COST 40)
brevanic_java_suite(kernel TORTURE ${torture} THREADS_TORTURE collect move)

# Graphics, Image and Font: drawing read back through getRGB; images made under the move
# torture, since their natives hold heap arrays across allocations.
brevanic_java_suite(lcdui TORTURE move)
set_tests_properties(lcdui.brevanic_move_torture PROPERTIES COST 55)

# The 3D API: the registry and the API over the engine, also under the collect and move
# tortures (application subclasses and user objects must survive them).
brevanic_java_suite(m3g TORTURE collect move)

# The MIDlet runtime: its threads and timers on the manual clock of its test natives, also
# under the move torture; the test natives also post keys as the UI thread does.
add_library(brevanic_test_midp_natives STATIC "${CMAKE_SOURCE_DIR}/tests/java/midp/natives/midp_test_natives.cpp")
brevanic_native_entries(brevanic_test_midp_natives TABLE "${BREVANIC_TEST_NATIVES}"
  SOURCES "${CMAKE_SOURCE_DIR}/tests/java/midp/natives/midp_test_natives.cpp")
target_link_libraries(brevanic_test_midp_natives PRIVATE brevanic_kernel brevanic_platform
  brevanic_event_queue brevanic_window)
brevanic_java_suite(midp TORTURE move LIBS brevanic_test_midp_natives)
# A MIDlet started, sent keys, paused, resumed and ended through the scheduler stand-in.
brevanic_program_runtime(brevanic_program_MidletRun
  CLASS_DIR "${BREVANIC_HOST_TREE}/tests/java/midp/program_classes" MAIN MidletRun
  DEPENDS "${BREVANIC_HOST_TREE}/tests/java/midp/midp_program_classes.stamp"
  LIBS brevanic_test_midp_natives)
brevanic_program_test(runtime_midlet MidletRun 0)
# A scheduler session: shown, background and back, the end key once and twice.
brevanic_program_runtime(brevanic_program_SessionRun
  CLASS_DIR "${BREVANIC_HOST_TREE}/tests/java/midp/program_classes" MAIN SessionRun
  DEPENDS "${BREVANIC_HOST_TREE}/tests/java/midp/midp_program_classes.stamp"
  LIBS brevanic_test_midp_natives)
brevanic_program_test(runtime_session SessionRun 0)

# Record stores: the harness suite (tests/java/harness/run_suite.py), also under the move
# torture, with the file layer's changes made to fail by its test natives (rmstest.Volume);
# and the writer killed at random moments (kill_test.py).
add_library(brevanic_test_rms_natives STATIC "${CMAKE_SOURCE_DIR}/tests/java/rms/natives/rms_test_natives.cpp")
brevanic_native_entries(brevanic_test_rms_natives TABLE "${BREVANIC_TEST_NATIVES}"
  SOURCES "${CMAKE_SOURCE_DIR}/tests/java/rms/natives/rms_test_natives.cpp")
target_link_libraries(brevanic_test_rms_natives PRIVATE brevanic_kernel brevanic_files)
set(rms_dir "${BREVANIC_HOST_TREE}/tests/java/rms")
brevanic_program_runtime(brevanic_suite_rms CLASS_DIR "${rms_dir}/rms_classes" MAIN harness.Main
  DEPENDS "${rms_dir}/rms_classes.stamp" LIBS brevanic_test_rms_natives)
brevanic_program_runtime(brevanic_program_KillLoop CLASS_DIR "${rms_dir}/rms_classes"
  MAIN rms.KillLoop DEPENDS "${rms_dir}/rms_classes.stamp" LIBS brevanic_test_rms_natives)
# The move torture runs the tests of behaviour; the model and fault runs repeat the same
# code paths thousands of times, too slow under it.
add_test(NAME rms.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          "${CMAKE_CURRENT_BINARY_DIR}/rms.brevanic-home" "${rms_dir}/rms.platform-tests"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_rms>)
add_test(NAME rms.brevanic_move_torture
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          "${CMAKE_CURRENT_BINARY_DIR}/rms.brevanic_move_torture-home"
          "@rms.FileTest,rms.EngineTest,rms.ApiTest,rms.EnumerationTest"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_rms>)
set_tests_properties(rms.brevanic_move_torture PROPERTIES ENVIRONMENT "BREVANIC_GC_TORTURE=move"
  COST 80)
add_test(NAME rms.kill
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/rms/kill_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/rms.kill-home" 55 25 ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic_program_KillLoop>)
set_tests_properties(rms.kill PROPERTIES COST 30)
brevanic_program_runtime(brevanic_program_FullVolume CLASS_DIR "${rms_dir}/rms_classes"
  MAIN rms.FullVolume DEPENDS "${rms_dir}/rms_classes.stamp" LIBS brevanic_test_rms_natives)
add_test(NAME rms.full_volume
  COMMAND "${CMAKE_SOURCE_DIR}/tests/java/rms/full_volume_test.sh"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_program_FullVolume>)
set_tests_properties(rms.full_volume PROPERTIES SKIP_RETURN_CODE 77)
brevanic_program_runtime(brevanic_program_ManyRecords CLASS_DIR "${rms_dir}/rms_classes"
  MAIN rms.ManyRecords DEPENDS "${rms_dir}/rms_classes.stamp" LIBS brevanic_test_rms_natives)
add_test(NAME rms.many_records
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/rms/many_records_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/rms.many_records-home" ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic_program_ManyRecords>)
brevanic_program_runtime(brevanic_program_TwoThreads CLASS_DIR "${rms_dir}/rms_classes"
  MAIN rms.TwoThreads DEPENDS "${rms_dir}/rms_classes.stamp" LIBS brevanic_test_rms_natives)
add_test(NAME rms.two_threads
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/rms/two_threads_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/rms.two_threads-home" 300 ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic_program_TwoThreads>)
brevanic_program_runtime(brevanic_program_EnumerationStorm CLASS_DIR "${rms_dir}/rms_classes"
  MAIN rms.EnumerationStorm DEPENDS "${rms_dir}/rms_classes.stamp" LIBS brevanic_test_rms_natives)
add_test(NAME rms.enumeration_storm
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/rms/enumeration_storm_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/rms.enumeration_storm-home" 60 ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic_program_EnumerationStorm>)
set_tests_properties(rms.enumeration_storm PROPERTIES TIMEOUT 900)

# PIM: the harness suite over the device store (under the move torture without the serial
# suite, whose 200 000-character line takes minutes there); the writer killed at random moments
# (pim_kill.py); vCard, vCalendar and repeat rules against python3-vobject and python3-dateutil
# (pim_reference.py).
set(pim_dir "${BREVANIC_HOST_TREE}/tests/java/pim")
brevanic_program_runtime(brevanic_suite_pim CLASS_DIR "${pim_dir}/pim_classes" MAIN harness.Main
  DEPENDS "${pim_dir}/pim_classes.stamp")
brevanic_program_runtime(brevanic_program_PimTool CLASS_DIR "${pim_dir}/pim_classes"
  MAIN pim.Tool DEPENDS "${pim_dir}/pim_classes.stamp")
brevanic_program_runtime(brevanic_program_PimKillLoop CLASS_DIR "${pim_dir}/pim_classes"
  MAIN pim.KillLoop DEPENDS "${pim_dir}/pim_classes.stamp")
add_test(NAME pim.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          "${CMAKE_CURRENT_BINARY_DIR}/pim.brevanic-home" "${pim_dir}/pim.platform-tests"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_pim>)
add_test(NAME pim.brevanic_move_torture
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          "${CMAKE_CURRENT_BINARY_DIR}/pim.brevanic_move_torture-home"
          "@pim.ItemTest,pim.StoreTest"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_pim>)
set_tests_properties(pim.brevanic_move_torture PROPERTIES ENVIRONMENT "BREVANIC_GC_TORTURE=move"
  COST 55)
foreach(mode export import rrule)
  add_test(NAME pim.reference_${mode}
    COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/pim/pim_reference.py" ${mode}
            "${CMAKE_CURRENT_BINARY_DIR}/pim.reference_${mode}-home"
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_program_PimTool>)
endforeach()
add_test(NAME pim.kill
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/pim/pim_kill.py"
          "${CMAKE_CURRENT_BINARY_DIR}/pim.kill-home" 40 44 ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic_program_PimKillLoop>)
set_tests_properties(pim.kill PROPERTIES COST 30)


# The application manager's class side: the suite database, suite records, the command state
# and the security model (tests/java/harness/run_suite.py, since the database reader warns on
# the console).
set(ams_dir "${BREVANIC_HOST_TREE}/tests/java/ams")
brevanic_program_runtime(brevanic_suite_ams CLASS_DIR "${ams_dir}/ams_classes" MAIN harness.Main
  DEPENDS "${ams_dir}/ams_classes.stamp")
add_test(NAME ams.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          "${CMAKE_CURRENT_BINARY_DIR}/ams.brevanic-home" "${ams_dir}/ams.platform-tests"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_ams>)

# The application manager's installing side: descriptors, then installs of the JAD and JAR
# pairs of tests/java/install/make_suites.py copied into the device root, with the file layer
# steered by the record-store test natives.
set(install_dir "${BREVANIC_HOST_TREE}/tests/java/install")
brevanic_program_runtime(brevanic_suite_install CLASS_DIR "${install_dir}/install_classes"
  MAIN harness.Main DEPENDS "${install_dir}/install_classes.stamp"
  LIBS brevanic_test_rms_natives)
add_test(NAME install.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          --fixtures "${install_dir}/fixtures" "${CMAKE_CURRENT_BINARY_DIR}/install.brevanic-home"
          "${install_dir}/install.platform-tests"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_install>)
# The same suites through the command line: install, list, run, update, failing installs and
# removal.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 install_emulator)
add_test(NAME install.command_line
  COMMAND "${CMAKE_SOURCE_DIR}/tests/java/install/cli_session.sh" "${install_emulator}"
          $<TARGET_FILE:brevanic> "${install_dir}/fixtures")
set_tests_properties(install.command_line PROPERTIES PASS_REGULAR_EXPRESSION "PASS"
  FAIL_REGULAR_EXPRESSION "FAIL" TIMEOUT 300)
# Installs from files of this computer: copies of their own per install, gone with a failed
# install and with the suite.
add_test(NAME install.host_files
  COMMAND "${CMAKE_SOURCE_DIR}/tests/java/install/host_session.sh" "${install_emulator}"
          $<TARGET_FILE:brevanic> "${install_dir}/fixtures")
set_tests_properties(install.host_files PROPERTIES PASS_REGULAR_EXPRESSION "PASS"
  FAIL_REGULAR_EXPRESSION "FAIL" TIMEOUT 300)
# Suite names with line feeds, carriage returns, blanks at the ends and 100 KB, through the
# suite database and back.
add_test(NAME install.rename
  COMMAND "${CMAKE_SOURCE_DIR}/tests/java/install/rename_session.sh" "${install_emulator}"
          $<TARGET_FILE:brevanic> "${install_dir}/fixtures")
set_tests_properties(install.rename PROPERTIES PASS_REGULAR_EXPRESSION "PASS"
  FAIL_REGULAR_EXPRESSION "FAIL" TIMEOUT 300)
# MIDlet-Data-Size reserved on a real small volume (a tmpfs the test mounts, skipped where it
# cannot).
add_test(NAME install.reservation
  COMMAND "${CMAKE_SOURCE_DIR}/tests/java/install/reservation_session.sh" "${install_emulator}"
          $<TARGET_FILE:brevanic> "${install_dir}/fixtures")
set_tests_properties(install.reservation PROPERTIES PASS_REGULAR_EXPRESSION "PASS"
  FAIL_REGULAR_EXPRESSION "FAIL" SKIP_RETURN_CODE 77 TIMEOUT 300)
# Preinstall runs over folders of the same suites: the run algorithm's rules, a failing JAD,
# and the device's own preinstall folder at the first start.
add_test(NAME install.preinstall
  COMMAND "${CMAKE_SOURCE_DIR}/tests/java/install/preinstall_session.sh" "${install_emulator}"
          $<TARGET_FILE:brevanic> "${install_dir}/fixtures")
set_tests_properties(install.preinstall PROPERTIES PASS_REGULAR_EXPRESSION "PASS"
  FAIL_REGULAR_EXPRESSION "FAIL" TIMEOUT 300 COST 25)

# Connections: URLs, the dispatch and HTTP dates, then sockets, name lookups and HTTP against
# the loopback servers, hosts file, DNS responder, nginx and tinyproxy of
# tests/java/net/run_net.py; the test natives set the HTTP proxy properties.
add_library(brevanic_test_net_natives STATIC "${CMAKE_SOURCE_DIR}/tests/java/net/natives/net_test_natives.cpp")
brevanic_native_entries(brevanic_test_net_natives TABLE "${BREVANIC_TEST_NATIVES}"
  SOURCES "${CMAKE_SOURCE_DIR}/tests/java/net/natives/net_test_natives.cpp")
target_link_libraries(brevanic_test_net_natives PRIVATE brevanic_kernel brevanic_system)
set(net_dir "${BREVANIC_HOST_TREE}/tests/java/net")
brevanic_program_runtime(brevanic_suite_net CLASS_DIR "${net_dir}/net_classes" MAIN harness.Main
  DEPENDS "${net_dir}/net_classes.stamp" LIBS brevanic_test_net_natives brevanic_test_rms_natives)
add_test(NAME net.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/net/run_net.py"
          "${CMAKE_CURRENT_BINARY_DIR}/net.brevanic-home" "${net_dir}/net.platform-tests"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_net>)
set_tests_properties(net.brevanic PROPERTIES TIMEOUT 600 COST 75)
# Over-the-air installs on the command line from nginx and misbehaving Python servers, with the
# notifications at a Python sink (tests/java/net/ota_session.py).
add_test(NAME net.ota
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/net/ota_session.py" "${install_emulator}"
          $<TARGET_FILE:brevanic> "${install_dir}/fixtures")
set_tests_properties(net.ota PROPERTIES PASS_REGULAR_EXPRESSION "PASS"
  FAIL_REGULAR_EXPRESSION "FAIL" TIMEOUT 600 COST 30)

# FileConnection and the roots: the device tree that tests/java/files/run_files.py makes,
# the tests on it, then the host's view of what they changed.
set(files_dir "${BREVANIC_HOST_TREE}/tests/java/files")
brevanic_program_runtime(brevanic_suite_files CLASS_DIR "${files_dir}/files_classes" MAIN harness.Main
  DEPENDS "${files_dir}/files_classes.stamp")
add_test(NAME files.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/files/run_files.py"
          "${CMAKE_CURRENT_BINARY_DIR}/files.brevanic-home" "${files_dir}/files.platform-tests"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_files>)
set_tests_properties(files.brevanic PROPERTIES TIMEOUT 600)

# X.509, the trusted store and the TLS client: the suite with the openssl-made certificates
# under /fixtures (two of its folders stand for the device's certificate stores), then the peer tests against JSSE, gnutls-serv and openssl s_server, over
# the blocking test sockets of tlstest.TestSocket and through Connector, and last a MIDlet
# (tests/java/midlets/secure) that reads a page over https:// and a line over ssl://.
add_library(brevanic_test_tls_natives STATIC "${CMAKE_SOURCE_DIR}/tests/java/tls/natives/test_socket_natives.cpp")
brevanic_native_entries(brevanic_test_tls_natives TABLE "${BREVANIC_TEST_NATIVES}"
  SOURCES "${CMAKE_SOURCE_DIR}/tests/java/tls/natives/test_socket_natives.cpp")
target_link_libraries(brevanic_test_tls_natives PRIVATE brevanic_kernel brevanic_system)
set(tls_dir "${BREVANIC_HOST_TREE}/tests/java/tls")
brevanic_program_runtime(brevanic_suite_tls CLASS_DIR "${tls_dir}/tls_classes" MAIN harness.Main
  DEPENDS "${tls_dir}/tls_classes.stamp" LIBS brevanic_test_tls_natives)
add_test(NAME tls.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/harness/run_suite.py"
          --fixtures "${tls_dir}/certs"
          --property "com.vorx.certs.root={root}/fixtures/device_root"
          --property "com.vorx.certs.my={root}/fixtures/device_my"
          "${CMAKE_CURRENT_BINARY_DIR}/tls.brevanic-home"
          "${tls_dir}/tls.platform-tests" ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic_suite_tls>)
add_test(NAME tls.peers
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/tls/peer_test.py"
          --certs "${tls_dir}/certs" --peer-classes "${tls_dir}/peer_classes"
          --loopback "${tls_dir}/libbrevanic_test_loopback_bind.so"
          --home "${CMAKE_CURRENT_BINARY_DIR}/tls.peers-home"
          --midlet "${BREVANIC_HOST_TREE}/tests/java/midlets/secure.jar"
          --runtime $<TARGET_FILE:brevanic> @tls.PeerTest,tls.HttpsTest
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_tls>)
add_dependencies(brevanic_suite_tls brevanic)

# SMS: one instance alone, then two instances through one spool, with TPDUs that
# python3-gammu made and decodes (tests/java/sms/run_sms.py).
set(sms_dir "${BREVANIC_HOST_TREE}/tests/java/sms")
brevanic_program_runtime(brevanic_suite_sms CLASS_DIR "${sms_dir}/sms_classes" MAIN harness.Main
  DEPENDS "${sms_dir}/sms_classes.stamp")
add_test(NAME sms.brevanic
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/sms/run_sms.py"
          "${CMAKE_CURRENT_BINARY_DIR}/sms.brevanic-home"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_sms>)
set_tests_properties(sms.brevanic PROPERTIES TIMEOUT 600 COST 30)
# Texts whose segments come between lone segments of other senders' texts all arrive; the
# dropped ones are the foreign, longest-waiting ones (tests/java/sms/interleave_test.py).
add_test(NAME sms.interleaved
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/sms/interleave_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/sms.interleaved-home"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_sms>)
set_tests_properties(sms.interleaved PROPERTIES TIMEOUT 600 COST 20)
# Texts a closed connection held come to the next one on the port, in order; a reused
# reference never mixes two texts (tests/java/sms/reopen_test.py).
add_test(NAME sms.reopen
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/sms/reopen_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/sms.reopen-home"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_sms>)
set_tests_properties(sms.reopen PROPERTIES TIMEOUT 600 COST 20)
# Two instances with the same number: the second is refused every server, its text reaches
# the first once (tests/java/sms/same_number_test.py).
add_test(NAME sms.same_number
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/sms/same_number_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/sms.same_number-home"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:brevanic_suite_sms>)
set_tests_properties(sms.same_number PROPERTIES TIMEOUT 600 COST 10)
# SMS push: a message for a registered port starts the suite that registered it, which reads
# the message; twenty texts, a launch each, all come in order; texts sent into one running
# runtime launch it one after another; a text it leaves unread is dropped after its launch
# and ends no later run (tests/java/sms/sms_push_test.py, on the push test suite).
add_test(NAME sms.push
  COMMAND ${PYTHON3} "${CMAKE_SOURCE_DIR}/tests/java/sms/sms_push_test.py"
          "${CMAKE_CURRENT_BINARY_DIR}/sms.push" "${BREVANIC_HOST_TREE}/tests/java/midlets/push.jar"
          "${BREVANIC_HOST_TREE}/tests/java/midlets/canvas.jar" ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:brevanic>)
set_tests_properties(sms.push PROPERTIES PASS_REGULAR_EXPRESSION "PASS" TIMEOUT 1200 COST 25)
