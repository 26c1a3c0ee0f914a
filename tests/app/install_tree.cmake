# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop needs from it.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<dir> -DAPPSTREAMCLI=<exe> -DDESKTOP_FILE_VALIDATE=<exe>
#              -DVERSION=<project version> -DCONTENTS=<list of installed files> -P install_tree.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()

# The same list the package test holds the package to.
file(STRINGS ${CONTENTS} expected REGEX "^[^#]")
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The launcher is a relative link, so the tree works wherever it is unpacked; through it the
# program answers.
file(READ_SYMLINK ${PREFIX}/bin/calcvelmo target)
if(NOT target STREQUAL "../lib/calcvelmo/CalcVelmo")
  message(FATAL_ERROR "bin/calcvelmo links to '${target}'")
endif()
execute_process(COMMAND ${PREFIX}/bin/calcvelmo --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "Calc Velmo ${VERSION}\n")
  message(FATAL_ERROR "calcvelmo --version: status ${rc}, '${out}'")
endif()

# validate-tree also finds the desktop entry that the metainfo's launchable names.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic --strict ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n) *[EWIP]: ")
  message(FATAL_ERROR "appstreamcli validate-tree: ${out}")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/org.example.calcvelmo.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
