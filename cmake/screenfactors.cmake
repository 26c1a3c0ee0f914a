# SPDX-License-Identifier: MIT
# The screen factors, listed once: those the pictures are drawn for (the skin, the speed buttons'
# faces) and that the scale tests run at, ascending, 1 first. The build writes them for C++
# (screenfactors.h, through the target velmo::screen_factors) and for the test scripts
# (screenfactors.sh, whose path the tests that need it find in $VELMO_SCREEN_FACTORS_SH).
set(VELMO_SCREEN_FACTORS 1 1.25 1.5 1.75 2 3)

set(VELMO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
list(JOIN VELMO_SCREEN_FACTORS ", " VELMO_SCREEN_FACTOR_LIST)
list(JOIN VELMO_SCREEN_FACTORS "\", \"" VELMO_SCREEN_FACTOR_NAMES)
list(JOIN VELMO_SCREEN_FACTORS " " VELMO_SCREEN_FACTOR_WORDS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/screenfactors.h.in ${VELMO_GENERATED_DIR}/screenfactors.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/screenfactors.sh.in ${VELMO_GENERATED_DIR}/screenfactors.sh @ONLY)
set(VELMO_SCREEN_FACTORS_SH ${VELMO_GENERATED_DIR}/screenfactors.sh)

add_library(velmo_screen_factors INTERFACE)
add_library(velmo::screen_factors ALIAS velmo_screen_factors)
target_include_directories(velmo_screen_factors INTERFACE ${VELMO_GENERATED_DIR})
