# Helpers that register unit tests, fuzz targets and benchmarks.

enable_testing()
find_package(GTest REQUIRED)

# The exit code of a test program whose tests were all skipped; ctest reports such a test as
# skipped, and every other exit but 0 as failed.
set(GEOMETRY_TEST_ALL_SKIPPED 77)
add_library(geometry_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/GeometryTestMain.cpp)
target_link_libraries(geometry_test_main PUBLIC GTest::gmock GTest::gtest)
target_compile_definitions(geometry_test_main
                           PRIVATE GEOMETRY_TEST_ALL_SKIPPED=${GEOMETRY_TEST_ALL_SKIPPED})
set(geometry_test_suites_in ${CMAKE_CURRENT_LIST_DIR}/GeometryTestSuites.cmake.in)

# In the sanitizer builds a sanitizer's report ends a program with a status that no program of the
# project ends with otherwise (the viewer ends with 0, 1 or 2, a test program with 77 when all its
# tests were skipped), so a test that expects a program to fail cannot take the report for that
# failure. The tests run with these changes to their environment, which the programs they start
# inherit; each adds to the options already there. LeakSanitizer's options are read after
# AddressSanitizer's and set the status of both; UndefinedBehaviorSanitizer has its own.
set(GEOMETRY_SANITIZER_REPORT_STATUS 23)
set(GEOMETRY_TEST_ENVIRONMENT_MODIFICATION "")
if(GEOMETRY_SANITIZE)
    set(GEOMETRY_TEST_ENVIRONMENT_MODIFICATION
        ASAN_OPTIONS=string_append::exitcode=${GEOMETRY_SANITIZER_REPORT_STATUS}
        LSAN_OPTIONS=string_append::exitcode=${GEOMETRY_SANITIZER_REPORT_STATUS}
        UBSAN_OPTIONS=string_append::halt_on_error=1:exitcode=${GEOMETRY_SANITIZER_REPORT_STATUS})
endif()

if(GEOMETRY_FUZZ)
    add_custom_target(fuzzers)
endif()

# geometry_add_gtest(NAME name SOURCES ... [LIBS ...] [EACH_TEST])
# One GoogleTest program. Each of its suites becomes a ctest test that runs the suite's tests in one
# process (a sanitized program takes most of a second to start and end, far more than most unit
# tests); with EACH_TEST each test becomes a ctest test of its own, for programs whose tests are
# slow themselves. A ctest test counts as skipped only when every test it ran was skipped. Its
# sources are compiled in batches, several files to one translation unit (most of a test file's
# compile time is the same GoogleTest and library templates), so the file-local names of one
# program's test files must differ: shared helpers go into a header, the rest into a namespace
# named after the file. The program carries the property
# GEOMETRY_TEST_PROGRAM, by which libraries add test-only sources to it.
function(geometry_add_gtest)
    cmake_parse_arguments(arg "EACH_TEST" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${arg_NAME} ${arg_SOURCES})
    set_target_properties(${arg_NAME} PROPERTIES GEOMETRY_TEST_PROGRAM ON)
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS} geometry_test_main)
    set_target_properties(${arg_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    set(each_test ${arg_EACH_TEST})
    set(all_skipped ${GEOMETRY_TEST_ALL_SKIPPED})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.list)
    add_custom_command(TARGET ${arg_NAME} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E rm -f ${list_file}
                       COMMAND ${arg_NAME} --gtest_list_tests > ${list_file}.new
                       COMMAND ${CMAKE_COMMAND} -E rename ${list_file}.new ${list_file}
                       VERBATIM)
    set(name ${arg_NAME})
    set(program $<TARGET_FILE:${arg_NAME}>)
    set(source_dir ${PROJECT_SOURCE_DIR})
    configure_file(${geometry_test_suites_in}
                   ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_suites.cmake.in @ONLY)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_suites.cmake
         INPUT ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_suites.cmake.in)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
                 ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_suites.cmake)
endfunction()

# geometry_add_fuzzer(NAME name SOURCES ... [LIBS ...] [SECONDS n] [CORPUS dir])
# A libFuzzer target, built only when GEOMETRY_FUZZ is on; ctest runs it for a bounded time.
function(geometry_add_fuzzer)
    cmake_parse_arguments(arg "" "NAME;SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT GEOMETRY_FUZZ)
        return()
    endif()
    if(NOT arg_SECONDS)
        set(arg_SECONDS 20)
    endif()
    add_executable(${arg_NAME} ${arg_SOURCES})
    target_compile_options(${arg_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS})
    target_link_options(${arg_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${arg_NAME})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.corpus)
    file(MAKE_DIRECTORY ${work})
    set(corpus_dirs ${work})
    if(arg_CORPUS)
        list(APPEND corpus_dirs ${arg_CORPUS})
    endif()
    add_test(NAME ${arg_NAME}
             COMMAND ${arg_NAME} -max_total_time=${arg_SECONDS} -rss_limit_mb=2048 ${corpus_dirs})
    set_tests_properties(${arg_NAME} PROPERTIES LABELS fuzz)
endfunction()

# geometry_add_folder_fuzzers(FOLDER dir [SECONDS n] [LIBS ...])
# One fuzz target for each dir/*_fuzz.cpp, named after the file, seeded from dir/corpus/<name>.
function(geometry_add_folder_fuzzers)
    cmake_parse_arguments(arg "" "FOLDER;SECONDS" "LIBS" ${ARGN})
    get_filename_component(folder ${arg_FOLDER} ABSOLUTE)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${folder}/*_fuzz.cpp)
    foreach(fuzzer IN LISTS fuzzers)
        get_filename_component(name ${fuzzer} NAME_WE)
        geometry_add_fuzzer(NAME ${name} SOURCES ${fuzzer} LIBS ${arg_LIBS}
                            SECONDS ${arg_SECONDS} CORPUS ${folder}/corpus/${name})
    endforeach()
endfunction()

# geometry_add_benchmark(NAME name SOURCES ... [LIBS ...])
function(geometry_add_benchmark)
    cmake_parse_arguments(arg "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT GEOMETRY_BENCH)
        return()
    endif()
    find_package(benchmark REQUIRED)
    add_executable(${arg_NAME} ${arg_SOURCES})
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS} benchmark::benchmark)
endfunction()

# geometry_add_folder_library(NAME name FOLDER dir [SHARED] [LIBS ...] [TEST_LIBS ...])
# A static library (shared with SHARED) of every *.cpp in the folder (an interface library while it
# has none), its headers public; every *.cpp in the folder's tests/ makes up one test program,
# name_tests.
function(geometry_add_folder_library)
    cmake_parse_arguments(arg "SHARED" "NAME;FOLDER" "LIBS;TEST_LIBS" ${ARGN})
    get_filename_component(folder ${arg_FOLDER} ABSOLUTE)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(kind STATIC)
    if(arg_SHARED)
        set(kind SHARED)
    endif()
    if(sources)
        add_library(${arg_NAME} ${kind} ${sources})
        target_include_directories(${arg_NAME} PUBLIC ${folder})
        target_link_libraries(${arg_NAME} PUBLIC ${arg_LIBS})
    else()
        add_library(${arg_NAME} INTERFACE)
        target_include_directories(${arg_NAME} INTERFACE ${folder})
        target_link_libraries(${arg_NAME} INTERFACE ${arg_LIBS})
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${folder}/tests/*.cpp)
    if(tests)
        geometry_add_gtest(NAME ${arg_NAME}_tests SOURCES ${tests}
                           LIBS ${arg_NAME} ${arg_TEST_LIBS})
        target_include_directories(${arg_NAME}_tests PRIVATE ${folder}/tests)
    endif()
endfunction()
