# Build options shared by every target: language level, warnings, flavour, sanitizers.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

set(GEOMETRY_FLAVOUR "mac" CACHE STRING "Which flavour of the plug-in to build: mac or win")
set_property(CACHE GEOMETRY_FLAVOUR PROPERTY STRINGS mac win)
if(GEOMETRY_FLAVOUR STREQUAL "mac")
    add_compile_definitions(GEOMETRY_FLAVOUR_MAC=1)
elseif(GEOMETRY_FLAVOUR STREQUAL "win")
    add_compile_definitions(GEOMETRY_FLAVOUR_WIN=1)
else()
    message(FATAL_ERROR "GEOMETRY_FLAVOUR must be mac or win, not '${GEOMETRY_FLAVOUR}'")
endif()

option(GEOMETRY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(GEOMETRY_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(GEOMETRY_BENCH "Build the benchmarks" ON)

add_compile_options(-Wall -Wextra)

# The plug-in module is loaded with dlopen. Its thread-local data goes in the spare room of the
# static TLS block that the loader keeps for such modules, not in a block that __tls_get_addr
# takes from the heap at first use: the sanitizers' runtime guesses the extent of such a block
# from its address, and a block that starts 16 bytes past a page boundary is misread, which
# crashes the leak check at exit.
add_compile_options(-ftls-model=initial-exec)

if(GEOMETRY_SANITIZE OR GEOMETRY_FUZZ)
    # Checked builds: code may add checks of its own under this define (NDEBUG stays set).
    add_compile_definitions(GEOMETRY_CHECKED=1)
    set(sanitizers address,undefined)
    add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${sanitizers})
endif()

if(GEOMETRY_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
