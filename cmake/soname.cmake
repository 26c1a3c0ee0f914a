# SPDX-License-Identifier: MIT
# velmo_soname(VAR LIBRARY): the SONAME in the dynamic section of LIBRARY, a shared library's
# file or an imported target of one, for the code that opens the library on first use rather
# than linking it. Configuration stops when the file has none (a static library, a linker
# script), since the program could then not find the library it was built against.
function(velmo_soname var library)
  if(TARGET ${library})
    foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION IMPORTED_LOCATION_NOCONFIG)
      get_target_property(file ${library} ${property})
      if(file)
        break()
      endif()
    endforeach()
  else()
    set(file ${library})
  endif()
  if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "objdump not found: it reads the SONAME of ${library}")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump ERROR_VARIABLE problem
                  RESULT_VARIABLE result)
  if(result EQUAL 0 AND dump MATCHES "\n[ \t]*SONAME[ \t]+([^ \t\r\n]+)")
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "No SONAME in ${file} (the library ${library}): ${problem}")
  endif()
endfunction()
