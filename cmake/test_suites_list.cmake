# Writes ctest_file: one test a gtest suite of `program` (see cmake/test_suites.cmake).
#   cmake -D program=... -D ctest_file=... -D working_dir=... -P test_suites_list.cmake
execute_process(COMMAND ${program} --gtest_list_tests
                WORKING_DIRECTORY ${working_dir}
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# A suite's line is its name and a dot, a typed suite's followed by "  # TypeParam = ..."; its
# cases follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND script
      "add_test([==[${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${program} lists no test suites:\n${listing}")
endif()
file(WRITE ${ctest_file} "${script}")
