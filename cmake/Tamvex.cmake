# One static library per source folder; one test executable per test folder.
#
# Build cost: sources are compiled in unity batches (several .cpp files per compiler run), the
# program's code with optimisation, the tests without. One precompiled header serves all the
# program's code and one all the tests. moc runs only for targets that have Qt meta-objects.

option(TAMVEX_UNITY "Compile each target's sources in batches" ON)
# Larger batches parse the shared headers and instantiate the shared templates (GoogleTest's
# above all) fewer times; a batch of the tests' code is cheap to compile per file, so it is larger.
set(TAMVEX_UNITY_BATCH_PROGRAM 16 CACHE STRING "Sources of the program per unity batch")
set(TAMVEX_UNITY_BATCH_TESTS 16 CACHE STRING "Sources of the tests per unity batch")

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
function(_tamvex_batches target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TAMVEX_UNITY} UNITY_BUILD_BATCH_SIZE ${size})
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

# Targets that hold a precompiled header for others to reuse: <name> from <header>, with the
# include folders and definitions of <libs>.
function(_tamvex_pch_holder name header)
  if(NOT TARGET ${name})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} PRIVATE ${header})
  endif()
endfunction()

# Whether a target links Qt Widgets, directly or through a library of the program.
function(_tamvex_uses_widgets target out)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  set(_yes OFF)
  foreach(l IN LISTS _libs)
    if(l STREQUAL "Qt6::Widgets")
      set(_yes ON)
    elseif(TARGET ${l})
      get_target_property(_w ${l} TAMVEX_WIDGETS)
      if(_w)
        set(_yes ON)
      endif()
    endif()
  endforeach()
  set(${out} ${_yes} PARENT_SCOPE)
endfunction()

# tamvex_program_code(<target>)  -- batches and the shared precompiled header of the program's code:
# pch.h for the database and file layers, pch_widgets.h for the code with screens.
function(tamvex_program_code target)
  _tamvex_uses_widgets(${target} _widgets)
  set_target_properties(${target} PROPERTIES TAMVEX_WIDGETS ${_widgets})
  if(_widgets)
    _tamvex_pch_holder(tamvex_pch_widgets ${PROJECT_SOURCE_DIR}/src/pch_widgets.h Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM tamvex_pch_widgets)
  else()
    _tamvex_pch_holder(tamvex_pch ${PROJECT_SOURCE_DIR}/src/pch.h Qt6::Core)
    target_precompile_headers(${target} REUSE_FROM tamvex_pch)
  endif()
  _tamvex_batches(${target} ${TAMVEX_UNITY_BATCH_PROGRAM})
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
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/pch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM tamvex_testsupport)
  endif()
  _tamvex_batches(${target} ${TAMVEX_UNITY_BATCH_TESTS})
endfunction()

# ctest runs each test executable as shards (GoogleTest's GTEST_TOTAL_SHARDS), about one per
# this many test files, so that every core has work until the end of a run.
set(TAMVEX_TEST_FILES_PER_SHARD 6 CACHE STRING "Test files per ctest entry")

# tamvex_test(<name> LIBS ...)  -- every .cpp/.h in the calling folder and its subfolders, run by ctest
function(tamvex_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE tamvex_testsupport ${ARG_LIBS} GTest::gtest)
  tamvex_test_code(${name})

  set(_files ${_src})
  list(FILTER _files INCLUDE REGEX "\\.cpp$")
  list(LENGTH _files _count)
  math(EXPR _shards "(${_count} + ${TAMVEX_TEST_FILES_PER_SHARD} - 1) / ${TAMVEX_TEST_FILES_PER_SHARD}")
  if(_shards LESS 1)
    set(_shards 1)
  endif()
  math(EXPR _last "${_shards} - 1")
  foreach(i RANGE ${_last})
    set(_entry ${name})
    if(_shards GREATER 1)
      set(_entry ${name}-${i})
    endif()
    add_test(NAME ${_entry} COMMAND ${name} --gtest_brief=1)
    # Larger executables first, until ctest has timed them.
    set_tests_properties(${_entry} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAMVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${i}"
      COST ${_count}
      TIMEOUT 1500)
  endforeach()
endfunction()
