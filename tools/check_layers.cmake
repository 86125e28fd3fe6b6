# Checks the direction of the program's layers: every #include "folder/file.h"
# in src/ must name a header of the source's own layer or of a layer that its
# layer uses. Run by the build (see the top-level CMakeLists.txt) with
#   SOURCE_DIR  the src/ folder
#   LAYERS      each layer, its folders and the layers it uses, one after the
#               other: "terminal:terminal:|platform:door/platform:terminal|..."
#   STAMP       the file to touch when every include is allowed
#
# A file's layer is the layer of its folder, except the platform's fakes
# (door/platform/fake_*), which are the layer "fakes".

cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" entries "${LAYERS}")
foreach(entry ${entries})
    string(REGEX MATCH "^([a-z_]+):([^:]*):(.*)$" matched "${entry}")
    set(layer ${CMAKE_MATCH_1})
    string(REPLACE "," ";" folders "${CMAKE_MATCH_2}")
    string(REPLACE "," ";" uses "${CMAKE_MATCH_3}")
    set(uses_of_${layer} ${layer} ${uses})
    set(known_${layer} TRUE)
    if(NOT layer STREQUAL "fakes")
        foreach(folder ${folders})
            set(layer_of_folder_${folder} ${layer})
        endforeach()
    endif()
endforeach()

function(layer_of path out)
    get_filename_component(folder ${path} DIRECTORY)
    get_filename_component(name ${path} NAME)
    if(folder STREQUAL "door/platform" AND name MATCHES "^fake_")
        set(${out} fakes PARENT_SCOPE)
    elseif(DEFINED layer_of_folder_${folder})
        set(${out} ${layer_of_folder_${folder}} PARENT_SCOPE)
    else()
        set(${out} "${folder}" PARENT_SCOPE)
    endif()
endfunction()

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
foreach(source ${sources})
    layer_of(${source} layer)
    if(NOT known_${layer})
        string(APPEND faults "  src/${source}: its folder is no layer of the build\n")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[^\"]+/[^\"]+\"")
    foreach(line ${includes})
        string(REGEX MATCH "\"([^\"]+)\"" matched "${line}")
        set(header ${CMAKE_MATCH_1})
        layer_of(${header} header_layer)
        if(NOT header_layer IN_LIST uses_of_${layer})
            string(APPEND faults "  src/${source} (${layer}) includes ${header} (${header_layer})\n")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "A layer reaches a layer it does not use:\n${faults}"
                        "Move the code to the layer it belongs to, or change the layer's USES "
                        "in CMakeLists.txt if the new direction is meant.")
endif()
file(TOUCH ${STAMP})
