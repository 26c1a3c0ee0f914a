# SPDX-License-Identifier: MIT
# Warnings shared by every target of the project, linked PRIVATE.
add_library(velmo_warnings INTERFACE)
target_compile_options(velmo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       $<$<BOOL:${VELMO_WERROR}>:-Werror>)

# Address and undefined-behaviour sanitizers for the engine and its tests (sanitize preset).
option(VELMO_SANITIZE "Build the engine and its tests with ASan and UBSan" OFF)
add_library(velmo_sanitizers INTERFACE)
if(VELMO_SANITIZE)
  target_compile_options(velmo_sanitizers INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(velmo_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
