# What keeps the build fast: the compiler cache, the linker, the amount of debug info, and
# unity batches (see Tamvex.cmake). A cold build stays within 15 CPU-ms per line.

# Compiler cache, keyed on paths relative to the checkout, so another clone (or a build folder
# somewhere else) reuses what this one compiled. The sloppiness lets it cache the sources that
# use the precompiled header.
find_program(CCACHE_PROGRAM ccache)
find_program(ENV_PROGRAM env)
if(CCACHE_PROGRAM AND ENV_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The closest folder that holds both the sources and the build.
  set(_base ${PROJECT_SOURCE_DIR})
  string(FIND "${PROJECT_BINARY_DIR}/" "${_base}/" _at)
  while(NOT _at EQUAL 0 AND NOT _base STREQUAL "/")
    get_filename_component(_base ${_base} DIRECTORY)
    string(FIND "${PROJECT_BINARY_DIR}/" "${_base}/" _at)
  endwhile()
  if(_base STREQUAL "/")
    set(_base ${PROJECT_SOURCE_DIR})
  endif()
  set(_launcher ${ENV_PROGRAM} CCACHE_BASEDIR=${_base} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  # __FILE__ (in every test assertion) names the file relative to that folder.
  add_compile_options(-fmacro-prefix-map=${_base}/=)
endif()

# mold links the test executables in a fraction of the time of the default linker. Without
# --no-fork it finishes in a detached process, whose time no one would see.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold TAMVEX_HAVE_MOLD)
if(TAMVEX_HAVE_MOLD)
  add_link_options(-fuse-ld=mold -Wl,--no-fork)
endif()

# Line tables only: enough for backtraces and profiles, a fraction of the size of full debug info.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
