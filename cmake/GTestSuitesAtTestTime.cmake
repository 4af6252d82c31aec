# Included by CTest for each program registered with tessary_add_suite_tests
# (GTestSuites.cmake): lists the program's suites and adds their tests.
# Inputs: suite_program, suite_runner, suite_prefix, suite_whole_program,
# suite_labels, suite_working_directory, suite_list_file, suite_include_file.

if(NOT EXISTS "${suite_program}")
  add_test("${suite_prefix}:NOT_BUILT" "${suite_prefix}:NOT_BUILT")
  return()
endif()

# Listed again when the program, its registration or this script changed.
if(NOT EXISTS "${suite_list_file}" OR "${suite_program}" IS_NEWER_THAN "${suite_list_file}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${suite_list_file}"
   OR "${suite_include_file}" IS_NEWER_THAN "${suite_list_file}")
  execute_process(
    COMMAND "${suite_program}" --gtest_list_tests
    WORKING_DIRECTORY "${suite_working_directory}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listing_result
    TIMEOUT 120)
  if(NOT listing_result EQUAL 0)
    message(WARNING "${suite_program} --gtest_list_tests failed (${listing_result}):\n${listing}\n${listing_errors}")
    add_test("${suite_prefix}:NOT_LISTED" "${suite_prefix}:NOT_LISTED")
    return()
  endif()

  # Suite lines are "Suite." (a typed suite adds "  # TypeParam = ..."), the
  # case lines below them are indented by two spaces.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  set(all_cases 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_${suite} 0)
    elseif(suite AND line MATCHES "^  [A-Za-z0-9_/]")
      math(EXPR cases_${suite} "${cases_${suite}} + 1")
      math(EXPR all_cases "${all_cases} + 1")
    endif()
  endforeach()

  # The cost only orders the start. A display case costs several unit cases.
  set(weight 1)
  list(FIND suite_labels display display_at)  # no IN_LIST: CTest runs this with old policies
  if(NOT display_at EQUAL -1)
    set(weight 4)
  endif()
  set(script "")
  # A suite named "...RunTest" starts the real program in each case: its
  # cases cost tens of seconds each, so it starts among the first.
  macro(add_suite_test name filter cases)
    math(EXPR cost "${cases} * ${weight}")
    if("${name}" MATCHES "RunTest$")
      math(EXPR cost "${cost} * 25")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${suite_runner}]==] [==[${suite_program}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${suite_working_directory}]==]"
      " LABELS [==[${suite_labels}]==] COST ${cost})\n")
  endmacro()
  if(suite_whole_program)
    add_suite_test("${suite_prefix}" "*" ${all_cases})
  else()
    foreach(suite IN LISTS suites)
      if(NOT cases_${suite} EQUAL 0)
        add_suite_test("${suite_prefix}:${suite}" "${suite}.*" ${cases_${suite}})
      endif()
    endforeach()
  endif()
  file(WRITE "${suite_list_file}" "${script}")
endif()

include("${suite_list_file}")
