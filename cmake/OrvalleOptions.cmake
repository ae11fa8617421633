# Build options shared by every target.
option(ORVALLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVALLE_BENCH "Build the benchmarks" ON)
option(ORVALLE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(ORVALLE_TSAN "Build with ThreadSanitizer (for the sound threads; not with ORVALLE_SANITIZE)" OFF)

if(ORVALLE_FUZZ)
  # Coverage for the fuzzers on everything they reach; the fuzzers themselves link libFuzzer.
  # The compiler does not list the ignore list among an object's inputs: its hash goes into the
  # flags, so editing it reconfigures and rebuilds what it affects.
  set(_ignore ${CMAKE_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_ignore})
  file(MD5 ${_ignore} _ignoreHash)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fsanitize-coverage-ignorelist=${_ignore} -DORVALLE_COVERAGE_IGNORE=${_ignoreHash})
  add_link_options(-fsanitize=address,undefined)
elseif(ORVALLE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ORVALLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(orvalle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Adds a GoogleTest executable and registers its cases with ctest.
function(orvalle_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE orvalle_app GTest::gtest GTest::gtest_main)
  orvalle_warnings(${name})
  target_compile_definitions(${name} PRIVATE
    ORVALLE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVALLE_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORVALLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# A libFuzzer target. In fuzzing builds it is a fuzzer (built by the target "fuzzers"); in every
# other build the same entry point replays the saved inputs of fuzz/<area>/corpus and
# fuzz/<area>/crashes as a test, so what the fuzzer once found stays fixed.
function(orvalle_fuzzer name)
  cmake_parse_arguments(FZ "" "" "LIBS" ${ARGN})
  if(ORVALLE_FUZZ)
    add_executable(${name} ${FZ_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE orvalle_app ${FZ_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
  else()
    add_executable(${name}_replay ${FZ_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE orvalle_app ${FZ_LIBS} GTest::gtest)
    target_compile_definitions(${name}_replay PRIVATE
      ORVALLE_FUZZ_INPUTS="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${name}_replay COMMAND ${name}_replay)
    set_tests_properties(${name}_replay PROPERTIES LABELS fuzz-replay)
  endif()
endfunction()
