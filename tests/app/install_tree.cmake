# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop needs from it.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<dir> -DAPPSTREAMCLI=<exe> -DDESKTOP_FILE_VALIDATE=<exe>
#              -P install_tree.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()

set(expected
  bin/CalcVelmo
  share/applications/org.example.calcvelmo.desktop
  share/metainfo/org.example.calcvelmo.metainfo.xml
  share/icons/hicolor/16x16/apps/calcvelmo.png
  share/icons/hicolor/32x32/apps/calcvelmo.png
  share/icons/hicolor/48x48/apps/calcvelmo.png
  share/icons/hicolor/256x256/apps/calcvelmo.png
)
# The help file lies beside the program, when the build has made it.
if(EXISTS ${BUILD_DIR}/bin/Orvane.chm)
  list(APPEND expected bin/Orvane.chm)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# validate-tree also finds the desktop entry that the metainfo's launchable names.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree: ${out}")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/org.example.calcvelmo.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
