# Fails when a source in one of tonewright's folders includes a header of a
# folder that is not below it, or of the top, or reaches out of its folder by
# "..": the build sees only the headers a folder's library may use, but a
# header that no source of its own folder includes is compiled only above it.
# Also fails for a folder that is not in the table.
# Usage: cmake -DTOOL_DIR=<tools/tonewright> -DLAYERS=<folder=below,below;...>
#              -P check_layer_includes.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT TOOL_DIR OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DTOOL_DIR=<dir> -DLAYERS=<layers> -P check_layer_includes.cmake")
endif()
set(folders)
foreach(layer IN LISTS LAYERS)
  string(REGEX MATCH "^([a-z_]+)=(.*)$" matched "${layer}")
  list(APPEND folders "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" below "${CMAKE_MATCH_2}")
  set(below_of_${CMAKE_MATCH_1} ${below})
endforeach()

file(GLOB top_headers RELATIVE "${TOOL_DIR}" "${TOOL_DIR}/*.h")
file(GLOB entries RELATIVE "${TOOL_DIR}" "${TOOL_DIR}/*")
set(problems)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${TOOL_DIR}/${entry}" AND NOT entry IN_LIST folders)
    list(APPEND problems "${entry}/ is in no layer")
  endif()
endforeach()

foreach(folder IN LISTS folders)
  set(allowed ${folder} ${below_of_${folder}})
  file(GLOB_RECURSE sources RELATIVE "${TOOL_DIR}" "${TOOL_DIR}/${folder}/*.h"
       "${TOOL_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${TOOL_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]*" first "${header}")
      if(header MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND problems "${source} includes ${header}, outside its folder")
      elseif(first IN_LIST folders AND NOT first IN_LIST allowed)
        list(APPEND problems "${source} includes ${header}, of ${first}/, which is not below it")
      elseif(header IN_LIST top_headers)
        list(APPEND problems "${source} includes ${header}, of the top")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "tonewright's folders include only those below them, but:\n  ${text}")
endif()
