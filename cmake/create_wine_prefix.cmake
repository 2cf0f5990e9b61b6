# Creates the Wine prefix the tests run in, keeping Wine's chatter (such as
# the missing 32-bit loader, which nothing here needs) in a log file that is
# shown only when the creation fails.
# Usage: cmake -DWINE=<command;list> -DLOG=<file> -DSTAMP=<file> -P create_wine_prefix.cmake
execute_process(COMMAND ${WINE} wineboot --init
                OUTPUT_FILE "${LOG}" ERROR_FILE "${LOG}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ "${LOG}" log)
  message(FATAL_ERROR "wineboot --init failed (${status}):\n${log}")
endif()
file(TOUCH "${STAMP}")
