# Checks the direction of the program's layers: every #include "folder/file.h"
# in src/ must name a header of the source's own layer or of a layer that its
# layer uses; and no two files include each other in a loop, a file's header
# and source counting as one (inside a layer too: the door's key wait once
# ran the chat, which waited for keys through the key wait). Run by the build (see the top-level CMakeLists.txt) with
#   SOURCE_DIR  the src/ folder
#   LAYERS      each layer, its folders and the layers it uses, one after the
#               other: "terminal:terminal:|platform:door/platform:terminal|..."
#   STAMP       the file to touch when every include is allowed
#
# A file's layer is the layer that names it with a "folder/name*" (such as
# door/platform/fake_*, the platform's fakes), else the layer of its folder.

cmake_minimum_required(VERSION 3.20)

set(patterns "")
string(REPLACE "|" ";" entries "${LAYERS}")
foreach(entry ${entries})
    string(REGEX MATCH "^([a-z_]+):([^:]*):(.*)$" matched "${entry}")
    set(layer ${CMAKE_MATCH_1})
    string(REPLACE "," ";" folders "${CMAKE_MATCH_2}")
    string(REPLACE "," ";" uses "${CMAKE_MATCH_3}")
    set(uses_of_${layer} ${layer} ${uses})
    set(known_${layer} TRUE)
    foreach(folder ${folders})
        # Folders and names are letters, digits, "_" and "/": no character
        # of a regular expression.
        if(folder MATCHES "^(.*)\\*$")
            set(prefix ${CMAKE_MATCH_1})
            list(APPEND patterns "${prefix}")
            set(layer_of_pattern_${prefix} ${layer})
        else()
            set(layer_of_folder_${folder} ${layer})
        endif()
    endforeach()
endforeach()

function(layer_of path out)
    foreach(prefix ${patterns})
        if(path MATCHES "^${prefix}[^/]*$")
            set(${out} ${layer_of_pattern_${prefix}} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    get_filename_component(folder ${path} DIRECTORY)
    if(DEFINED layer_of_folder_${folder})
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
        string(REGEX REPLACE "\\.[a-z]+$" "" to ${header})
        string(REGEX REPLACE "\\.[a-z]+$" "" from ${source})
        if(NOT to STREQUAL from)
            list(APPEND includes_of_${from} ${to})
            list(APPEND modules ${from})
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "A layer reaches a layer it does not use:\n${faults}"
                        "Move the code to the layer it belongs to, or change the layer's USES "
                        "in CMakeLists.txt if the new direction is meant.")
endif()

# A depth-first walk of the includes; a file met again while it is still on
# the walk's path closes a loop.
function(walk module path)
    set_property(GLOBAL PROPERTY walk_${module} open)
    foreach(next ${includes_of_${module}})
        get_property(state GLOBAL PROPERTY walk_${next})
        if(state STREQUAL "open")
            list(FIND path ${next} at)
            list(SUBLIST path ${at} -1 loop)
            list(APPEND loop ${module} ${next})
            list(JOIN loop " -> " text)
            set_property(GLOBAL APPEND_STRING PROPERTY walk_loops "  ${text}\n")
        elseif(NOT state)
            walk(${next} "${path};${module}")
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY walk_${module} done)
endfunction()

list(REMOVE_DUPLICATES modules)
foreach(module ${modules})
    get_property(state GLOBAL PROPERTY walk_${module})
    if(NOT state)
        walk(${module} "")
    endif()
endforeach()
get_property(loops GLOBAL PROPERTY walk_loops)
if(loops)
    message(FATAL_ERROR "Files include each other in a loop (a header and its source count as one):\n"
                        "${loops}Move what both need into a file of its own, or hand one side "
                        "to the other as a hook.")
endif()
file(TOUCH ${STAMP})
