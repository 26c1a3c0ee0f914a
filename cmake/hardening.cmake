# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with: stack protector, fortified libc calls (they
# need the optimiser, so not in Debug builds), read-only relocations bound at start-up.
# A Debian package build turns this off and takes the same flags from dpkg-buildflags.
option(VELMO_HARDENING "Add the hardening compiler and linker flags" ON)
if(VELMO_HARDENING)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
