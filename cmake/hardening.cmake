# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with: stack protector, fortified libc calls (they
# need the optimiser, so not in Debug builds), read-only relocations bound at start-up.
# A Debian package build turns this off and takes the same flags from dpkg-buildflags.
option(VELMO_HARDENING "Add the hardening compiler and linker flags" ON)
if(VELMO_HARDENING)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  # Control-flow protection is x86's (CET); arm64's counterpart is branch protection.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    add_compile_options(-fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    add_compile_options(-mbranch-protection=standard)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
