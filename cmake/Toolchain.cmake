# How everything is compiled and linked.

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Debug or Release" FORCE)
endif()
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

add_compile_options(
    -Wall -Wextra -Werror -Wno-missing-field-initializers
    -Wno-restrict  # GCC 12 sees overlaps in std::string's operator+ that are not there
    -ffp-contract=off  # tile, price and particle arithmetic must round the same everywhere
    -fno-semantic-interposition
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

if(VANTREL_SANITIZE)
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
    # The standard library's own checks too, so that an empty optional or an index past the end that happens to read
    # valid memory still fails.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                        -Wno-maybe-uninitialized)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

# vantrel_thread_sanitized(TARGET...): compiled and linked under ThreadSanitizer, for the tests of code that shares state
# between threads. That sanitizer does not go together with AddressSanitizer, so only a tree without VANTREL_SANITIZE
# builds such targets.
function(vantrel_thread_sanitized)
    foreach(target ${ARGN})
        # The event loop fences around each handler, which this sanitizer does not follow and GCC warns of; what
        # orders the handlers is the loop's mutex, which it does follow.
        target_compile_options(${target} PRIVATE -fsanitize=thread -Wno-tsan)
        target_link_options(${target} PRIVATE -fsanitize=thread)
    endforeach()
endfunction()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
