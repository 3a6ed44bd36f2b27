# Unity builds: a target's sources compile in groups, each group one translation unit, so the
# headers every file includes (the standard library, the JSON library, glm, gtest) are parsed, and
# the templates they bring instantiated, compiled and optimised, once a group instead of once a
# file. A group is a run of the target's files in path order (folder by folder, each in name
# order), at most FIZZRUN_UNITY_SIZE of them, the target split into even groups: a new file joins
# a group without anyone editing a list. Few large groups cost the least CPU, since most of a
# group's compile is the shared headers and the inline code they bring, not its own files: 50
# makes two groups each of the platform, the game and the unit tests. It is no cache setting,
# so every build dir groups alike and a name clash shows in every build.
#
# Two files of a group share one scope: file-local names (anonymous namespaces, static functions)
# that two files of a target both define may stop the build with "redefinition of ...", naming
# both files. Rename one of them after what it does in its file, or move the shared one into a
# header. A file that must stand alone gets SKIP_UNITY_BUILD_INCLUSION (see docs/architecture.md).
# The no-unity preset compiles every file on its own, so a file that leans on a neighbour's
# includes still fails there.
option(FIZZRUN_UNITY "Compile each target's sources together, a group at a time" ON)
set(FIZZRUN_UNITY_SIZE 50)

function(fizzrun_unity target)
  if(NOT FIZZRUN_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  set(files)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE file)
    get_source_file_property(alone ${file} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT alone)
      list(APPEND files ${file})
    endif()
  endforeach()
  # Folder by folder, in name order; more than the size splits into even groups.
  list(SORT files)
  list(LENGTH files count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR groups "(${count} + ${FIZZRUN_UNITY_SIZE} - 1) / ${FIZZRUN_UNITY_SIZE}")
  string(MAKE_C_IDENTIFIER "${target}" name)
  set(index 0)
  foreach(file IN LISTS files)
    math(EXPR group "${index} * ${groups} / ${count}")
    set_property(SOURCE ${file} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${name}_${group})
    math(EXPR index "${index} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a source included into a group for a header, and warns that a class deriving from
  # one in an anonymous namespace (a test fixture) could differ between the files including it;
  # a group's sources are included nowhere else.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
