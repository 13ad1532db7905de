# Fails when a file of src/ includes a header of a higher layer or of a layer beside its own, and
# when files include each other in a loop (a header and its .cpp count as one).
# Run as: cmake -DSRC=path/to/src -P check_layers.cmake
# Layers from the bottom; a file may include its own folder and the layers below it. store, table,
# keyring and net (HTTP and WebDAV answers) share a rank, so none of them may include another; so
# do the formats (exchange, vcard, csv), which formats, the table of them, stands above.
set(ranks
    base 0
    net 1 store 1 table 1
    keyring 1
    book 2
    exchange 3 vcard 3 csv 3
    formats 4
    sync 5
    ui/platform 6
    ui/widgets 7
    ui/dialog 8
    ui/sync 9
    ui/main_window 10
    ui 11
    app 12)

# The layer of a path written from src/: its first folder, or ui/ and its room.
function(layer_of path out)
    string(REGEX MATCH "^ui/[^/]+/" room "${path}")
    if(room)
        string(REGEX REPLACE "/$" "" room "${room}")
        set(${out} "${room}" PARENT_SCOPE)
    elseif(path MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

function(rank_of layer out)
    list(FIND ranks "${layer}" at)
    if(at LESS 0)
        set(${out} "" PARENT_SCOPE)
    else()
        math(EXPR at "${at} + 1")
        list(GET ranks ${at} rank)
        set(${out} ${rank} PARENT_SCOPE)
    endif()
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
if(NOT files)
    message(FATAL_ERROR "No sources under '${SRC}'")
endif()
foreach(file IN LISTS files)
    layer_of("${file}" from)
    rank_of("${from}" from_rank)
    if(from_rank STREQUAL "")
        string(APPEND problems "${file}: folder '${from}' has no layer here\n")
        continue()
    endif()
    file(STRINGS "${SRC}/${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
        layer_of("${included}" to)
        rank_of("${to}" to_rank)
        if(to_rank STREQUAL "")
            string(APPEND problems "${file}: \"${included}\" is not written from src/ with a layer's folder\n")
        elseif(NOT to STREQUAL from AND NOT to_rank LESS from_rank)
            string(APPEND problems "${file} (${from}) includes \"${included}\" (${to})\n")
        endif()
        # The graph of units for the loop check below.
        string(REGEX REPLACE "\\.[^.]*$" "" unit "${file}")
        string(REGEX REPLACE "\\.[^.]*$" "" target "${included}")
        string(MAKE_C_IDENTIFIER "${unit}" id)
        if(NOT target STREQUAL unit)
            list(APPEND uses_${id} "${target}")
        endif()
        list(APPEND units "${unit}")
    endforeach()
endforeach()

# Takes away, again and again, the units that include no unit still left; what stays is in a loop.
list(REMOVE_DUPLICATES units)
set(left ${units})
set(taken 1)
while(taken)
    set(taken 0)
    foreach(unit IN LISTS left)
        string(MAKE_C_IDENTIFIER "${unit}" id)
        set(blocked 0)
        foreach(target IN LISTS uses_${id})
            list(FIND left "${target}" at)
            if(at GREATER_EQUAL 0)
                set(blocked 1)
                break()
            endif()
        endforeach()
        if(NOT blocked)
            list(REMOVE_ITEM left "${unit}")
            set(taken 1)
        endif()
    endforeach()
endwhile()
if(left)
    list(JOIN left ", " looped)
    string(APPEND problems "These include each other in a loop, or include one that does: ${looped}\n")
endif()

if(problems)
    message(FATAL_ERROR "Includes against the layers:\n${problems}")
endif()
