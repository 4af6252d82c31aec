# tessary_add_suite_tests(<target> [WHOLE_PROGRAM] LABELS <labels...>
#                         WORKING_DIRECTORY <dir>)
#
# Registers a GoogleTest program with CTest as one test per test suite (one
# fixture's cases in one process), or with WHOLE_PROGRAM as one test for the
# whole program, instead of one test per case. Every process pays the
# sanitizers' start-up and leak check (and a display test the GL context) once
# instead of once per case, while CTest still runs the suites and programs in
# parallel. The suites are listed when CTest starts (the program's
# --gtest_list_tests, cached until the program is rebuilt), so a new test needs
# no reconfigure, and the number of cases orders the start (CTest's COST), the
# big ones first.
#
# The tests are named "<program>:<Suite>" (running "--gtest_filter=<Suite>.*")
# or "<program>"; run a single case with the program itself:
#   <program> --gtest_filter=Suite.Case
#
# Every test runs through tools/run-test-program.sh, which reruns a program
# once when all its cases passed and only the leak checker's own tracer failed
# at exit (logged as a rerun in the test's output).
set(TESSARY_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesAtTestTime.cmake)
set(TESSARY_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../tools/run-test-program.sh)

function(tessary_add_suite_tests target)
  cmake_parse_arguments(ARG "WHOLE_PROGRAM" "WORKING_DIRECTORY" "LABELS" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(suite_program [==[$<TARGET_FILE:${target}>]==])
set(suite_runner [==[${TESSARY_TEST_RUNNER}]==])
set(suite_prefix [==[${target}]==])
set(suite_whole_program ${ARG_WHOLE_PROGRAM})
set(suite_labels [==[${ARG_LABELS}]==])
set(suite_working_directory [==[${ARG_WORKING_DIRECTORY}]==])
set(suite_list_file [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(suite_include_file [==[${include_file}]==])
include([==[${TESSARY_SUITE_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
