# SPDX-License-Identifier: MIT
# What the build prepares, each artefact listed once: the pictures the program draws, laid out
# for drawing straight from the resources (platform/pictures/preparedpicture.h); the speed buttons'
# faces; the desktop faces described for fontconfig. The pictures and faces make one resources
# target, velmo::resources, that ui/ and app/ link.
#
# Every picture (the skin at each screen factor, the first frame's faces and operators, the about
# box's pictures, the window icon, set after the first frame) is packed by the tools (runs of the
# pixels in an LZ4 block, platform/pictures/preparedpicture.h, unpacked in a fraction of zstd's
# instructions) or stored compressed with zstd, and unpacked when first needed: the package stays
# the size of its peers'. What a start unpacks is kept in the user's cache folder
# (platform/pictures/picturecache.h): later starts draw it from that file's pages, unpacking
# nothing, as they drew the 1x skin from the executable's when it was stored as drawn.
#
# The resource data reaches the program as object files that rcc fills in itself (its two-pass
# mode), never as C++ source of the data: a megabyte of pixels written as C++ is five of text
# for the compiler to read.
# Included from assets/, after the tools.

set(VELMO_PREPARED_DIR ${CMAKE_CURRENT_BINARY_DIR}/prepared)

# velmo_resource(<resource path> <file> DRAWN|PACKED|PLAIN): file in the resources at
# :/<resource path>. DRAWN: a prepared picture drawn straight from the resources, stored as it
# is among pictures only (every one a whole number of pixels long), so its rows stay aligned
# for drawing. PACKED: stored compressed with zstd, unpacked on first need (rcc's threshold
# set to 0: by default rcc keeps a file whole unless zstd saves it 70 %). PLAIN: stored as it
# is, read as bytes.
function(velmo_resource resource file storage)
  if(storage STREQUAL "DRAWN")
    set(group drawn)
    set(attributes "compression-algorithm=\"none\"")
  elseif(storage STREQUAL "PACKED")
    set(group packed)
    set(attributes "compression-algorithm=\"zstd\" compress=\"19\" threshold=\"0\"")
  else()
    set(group packed)
    set(attributes "compression-algorithm=\"none\"")
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY VELMO_RESOURCES_${group}
               "    <file alias=\"${resource}\" ${attributes}>${file}</file>\n")
  set_property(GLOBAL APPEND PROPERTY VELMO_RESOURCE_FILES_${group} ${file})
endfunction()

# velmo_prepared_picture(<resource path> <picture> [EDGE <coverage>] DRAWN|PACKED [SCALED <from> <to>]
#                        [ZSTD]):
# the picture laid out for drawing (with the edge coverage as its alpha; made for factor from, scaled
# to factor to as the icons scale it), in the resources. A
# PACKED picture is packed by the tool (platform/pictures/preparedpicture.h: runs of its pixels, as an
# LZ4 block) and stored as it is, or with ZSTD compressed by rcc over that (a sixth smaller for the
# smallest pictures, for a decompression when first drawn).
function(velmo_prepared_picture resource picture)
  cmake_parse_arguments(arg "ZSTD" "EDGE" "SCALED" ${ARGN})
  set(output ${VELMO_PREPARED_DIR}/${resource})
  get_filename_component(folder ${output} DIRECTORY)
  set(layout)
  set(storage ${arg_UNPARSED_ARGUMENTS})
  if(storage STREQUAL "PACKED")
    set(layout --packed)
    set(storage PLAIN)
    if(arg_ZSTD)
      set(storage PACKED)
    endif()
  endif()
  if(arg_SCALED)
    list(APPEND layout --scaled ${arg_SCALED})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND velmo_picture_prepare ${layout} ${picture} ${arg_EDGE} ${output}
    DEPENDS velmo_picture_prepare ${picture} ${arg_EDGE}
    COMMENT "Laying out ${resource} for drawing" VERBATIM)
  velmo_resource(${resource} ${output} ${storage})
endfunction()

# velmo_resource_object(<name> <.qrc> <files>...): the object file of the resources the .qrc
# lists (registered when the program starts), added to the resources target. rcc's first
# pass writes C++ with room for the data, which is compiled; its second pass writes the data
# into that object.
function(velmo_resource_object name qrc)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/rcc)
  set(room ${dir}/qrc_${name}_room.cpp)
  set(object ${dir}/qrc_${name}${CMAKE_CXX_OUTPUT_EXTENSION})
  add_custom_command(OUTPUT ${room}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Qt6::rcc --name ${name} --pass 1 --output ${room} ${qrc}
    DEPENDS ${qrc} ${ARGN} Qt6::rcc
    COMMENT "Making room for the resources ${name}" VERBATIM)
  add_library(velmo_rcc_${name} OBJECT ${room})
  add_dependencies(velmo_rcc_${name} velmo_prepared_files)
  target_link_libraries(velmo_rcc_${name} PRIVATE Qt6::Core)
  set_target_properties(velmo_rcc_${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  add_custom_command(OUTPUT ${object}
    COMMAND Qt6::rcc --name ${name} --pass 2 --temp $<TARGET_OBJECTS:velmo_rcc_${name}> --output ${object} ${qrc}
    DEPENDS velmo_rcc_${name} $<TARGET_OBJECTS:velmo_rcc_${name}> ${qrc} ${ARGN} Qt6::rcc
    COMMENT "Writing the resources ${name}" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY VELMO_RESOURCE_OBJECTS ${object})
endfunction()

set(art ${PROJECT_SOURCE_DIR}/assets)

# The skin at each screen factor with its edge coverage as alpha, and its outline.
foreach(screen_factor ${VELMO_SCREEN_FACTORS})
  if(screen_factor STREQUAL "1")
    velmo_prepared_picture(skin/skin.bmp ${art}/skin/skin.bmp EDGE ${art}/skin/skin-edge.png PACKED)
  else()
    velmo_prepared_picture(skin/skin@${screen_factor}x.bmp ${art}/skin/skin@${screen_factor}x.bmp
                           EDGE ${art}/skin/skin-edge@${screen_factor}x.png PACKED)
  endif()
endforeach()
velmo_resource(skin/mask2.bin ${art}/skin/mask2.bin PLAIN)

# The operators' pictures: drawn again at each paint of their buttons, all packed: unpacking one
# at a paint costs some ten thousand instructions, and stored as they are they would take 94 KB.
# At the skin's fractional factors the icons would scale the 2x picture down at each paint (0.6 M
# instructions for the eight at 1.25x); the build scales it once, the same way (the icon takes
# such a variant only at its very size), 12.5 KB in all.
set(VELMO_OPERATOR_FACTORS 1.25 1.5 1.75)
foreach(name plus minus multiply divide sqrt square power backspace)
  velmo_prepared_picture(buttons/${name}.bmp ${art}/buttons/${name}.png PACKED)
  velmo_prepared_picture(buttons/${name}@2x.bmp ${art}/buttons/${name}@2x.png PACKED)
  foreach(operator_factor ${VELMO_OPERATOR_FACTORS})
    velmo_prepared_picture(buttons/${name}@${operator_factor}x.bmp ${art}/buttons/${name}@2x.png
                           PACKED SCALED 2 ${operator_factor} ZSTD)
  endforeach()
endforeach()

# The about box's pictures; its background stays a JPEG, which it decodes.
velmo_prepared_picture(about/calculator.bmp ${art}/about/calculator.bmp PACKED)
velmo_prepared_picture(about/calculator@2x.bmp ${art}/about/calculator@2x.bmp PACKED)
velmo_resource(about/background.jpg ${art}/about/background.jpg PLAIN)

# The window icon at the sizes of the hicolor icons (app/ installs those).
foreach(size ${VELMO_ICON_SIZES})
  velmo_prepared_picture(icons/calcvelmo-${size}.bmp ${art}/icons/calcvelmo-${size}.png PACKED)
endforeach()

# The speed buttons' faces of the main window at each screen factor, drawn by the build with
# the style's own code from the buttons of the window's form, and at the label factors (those of
# kLabelRatios in ui/buttonface.h, which the tool checks) their faces with their text labels,
# with the stamp of what the labels' drawing depended on. The tool writes their resource files
# too (the faces are known once it has read the form): those at 1x packed by the tool and stored
# as they are, the others compressed by rcc. It draws as the program does outside the desktops whose own font settings the toolkit
# reads, whatever the building session is; the labels of a factor above 1 are drawn by a run of
# their own on a screen of that factor, as the toolkit draws text there.
# At the fractional factors the labels are drawn as patches of device pixels, one for each
# button's sub-pixel offset in the window (ui/buttonface.h, kLabelPatchRatios).
set(VELMO_LABEL_FACTORS 1.25 1.5 1.75 2 3)
set(faces ${CMAKE_CURRENT_BINARY_DIR}/faces)
set(form ${PROJECT_SOURCE_DIR}/ui/CalculetteVelmo.ui)
set(face_tool_environment QT_QPA_PLATFORM=offscreen --unset=QT_SCREEN_SCALE_FACTORS --unset=QT_STYLE_OVERRIDE
    --unset=XDG_CURRENT_DESKTOP --unset=DESKTOP_SESSION --unset=GNOME_DESKTOP_SESSION_ID)
# The form's text labels are drawn at the label factors too, over the skin's prepared picture of
# that factor (ui/preparedlabel.h).
add_custom_command(OUTPUT ${faces}/faces.qrc ${faces}/faces-packed.qrc
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${faces}
  COMMAND ${CMAKE_COMMAND} -E env ${face_tool_environment} --unset=QT_SCALE_FACTOR ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:velmo_face_prepare> --skin ${VELMO_PREPARED_DIR}/skin/skin.bmp ${form} ${faces}
          ${VELMO_SCREEN_FACTORS}
  DEPENDS velmo_face_prepare ${form} ${VELMO_PREPARED_DIR}/skin/skin.bmp
  COMMENT "Drawing the speed buttons' faces for the resources" VERBATIM)
set(face_outputs ${faces}/faces.qrc ${faces}/faces-packed.qrc)
foreach(label_factor ${VELMO_LABEL_FACTORS})
  if(NOT label_factor IN_LIST VELMO_SCREEN_FACTORS)
    continue()
  endif()
  set(labels ${CMAKE_CURRENT_BINARY_DIR}/faces-labels-${label_factor})
  add_custom_command(OUTPUT ${labels}/faces-packed.qrc
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${labels}
    COMMAND ${CMAKE_COMMAND} -E env ${face_tool_environment} QT_SCALE_FACTOR=${label_factor}
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velmo_face_prepare> --labels
            --skin ${VELMO_PREPARED_DIR}/skin/skin@${label_factor}x.bmp ${form} ${labels} ${label_factor}
    DEPENDS velmo_face_prepare ${form} ${VELMO_PREPARED_DIR}/skin/skin@${label_factor}x.bmp
    COMMENT "Drawing the speed buttons' labels at ${label_factor}x for the resources" VERBATIM)
  list(APPEND face_outputs ${labels}/faces-packed.qrc)
endforeach()

# Everything prepared is made by one target before rcc reads any of it: with Makefiles, a file
# that two targets' commands use would otherwise be made by both at once.
get_property(drawn GLOBAL PROPERTY VELMO_RESOURCE_FILES_drawn)
get_property(packed GLOBAL PROPERTY VELMO_RESOURCE_FILES_packed)
add_custom_target(velmo_prepared_files DEPENDS ${drawn} ${packed} ${face_outputs})

foreach(group drawn packed)
  get_property(entries GLOBAL PROPERTY VELMO_RESOURCES_${group})
  if(NOT entries)
    continue()  # no picture is stored as drawn: rcc refuses a .qrc with no file
  endif()
  set(qrc ${VELMO_PREPARED_DIR}/${group}.qrc)
  file(GENERATE OUTPUT ${qrc}
       CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
  velmo_resource_object(${group} ${qrc} ${${group}})
endforeach()
velmo_resource_object(faces ${faces}/faces.qrc)
velmo_resource_object(faces_packed ${faces}/faces-packed.qrc)
foreach(label_factor ${VELMO_LABEL_FACTORS})
  if(label_factor IN_LIST VELMO_SCREEN_FACTORS)
    string(REPLACE "." "_" name ${label_factor})
    velmo_resource_object(faces_labels_${name} ${CMAKE_CURRENT_BINARY_DIR}/faces-labels-${label_factor}/faces-packed.qrc)
  endif()
endforeach()

# The resources, linked whole: each object registers its resources when the program starts,
# and no code refers to it.
get_property(objects GLOBAL PROPERTY VELMO_RESOURCE_OBJECTS)
set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
add_library(velmo_resources STATIC ${objects})
set_target_properties(velmo_resources PROPERTIES LINKER_LANGUAGE CXX)
add_library(velmo::resources ALIAS velmo_resources)

# The desktop faces, described for fontconfig as C++ of the platform layer, written again when
# the tool or a face's file changes (the tool names the files it read).
set(prepared_fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts/preparedfonts.cpp)
add_custom_command(OUTPUT ${prepared_fonts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fonts
  COMMAND velmo_font_prepare ${prepared_fonts} ${prepared_fonts}.d
  DEPENDS velmo_font_prepare
  DEPFILE ${prepared_fonts}.d
  COMMENT "Describing the desktop faces for fontconfig" VERBATIM)
add_library(velmo_prepared_fonts STATIC ${prepared_fonts})
add_library(velmo::prepared_fonts ALIAS velmo_prepared_fonts)
target_include_directories(velmo_prepared_fonts PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(velmo_prepared_fonts PRIVATE PkgConfig::FONTCONFIG velmo_warnings)
set_target_properties(velmo_prepared_fonts PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
