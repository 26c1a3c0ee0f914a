# SPDX-License-Identifier: MIT
# Compiles the Windows resource script, decompiles the result and checks the icon group,
# manifest and version entries in it.
# Usage: cmake -DWINDRES=<windres> -DRC=<CalcVelmo.rc> -DINCLUDE=<folder of the icon and manifest>
#              -DOUT=<file.res> -DVERSION=<project version> -P windows_resources.cmake
# The host preprocessor will do: the script includes no header.
execute_process(COMMAND ${WINDRES} --preprocessor=cpp --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
                        --include-dir=${INCLUDE} -i ${RC} -O res -o ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres failed on ${RC}: ${err}")
endif()
execute_process(COMMAND ${WINDRES} -i ${OUT} -O rc OUTPUT_VARIABLE script RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres cannot read back ${OUT}")
endif()

string(REPLACE "." ", " version_numbers ${VERSION})
string(REGEX MATCH "^[0-9]+\\.[0-9]+" product_version ${VERSION})
set(expected
  "LANGUAGE 12, 1"
  "\"MAINICON\" 14 /* RT_GROUP_ICON */"
  "0, 1, 10,\t /* Has 10 elements.  */"
  "1 24 /* RT_MANIFEST */"
  "<assemblyIdentity type=\"\"win32\"\" name=\"\"Calculette Orvane\"\" version=\"\"1.3.0.0\"\" processorArchitecture=\"\"x86\"\"/>"
  "<description>Calculette Orvane</description>"
  "<requestedExecutionLevel level=\"\"asInvoker\"\""
  " FILEVERSION ${version_numbers}"
  " PRODUCTVERSION ${version_numbers}"
  "BLOCK \"040C04E4\""
  "VALUE \"FileVersion\", \"${VERSION}\""
  "VALUE \"ProductVersion\", \"${product_version}\""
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
