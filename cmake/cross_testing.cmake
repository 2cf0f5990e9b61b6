# Testing a cross build: GoogleTest compiled for the target, and the test
# programs run through CMAKE_CROSSCOMPILING_EMULATOR (Wine for Windows).
# Included by tests/CMakeLists.txt before any test target is defined.

# No GoogleTest built for the target is installed, so build it from source
# (Debian's googletest package) and point find_package(GTest) at these
# targets, so that every tests/ folder keeps its plain find_package call.
set(LEVELWISE_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources built for the target in a cross build")
if(NOT EXISTS "${LEVELWISE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "No GoogleTest sources in ${LEVELWISE_GOOGLETEST_SOURCE_DIR} "
                      "(Debian: apt-get install googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock too")
set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest")
add_subdirectory("${LEVELWISE_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                 EXCLUDE_FROM_ALL)
file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake"
     "# GTest::gtest and GTest::gtest_main are built in this project.\n")

# Listing the tests means running the programs under the emulator. Do it
# when ctest starts, not right after each link, when the Wine prefix below
# may not exist yet.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Under Wine: a quiet Wine prefix of this build's own, created while
# building (a first start in a new prefix takes longer than the discovery
# step waits for a test list), and one Wine session for a whole test run
# (see wine_session.sh).
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine[^/;]*$")
  set(LEVELWISE_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
      "Wine prefix in which ctest runs the Windows test programs")
  set(wine_env "${CMAKE_COMMAND};-E;env;WINEPREFIX=${LEVELWISE_WINEPREFIX};WINEDEBUG=-all")
  set(wine "${CMAKE_CROSSCOMPILING_EMULATOR}")
  list(GET wine -1 wine_program)
  get_filename_component(wine_dir "${wine_program}" DIRECTORY)
  find_program(LEVELWISE_WINESERVER NAMES wineserver HINTS "${wine_dir}" PATHS /usr/lib/wine)
  if(LEVELWISE_WINESERVER AND NOT wine MATCHES ";")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${wine_env};/bin/sh;${CMAKE_CURRENT_LIST_DIR}/wine_session.sh;${LEVELWISE_WINESERVER};${wine}")
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${wine_env};${wine}")
  endif()

  set(stamp "${CMAKE_BINARY_DIR}/wineprefix.stamp")
  string(REPLACE ";" "$<SEMICOLON>" wine_command "${wine_env};${wine}")
  add_custom_command(OUTPUT "${stamp}"
                     COMMAND "${CMAKE_COMMAND}" "-DWINE=${wine_command}" "-DSTAMP=${stamp}"
                             "-DLOG=${CMAKE_BINARY_DIR}/wineprefix.log"
                             -P "${CMAKE_CURRENT_LIST_DIR}/create_wine_prefix.cmake"
                     COMMENT "Creating the Wine prefix ${LEVELWISE_WINEPREFIX}"
                     VERBATIM)
  add_custom_target(wine_prefix ALL DEPENDS "${stamp}")
endif()
