# Build helpers shared by every component, test and benchmark.
#
# Components are OBJECT libraries: an executable that links one gets all of
# its object files, so class registrations made by static objects are never
# dropped by the linker. quill_link() links the whole dependency closure.

set(QUILL_COMPILE_FLAGS -ffp-contract=off)
set(QUILL_WARNING_FLAGS -Wall -Wextra)
# CI builds with warnings as errors; the libraries' headers come in through
# imported targets or /usr/include, so only our own code is held to it.
if(QUILL_WERROR)
  list(APPEND QUILL_WARNING_FLAGS -Werror)
endif()
if(QUILL_SANITIZE)
  list(APPEND QUILL_COMPILE_FLAGS -fsanitize=address,undefined
       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Memory pools hand every block to malloc so the sanitizer sees each one.
  add_compile_definitions(QUILL_POOL_PASSTHROUGH=1)
endif()
if(QUILL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILL_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage for libFuzzer everywhere; only the fuzz targets link its main().
  list(APPEND QUILL_COMPILE_FLAGS -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(QUILL_POOL_PASSTHROUGH=1 QUILL_FUZZ_BUILD=1)
endif()
add_compile_options(${QUILL_COMPILE_FLAGS})

function(quill_warnings target)
  target_compile_options(${target} PRIVATE ${QUILL_WARNING_FLAGS})
endfunction()

# quill_component(<name> SOURCES ... [DEPENDS <component>...] [LIBS <lib>...])
# makes the OBJECT library quill_<name>.
function(quill_component name)
  cmake_parse_arguments(Q "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  add_library(quill_${name} OBJECT ${Q_SOURCES})
  target_include_directories(quill_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep IN LISTS Q_DEPENDS)
    target_link_libraries(quill_${name} PUBLIC quill_${dep})
  endforeach()
  if(Q_LIBS)
    target_link_libraries(quill_${name} PUBLIC ${Q_LIBS})
  endif()
  quill_warnings(quill_${name})
  set_property(GLOBAL PROPERTY QUILL_DEPENDS_${name} "${Q_DEPENDS}")
endfunction()

# The components named plus everything they depend on.
function(quill_closure out)
  set(result)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo c)
    if(NOT c IN_LIST result)
      list(APPEND result ${c})
      get_property(deps GLOBAL PROPERTY QUILL_DEPENDS_${c})
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links every object of the named components and their dependencies.
function(quill_link target)
  quill_closure(all ${ARGN})
  foreach(c IN LISTS all)
    target_link_libraries(${target} PRIVATE quill_${c})
  endforeach()
endfunction()

# Under the sanitizers a test program's own code builds unoptimised: its
# instrumented assertions compile two to three times faster so, and most of
# the sanitized build is test code. The engine it tests keeps its -O2.
function(quill_test_flags target)
  quill_warnings(${target})
  if(QUILL_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# quill_test(<name> [SERIAL] SOURCES ... COMPONENTS ... [LIBS ...])
# A GoogleTest program; each test case becomes one CTest test. SERIAL runs
# its tests alone (tests that play through a real-time audio device).
function(quill_test name)
  cmake_parse_arguments(Q "SERIAL" "" "SOURCES;COMPONENTS;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${Q_SOURCES})
  quill_link(${name} ${Q_COMPONENTS})
  # The write guard (tests/WriteGuard.h) keeps each program to its own
  # temporary folder.
  target_link_libraries(${name} PRIVATE quill_test_guard GTest::gtest GTest::gtest_main ${Q_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  quill_test_flags(${name})
  # The timeout only catches hangs; sanitized game tests on a busy machine
  # legitimately run several minutes.
  if(QUILL_SANITIZE)
    set(properties TIMEOUT 1200)
  else()
    set(properties TIMEOUT 300)
  endif()
  if(Q_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  # No test waits for a user: message boxes go to stderr.
  list(APPEND properties ENVIRONMENT QUILL_HEADLESS=1)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()

# quill_test_support(<name> SOURCES ... COMPONENTS ...) compiles helpers
# that several test programs share once, as the OBJECT library <name>; a
# test program takes their objects by naming it in LIBS.
function(quill_test_support name)
  cmake_parse_arguments(Q "" "" "SOURCES;COMPONENTS" ${ARGN})
  find_package(GTest REQUIRED)
  add_library(${name} OBJECT ${Q_SOURCES})
  foreach(c IN LISTS Q_COMPONENTS)
    target_link_libraries(${name} PRIVATE quill_${c})
  endforeach()
  target_link_libraries(${name} PRIVATE GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  quill_test_flags(${name})
endfunction()

# quill_bench(<name> SOURCES ... COMPONENTS ... [LIBS ...])
function(quill_bench name)
  cmake_parse_arguments(Q "" "" "SOURCES;COMPONENTS;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${Q_SOURCES})
  quill_link(${name} ${Q_COMPONENTS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${Q_LIBS})
  quill_warnings(${name})
endfunction()
