# SPDX-License-Identifier: MIT
# libFuzzer builds (fuzz preset, clang): every library of the project gets the coverage
# hooks and ASan and UBSan; the fuzz targets (fuzz/) link them with libFuzzer's main.
# Any undefined behaviour aborts, so that libFuzzer records it as a finding. Qt, chmlib and
# libjpeg are the system's (not instrumented: a fault inside them shows only when it raises
# a signal).
option(VELMO_FUZZ "Build the libFuzzer targets, everything instrumented (clang)" OFF)
if(VELMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer): cmake --preset fuzz")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
