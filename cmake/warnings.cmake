# SPDX-License-Identifier: MIT
# Warnings shared by every target of the project, linked PRIVATE.
add_library(velmo_warnings INTERFACE)
target_compile_options(velmo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       $<$<BOOL:${VELMO_WERROR}>:-Werror>)
