#!/bin/sh
# Runs one Windows test program under Wine, in one Wine session shared by the
# whole test run.
# Usage: wine_session.sh <wineserver> <wine> <program> [arguments...]
#
# Left to itself, Wine stops its server 3 seconds after the last program
# exits and starts it again for the next one; a program that starts while
# the server is stopping fails at once ("wine client error ... Connection
# reset by peer"), and Wine's background services, started by whichever
# program comes first, hold that program's output pipe open until the server
# stops, so ctest waits for them. Instead the first program starts a server
# that stays up for 30 seconds after the last one, and brings the services up
# detached from any pipe.
wineserver=$1
wine=$2
shift 2
if "$wineserver" -p30 </dev/null >/dev/null 2>&1; then
  "$wine" wineboot </dev/null >/dev/null 2>&1
fi
exec "$wine" "$@"
