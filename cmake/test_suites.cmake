# ctest runs a test program a suite at a time: one ctest test a gtest suite, named after it, that
# runs the suite's cases in order in one process. A process start is most of a short case's cost
# (some 0.08 CPU-seconds under the sanitizers, which also check for leaks at every exit), and a
# suite's cases share one fixture, so they were already written to follow each other; suites stay
# apart, since some hold process-wide state (the offscreen GL, the audio driver). gtest prints each
# failing case by name, and ctest shows that output on a failure.
#
# The suites are listed from the built program (--gtest_list_tests), as gtest_discover_tests does
# for cases, so a new suite needs no list.
function(fizzrun_test_suites target)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D program=$<TARGET_FILE:${target}> -D ctest_file=${ctest_file}
            -D working_dir=${CMAKE_CURRENT_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/test_suites_list.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n"
    "  include(\"${ctest_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
