# One static library per source folder; one test executable per test folder.

# tamvex_library(<target> [LIBS ...])  -- every .cpp/.h in the calling folder and its subfolders
function(tamvex_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)
endfunction()

# tamvex_test(<name> LIBS ...)  -- every .cpp in the calling folder and its subfolders, run by ctest
function(tamvex_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE tamvex_testsupport ${ARG_LIBS} GTest::gtest)
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h <gtest/gtest.h>)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAMVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 1500)
endfunction()
