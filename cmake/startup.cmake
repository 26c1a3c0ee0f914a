# SPDX-License-Identifier: MIT
# The build's start-up choices; bench/STARTUP.md lists every start-up choice of the program
# with its measured figure.

# The dynamic loader looks each symbol up in the executable's order of libraries. The toolkit
# and the C and C++ runtimes come first, so that the lookups of the toolkit and its plug-ins do
# not pass our xcb libraries on their way. Named before the objects, they are needed in this
# order whatever follows. Off only to measure what it saves.
option(VELMO_STARTUP_LINK_ORDER "Link the toolkit and the runtimes first" ON)
function(velmo_startup_link_order target)
  if(VELMO_STARTUP_LINK_ORDER)
    target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed
      $<TARGET_LINKER_FILE:Qt6::Widgets> $<TARGET_LINKER_FILE:Qt6::Gui> $<TARGET_LINKER_FILE:Qt6::Core>
      -l:libstdc++.so.6 -l:libm.so.6 -l:libgcc_s.so.1 -l:libc.so.6 LINKER:--pop-state)
  endif()
endfunction()
