# One static library per source folder; one test executable per test folder.
#
# Build cost: sources are compiled in unity batches (several .cpp files per compiler run), the
# program's code with optimisation, the tests without. One precompiled header serves all the
# program's code and one all the tests. moc runs only for targets that have Qt meta-objects.

option(TAMVEX_UNITY "Compile each target's sources in batches" ON)
set(TAMVEX_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# Options for code that only the tests run.
set(TAMVEX_TEST_OPTIONS -O0 $<$<CONFIG:RelWithDebInfo>:-g1>)

# In a batch, a type of one file's anonymous namespace used by a class of that file is reported
# as if the class came from a header; each file is still compiled once, so the report is noise.
if(TAMVEX_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# moc is switched on per target below; generated code never waits for the targets linked to.
set(CMAKE_AUTOMOC OFF)
set(CMAKE_AUTOUIC OFF)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Unity batches, and moc when a source declares a meta-object (checked at each configure).
function(_tamvex_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TAMVEX_UNITY} UNITY_BUILD_BATCH_SIZE ${TAMVEX_UNITY_BATCH})
  get_target_property(_sources ${target} SOURCES)
  foreach(f IN LISTS _sources)
    get_filename_component(f ${f} ABSOLUTE)
    file(STRINGS ${f} _meta REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)" LIMIT_COUNT 1)
    if(_meta)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      break()
    endif()
  endforeach()
endfunction()

# tamvex_program_code(<target>)  -- batches and the shared precompiled header of the program's code
function(tamvex_program_code target)
  if(NOT TARGET tamvex_pch)
    # Holds the precompiled header that every target of the program's code reuses.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/tamvex_pch.cpp CONTENT "")
    add_library(tamvex_pch OBJECT ${PROJECT_BINARY_DIR}/tamvex_pch.cpp)
    target_link_libraries(tamvex_pch PRIVATE Qt6::Core)
    target_precompile_headers(tamvex_pch PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM tamvex_pch)
  _tamvex_batches(${target})
endfunction()

# tamvex_library(<target> [LIBS ...])  -- every .cpp/.h in the calling folder and its subfolders
function(tamvex_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  tamvex_program_code(${target})
endfunction()

# tamvex_test_code(<target>)  -- test options, batches and the tests' shared precompiled header
function(tamvex_test_code target)
  target_compile_options(${target} PRIVATE ${TAMVEX_TEST_OPTIONS})
  if(target STREQUAL "tamvex_testsupport")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h <gtest/gtest.h>)
  else()
    target_precompile_headers(${target} REUSE_FROM tamvex_testsupport)
  endif()
  _tamvex_batches(${target})
endfunction()

# tamvex_test(<name> LIBS ...)  -- every .cpp/.h in the calling folder and its subfolders, run by ctest
function(tamvex_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE tamvex_testsupport ${ARG_LIBS} GTest::gtest)
  tamvex_test_code(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAMVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 1500)
endfunction()
