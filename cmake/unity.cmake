# Unity builds: a target's sources compile in groups, each group one translation unit, so the
# headers every file includes (the standard library, the JSON library, glm, gtest) are parsed and
# their templates instantiated once a group instead of once a file. A group is the files of one
# folder in name order, at most FIZZRUN_UNITY_SIZE of them: a new file joins its folder's group
# without anyone editing a list, and meets only its neighbours.
#
# Two files of a group share one scope: file-local names (anonymous namespaces, static functions)
# that two files of a folder both define stop the build with "redefinition of ...", naming both
# files. Rename one of them after what it does in its file, or move the shared one into a header.
# A file that must stand alone gets SKIP_UNITY_BUILD_INCLUSION (see docs/architecture.md). The
# no-unity preset compiles every file on its own, so a file that leans on a neighbour's includes
# still fails there.
option(FIZZRUN_UNITY "Compile each folder's sources together, a group at a time" ON)
set(FIZZRUN_UNITY_SIZE 16 CACHE STRING "Most source files in one unity group")

function(fizzrun_unity target)
  if(NOT FIZZRUN_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  # First pass: the files of each folder, in name order.
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE file)
    get_source_file_property(alone ${file} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      continue()
    endif()
    cmake_path(GET file PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND files_${key} ${file})
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  # Second pass: a folder of more than FIZZRUN_UNITY_SIZE files splits into even groups.
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(SORT files_${key})
    list(LENGTH files_${key} count)
    math(EXPR groups "(${count} + ${FIZZRUN_UNITY_SIZE} - 1) / ${FIZZRUN_UNITY_SIZE}")
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${target}_${name}" name)
    set(index 0)
    foreach(file IN LISTS files_${key})
      math(EXPR group "${index} * ${groups} / ${count}")
      set_property(SOURCE ${file} TARGET_DIRECTORY ${target}
                   PROPERTY UNITY_GROUP ${name}_${group})
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a source included into a group for a header, and warns that a class deriving from
  # one in an anonymous namespace (a test fixture) could differ between the files including it;
  # a group's sources are included nowhere else.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
