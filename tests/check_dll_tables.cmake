# A Windows plug-in's tables, as read by MinGW's objdump:
# - its export table names exactly the entry points EXPORTS lists,
#   undecorated;
# - it imports only from Windows itself, the C runtime and, when HOST_DLL
#   names it, the host's DLL. The MinGW runtime (libgcc, libstdc++,
#   winpthread) is linked in, so a host needs no MinGW DLL beside the
#   plug-in, and the plug-in calls no other system service itself.
# Usage: cmake -DOBJDUMP=<objdump> -DLIBRARY=<dll> -DEXPORTS=<name;name>
#              [-DHOST_DLL=<AviSynth.dll>] -P check_dll_tables.cmake
if(NOT OBJDUMP OR NOT LIBRARY OR NOT EXPORTS)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DLIBRARY=<dll> -DEXPORTS=<names> "
                      "[-DHOST_DLL=<dll>] -P check_dll_tables.cmake")
endif()
execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}"
                OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${dump}")

# Exported names are the entries listed after "[Ordinal/Name Pointer] Table",
# one "[   n] name" line each, up to the first line of another shape.
set(exports "")
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names)
    if(line MATCHES "^[ \t]+\\[ *[0-9]+\\] (.+)$")
      list(APPEND exports "${CMAKE_MATCH_1}")
    else()
      set(in_names FALSE)
    endif()
  endif()
endforeach()

set(imports "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]+DLL Name: (.+)$")
    list(APPEND imports "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(failures "")
list(SORT exports)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT exports STREQUAL expected)
  string(APPEND failures "exported names are '${exports}', expected only '${expected}'\n")
endif()
if(NOT imports)
  string(APPEND failures "no import table found: objdump output not understood\n")
endif()
# Windows' own DLLs and the C runtime (msvcrt, or the universal CRT in its
# ucrtbase and api-ms-win-crt-* forms).
set(allowed "^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\\.dll$")
string(TOLOWER "${HOST_DLL}" host_dll)
foreach(dll IN LISTS imports)
  string(TOLOWER "${dll}" name)
  if(NOT name MATCHES "${allowed}" AND NOT name STREQUAL host_dll)
    string(APPEND failures "imports from ${dll}, which is neither Windows' own, the C runtime "
                           "nor the host's DLL\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
message(STATUS "exports: ${exports}")
message(STATUS "imports: ${imports}")
