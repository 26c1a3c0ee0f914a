# SPDX-License-Identifier: MIT
# Compiles the Windows resource script, decompiles the result and checks the icon group,
# manifest and version entries in it.
# Usage: cmake -DWINDRES=<windres> -DRC=<CalcVelmo.rc> -DOUT=<file.res> -P windows_resources.cmake
get_filename_component(rc_dir ${RC} DIRECTORY)
# The host preprocessor will do: the script includes no header.
execute_process(COMMAND ${WINDRES} --preprocessor=cpp --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
                        -i ${RC} -O res -o ${OUT}
                WORKING_DIRECTORY ${rc_dir} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres failed on ${RC}: ${err}")
endif()
execute_process(COMMAND ${WINDRES} -i ${OUT} -O rc OUTPUT_VARIABLE script RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres cannot read back ${OUT}")
endif()

set(expected
  "LANGUAGE 12, 1"
  "\"MAINICON\" 14 /* RT_GROUP_ICON */"
  "0, 1, 10,\t /* Has 10 elements.  */"
  "1 24 /* RT_MANIFEST */"
  "<assemblyIdentity type=\"\"win32\"\" name=\"\"Calculette Orvane\"\" version=\"\"1.3.0.0\"\" processorArchitecture=\"\"x86\"\"/>"
  "<description>Calculette Orvane</description>"
  "<requestedExecutionLevel level=\"\"asInvoker\"\""
  " FILEVERSION 2, 0, 0, 0"
  " PRODUCTVERSION 2, 0, 0, 0"
  "BLOCK \"040C04E4\""
  "VALUE \"FileVersion\", \"2.0.0.0\""
  "VALUE \"ProductVersion\", \"2.0\""
  "VALUE \"FileDescription\", \"Orvane\""
  "VALUE \"ProductName\", \"Orvane Velmo\""
  "VALUE \"OriginalFilename\", \"CalcVelmo.exe\""
  "VALUE \"Comments\", \"Calculette pour Windows\""
  "VALUE \"CompanyName\", \""
  "VALUE \"LegalCopyright\", \""
  "VALUE \"LegalTrademarks\", \""
  "VALUE \"Translation\", 0x40c, 1252"
)
foreach(line IN LISTS expected)
  string(FIND "${script}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the compiled resources: ${line}")
  endif()
endforeach()
string(FIND "${script}" "<dependency" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the manifest declares a dependency")
endif()
