# SPDX-License-Identifier: MIT
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer over every target of the
# project: the engine, the platform layer, the windows, the program, the tests and the tools
# the build runs (sanitize preset). Any report ends the process with an error.
option(VELMO_SANITIZE "Build everything with ASan and UBSan" OFF)
if(VELMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
