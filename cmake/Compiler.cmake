# How everything is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")

# Scores and prices truncate float products, so a fused multiply-add would change them.
add_compile_options(-Wall -Wextra -Wshadow -Werror -ffp-contract=off)
add_link_options(-fuse-ld=lld -Wl,--allow-shlib-undefined)

if(MIRVO_SANITIZERS)
    add_compile_options(-fsanitize=${MIRVO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MIRVO_SANITIZERS})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Without these two settings nothing that uses a precompiled header would be cached.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# mirvo_sources(VARIABLE FOLDER...): every .cpp file below the folders.
function(mirvo_sources variable)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# mirvo_precompile(TARGET [HEADER...]): precompiles the headers that nearly every file needs, and the given ones.
# A precompiled header holds the absolute paths of its checkout, so the compiler cache cannot share it between
# checkouts; whoever builds several checkouts side by side may be faster without them.
option(MIRVO_PRECOMPILED_HEADERS "Precompile the headers that nearly every file needs" ON)
function(mirvo_precompile target)
    if(NOT MIRVO_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <algorithm> <array> <chrono> <filesystem> <functional> <map> <memory> <optional> <set> <span> <string>
        <unordered_map> <variant> <vector> <fmt/format.h> ${ARGN})
    if(EXISTS "${PROJECT_SOURCE_DIR}/src/wire/Messages.h")
        target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/wire/Messages.h")
    endif()
endfunction()
