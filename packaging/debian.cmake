# The Debian package: `cmake --build build --target package` writes build/launchwise_<version>_<arch>.deb
# with everything `cmake --install` puts below /usr. dpkg-shlibdeps names the libraries it needs (Qt and
# QCustomPlot for the screens program only); scripts/check-package.sh checks it with lintian and installs it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME launchwise)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Korvane")
set(CPACK_PACKAGE_CONTACT "Launchwise maintainers <maintainers@launchwise.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drag-racing performance prediction")
# CPack puts the summary above it as the synopsis, indents its lines and writes an empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Launchwise predicts how a drag-racing vehicle performs on the strip.
Describe the engine, the transmission, body, tires, driving technique and
the weather; the program simulates the standing-start run and reports
elapsed times and speeds.

The launchwise command prints time slips, run tables and JSON for scripts
and needs no graphical libraries; the screens open from the desktop
launcher or from launchwise with no command.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://launchwise.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The printouts and the splash are laid out in DejaVu.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Only what `cmake --install` puts in place; no test or benchmark programs.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")

# A Debian package carries its copyright and a changelog (compressed without a time stamp, so the package
# is the same from build to build).
set(LW_DEB_DOC "${CMAKE_BINARY_DIR}/packaging/deb-doc")
configure_file("${CMAKE_SOURCE_DIR}/packaging/debian-copyright" "${LW_DEB_DOC}/copyright" COPYONLY)
string(TIMESTAMP LW_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC) # SOURCE_DATE_EPOCH when set
file(WRITE "${LW_DEB_DOC}/changelog"
"launchwise (${PROJECT_VERSION}) unstable; urgency=medium

  * Built from source with CMake and CPack.

 -- ${CPACK_PACKAGE_CONTACT}  ${LW_DEB_DATE}
")
find_program(LW_GZIP gzip)
if(LW_GZIP)
  execute_process(COMMAND "${LW_GZIP}" -n -9 -f -k "${LW_DEB_DOC}/changelog" RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    install(FILES "${LW_DEB_DOC}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  endif()
endif()
install(FILES "${LW_DEB_DOC}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

include(CPack)
