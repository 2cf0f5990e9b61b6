# The plug-in's dynamic symbol table must define exactly one symbol,
# AvisynthPluginInit3, undecorated.
find_program(NM NAMES nm REQUIRED)
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names "${name}")
endforeach()
if(NOT names STREQUAL "AvisynthPluginInit3")
  message(FATAL_ERROR "exported symbols of ${LIBRARY}: '${names}', expected only AvisynthPluginInit3")
endif()
message(STATUS "only AvisynthPluginInit3 is exported")
