# Language level and warnings shared by every target.
add_library(corvane_options INTERFACE)
target_compile_features(corvane_options INTERFACE cxx_std_20)
target_compile_options(corvane_options INTERFACE
    -Wall -Wextra -Wnon-virtual-dtor -Wold-style-cast)
# GCC 12 at -O3 reports overlapping copies inside std::string's operator+
# that cannot happen (a libstdc++ false positive, gone in GCC 13); overlaps
# that do happen are the address sanitizer's to find.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(corvane_options INTERFACE -Wno-restrict)
endif()
# Warnings are errors only where the project asks for it (CI): a newer compiler
# must never break a user's build with a warning it invents.
if(CORVANE_WERROR)
    target_compile_options(corvane_options INTERFACE -Werror)
endif()
target_include_directories(corvane_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(CORVANE_SANITIZE OR CORVANE_FUZZ)
    target_compile_options(corvane_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
endif()

# Fuzzing instruments every library for coverage; only the fuzz targets link libFuzzer.
if(CORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "CORVANE_FUZZ needs Clang (CXX=clang++)")
    endif()
    target_compile_options(corvane_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer cannot be combined with the address sanitizer.
if(CORVANE_TSAN)
    if(CORVANE_SANITIZE OR CORVANE_FUZZ)
        message(FATAL_ERROR "CORVANE_TSAN excludes CORVANE_SANITIZE and CORVANE_FUZZ")
    endif()
    target_compile_options(corvane_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(corvane_options INTERFACE -fsanitize=thread)
endif()

# corvane_add_module(NAME SOURCES ... DEPS ...): one static library per src/ folder.
function(corvane_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC corvane_options ${ARG_DEPS})
endfunction()
