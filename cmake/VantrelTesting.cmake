# Helpers shared by the portable libraries' tests, fuzz targets and benchmarks.
include_guard(GLOBAL)

if(VANTREL_FUZZ)
  # The libraries are instrumented as well, so the fuzzer sees their branches.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT WIN32 AND NOT VANTREL_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# vantrel_native_test(NAME src... LIBS lib...): a GoogleTest program, registered with ctest.
function(vantrel_native_test name)
  if(WIN32 OR VANTREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# vantrel_fuzzer(NAME src... LIBS lib... [SEEDGEN target]): a libFuzzer target (clang only),
# registered with ctest as a bounded run (VANTREL_FUZZ_SECONDS) over a seed corpus that the
# SEEDGEN program writes into the folder given as its one argument.
set(VANTREL_FUZZ_SECONDS 30 CACHE STRING "Seconds each fuzz target runs under ctest")
function(vantrel_fuzzer name)
  if(NOT VANTREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDGEN" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(seed "")
  if(ARG_SEEDGEN)
    set(seed "$<TARGET_FILE:${ARG_SEEDGEN}> ${corpus} && ")
  endif()
  add_test(NAME ${name}
    COMMAND sh -c "mkdir -p ${corpus} && ${seed}$<TARGET_FILE:${name}> -max_total_time=${VANTREL_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 ${corpus}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# vantrel_benchmark(NAME src... LIBS lib...): a plain program that prints its measurements.
function(vantrel_benchmark name)
  if(WIN32 OR VANTREL_FUZZ OR VANTREL_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
