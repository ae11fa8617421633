# Build options shared by every target.
option(ORVALLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVALLE_BENCH "Build the benchmarks" ON)
option(ORVALLE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(ORVALLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(orvalle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Adds a GoogleTest executable and registers its cases with ctest.
function(orvalle_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE orvalle_engine GTest::gtest GTest::gtest_main)
  orvalle_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORVALLE_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORVALLE_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
