# A plug-in library's dynamic symbol table:
# - it defines exactly the entry points EXPORTS lists, undecorated, and no
#   other symbol;
# - it is bound to no host library: it neither names one among the libraries
#   it needs nor leaves a host function (avs_*) for the loader to find. It
#   reaches the host at run time, so one file serves hosts of every version.
# Usage: cmake -DLIBRARY=<lib.so> -DEXPORTS=<name;name> -P check_exports.cmake
if(NOT LIBRARY OR NOT EXPORTS)
  message(FATAL_ERROR "usage: cmake -DLIBRARY=<lib.so> -DEXPORTS=<names> -P check_exports.cmake")
endif()
find_program(NM NAMES nm REQUIRED)
find_program(OBJDUMP NAMES objdump REQUIRED)

function(symbols option result)
  execute_process(COMMAND "${NM}" -D ${option} "${LIBRARY}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

set(failures "")
symbols(--defined-only defined)
list(SORT defined)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT defined STREQUAL expected)
  string(APPEND failures "exported symbols are '${defined}', expected only '${expected}'\n")
endif()

symbols(--undefined-only undefined)
foreach(name IN LISTS undefined)
  if(name MATCHES "^avs_")
    string(APPEND failures "leaves the host function ${name} for the loader to bind\n")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump -p failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${dump}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "avisynth")
    string(APPEND failures "is linked to a host library: ${entry}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
message(STATUS "exports exactly: ${defined}; bound to no host library")
