# One library target per folder of src/, one GoogleTest executable per folder of tests/.
# Sources are globbed, so adding a file to a folder needs no CMake edit.

set(LUMIVEX_QT_PCH ${CMAKE_SOURCE_DIR}/src/pch/QtPch.h)

# Each library and test program is compiled as a few large sources (unity build), each of up to
# this many of its files: a header they share is read once per batch. 0 puts all of a target's
# files in one batch: the least work for a build from scratch (scripts/test.sh), the most for a
# rebuild after one file changed.
set(LUMIVEX_UNITY_BATCH 12 CACHE STRING "Files per unity batch (0: one batch per target)")

# The Qt header is precompiled once per build tree, by this target, and every Qt target reuses it:
# a copy per target would cost each one a few hundred megabytes of disk in the sanitizer build.
# The reusing targets compile with the same code-generation flags (-fPIC from Qt, the sanitizers).
add_library(lumivex_qt_pch OBJECT ${CMAKE_SOURCE_DIR}/src/pch/QtPch.cpp)
target_link_libraries(lumivex_qt_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(lumivex_qt_pch PRIVATE ${LUMIVEX_QT_PCH})

# The test drivers reuse a header of their own, which adds GoogleTest. The sanitizer build compiles
# them without UndefinedBehaviorSanitizer: the code under test keeps it, and in the drivers' own
# code its checks cost a fifth of their compile time.
if(LUMIVEX_TESTS)
  if(LUMIVEX_SANITIZE)
    set(LUMIVEX_TEST_DRIVER_FLAGS -fno-sanitize=undefined)
  endif()
  add_library(lumivex_qt_pch_tests OBJECT ${CMAKE_SOURCE_DIR}/src/pch/QtPch.cpp)
  target_link_libraries(lumivex_qt_pch_tests PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest)
  target_compile_options(lumivex_qt_pch_tests PRIVATE ${LUMIVEX_TEST_DRIVER_FLAGS})
  target_precompile_headers(lumivex_qt_pch_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/pch/TestPch.h)
  # Names a test that hangs, with the threads' stacks, before the time limit kills the program;
  # compiled once, linked into every test program (lumivex_test).
  add_library(lumivex_hang_report OBJECT ${CMAKE_SOURCE_DIR}/tests/support/HangReport.cpp)
  target_link_libraries(lumivex_hang_report PRIVATE GTest::gtest)
  target_compile_options(lumivex_hang_report PRIVATE ${LUMIVEX_TEST_DRIVER_FLAGS})
endif()

# lumivex_qt_pch(<target>): <target> uses the shared precompiled Qt header.
function(lumivex_qt_pch name)
  target_precompile_headers(${name} REUSE_FROM lumivex_qt_pch)
endfunction()

# lumivex_library(<name> [QT] [SOURCE_DIRS <folders...>] DEPS <targets...>)
# Builds every .cpp of the calling folder (and of SOURCE_DIRS) into the library <name>: static, or shared with
# LUMIVEX_SHARED_LIBS (the test build, where some sixty executables would otherwise each carry a
# copy of every library they link), installed then beside the modules.
function(lumivex_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCE_DIRS;DEPS" ${ARGN})
  set(srcs)
  set(hdrs)
  foreach(dir ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_SOURCE_DIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB dir_hdrs CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND srcs ${dir_srcs})
    list(APPEND hdrs ${dir_hdrs})
  endforeach()
  if(LUMIVEX_SHARED_LIBS)
    add_library(${name} SHARED ${srcs} ${hdrs})
    install(TARGETS ${name} LIBRARY DESTINATION ${LUMIVEX_INSTALL_MODULEDIR})
  else()
    add_library(${name} STATIC ${srcs} ${hdrs})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
    lumivex_qt_pch(${name})
    # What links it may reuse the precompiled Qt header too (the fuzz targets look).
    set_target_properties(${name} PROPERTIES LUMIVEX_QT ON)
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMIVEX_UNITY_BATCH})
endfunction()

# lumivex_test(<name> [QT] [MAIN <file>] [SHARDS <n>] DEPS <targets...>)
# Builds every .cpp of the calling folder into one GoogleTest executable, registered with CTest.
# Tests run Qt on the offscreen platform. The entry point is the folder's TestMain.cpp, the MAIN
# file of another folder, or GoogleTest's own. A long program is registered as SHARDS tests
# (<name>_<i>of<n>), each running its share of the tests, so that they run side by side and each
# keeps well within the time limit on a busy machine.
function(lumivex_test name)
  cmake_parse_arguments(ARG "QT" "MAIN;SHARDS" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Lets ThreadSanitizer builds start child processes (see the file); empty in other builds.
  set(clone ${CMAKE_SOURCE_DIR}/tests/support/ThreadCheckClone.cpp)
  set_source_files_properties(${clone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_executable(${name} ${srcs} ${ARG_MAIN} ${clone})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumivex_hang_report GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${LUMIVEX_TEST_DRIVER_FLAGS})
  if(ARG_QT)
    target_precompile_headers(${name} REUSE_FROM lumivex_qt_pch_tests)
  endif()
  if(NOT ARG_MAIN AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMIVEX_UNITY_BATCH})
  # Qt and fontconfig keep caches alive until exit; leak checks are for the targets without Qt.
  if(ARG_QT)
    set(leaks 0)
  else()
    set(leaks 1)
  endif()
  math(EXPR hang_seconds "${LUMIVEX_TEST_TIMEOUT} / 2")
  set(environment "LUMIVEX_TEST_HANG_SECONDS=${hang_seconds};QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=${leaks}:halt_on_error=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${LUMIVEX_TEST_TIMEOUT})
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}_${shard}of${ARG_SHARDS} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}_${shard}of${ARG_SHARDS} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT ${LUMIVEX_TEST_TIMEOUT})
  endforeach()
endfunction()

# lumivex_soname(<var> <library file>)
# The soname of a shared library, the name a program opening it at run time asks for.
function(lumivex_soname var library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "SONAME +([^\n]+)")
    message(FATAL_ERROR "${library} names no soname")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# lumivex_module(<name> [FOLDER <sub-folder>] [SOURCES <files of the folder...>] DEPS <targets...>)
# Builds every .cpp of the calling folder's module/ sub-folder (or FOLDER) and SOURCES into lib<name>.so,
# a module of our own that the program opens at its first use (rtl/LateLibrary.h). It lies
# beside the executable in a build and is installed in lib/lumivex; the folder's library waits
# for it, so whatever links that library finds the module built. A test opening it links it.
function(lumivex_module name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER module)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp)
  add_library(${name} SHARED ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  install(TARGETS ${name} LIBRARY DESTINATION ${LUMIVEX_INSTALL_MODULEDIR})
endfunction()
