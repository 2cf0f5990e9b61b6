# What `cmake --install` adds beside the programs, and the packages CPack
# makes from it: on Linux a Debian package (cpack -G DEB), on Windows a zip
# laid out for the hosts' 64-bit plug-in folders (cpack -G ZIP).
set(LEVELWISE_PACKAGE_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/levelwise")
if(WIN32)
  install(FILES README.md DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
else()
  # Debian keeps a package's licence as doc/<package>/copyright.
  install(FILES README.md DESTINATION "${LEVELWISE_PACKAGE_DOCDIR}")
  install(FILES LICENSE DESTINATION "${LEVELWISE_PACKAGE_DOCDIR}" RENAME copyright)
endif()

set(CPACK_PACKAGE_NAME levelwise)
set(CPACK_PACKAGE_VENDOR "the Levelwise authors")
set(CPACK_PACKAGE_CONTACT "the Levelwise authors")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "automatic brightness-range correction for AviSynth+, VapourSynth and video pipelines")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
# As `cmake --install --strip`: no debugging symbols in what users get.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Levelwise-${PROJECT_VERSION}-win64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION video)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Levelwise corrects each frame's brightness range automatically, steady within a scene.\n"
      "This package holds the plug-in for the AviSynth+ frame server (both its C++- and its\n"
      "C-interface build, in separate folders), the plug-in for VapourSynth (API 4, in the\n"
      "folder a core autoloads) and tonewright, a command-line tool that runs the filter over\n"
      "video files (decoded and encoded with FFmpeg's libraries, keeping the sound) and over\n"
      "YUV4MPEG2 and raw BGRA streams.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # The libraries the programs link (libpng, FFmpeg's libavformat,
  # libavcodec, libavfilter and libavutil, which brings libswscale, the C
  # and C++ runtimes), as dpkg-shlibdeps finds them: the package depends on
  # the versions it was built with.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What `cmake --install` does is what the package holds: under /usr, the
  # library folders as configured (configure with -DCMAKE_INSTALL_PREFIX=/usr
  # for Debian's multiarch folder).
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
