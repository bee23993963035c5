# Run by `cmake --install` (and CPack): writes the desktop launcher with the full path of the installed
# screens program for the prefix installed to, and installs it. The install code before it sets
# LW_APP_ID, LW_LAUNCHER_TEMPLATE, LW_LAUNCHER_WORK, LW_SCREENS_FROM_PREFIX and LW_APPLICATIONS_DIR.
set(LW_SCREENS_EXEC "${CMAKE_INSTALL_PREFIX}/${LW_SCREENS_FROM_PREFIX}")
# The Exec line takes a plain path only (a blank, quote, backslash or dollar would need the launcher's
# quoting rules; a wrong one would start something else).
if(NOT LW_SCREENS_EXEC MATCHES "^[A-Za-z0-9_./+-]+$")
  message(FATAL_ERROR "The desktop launcher cannot name the screens program at '${LW_SCREENS_EXEC}': "
    "install to a prefix of letters, digits and _ . / + - only")
endif()
configure_file("${LW_LAUNCHER_TEMPLATE}" "${LW_LAUNCHER_WORK}/${LW_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${LW_APPLICATIONS_DIR}" TYPE FILE
  FILES "${LW_LAUNCHER_WORK}/${LW_APP_ID}.desktop")
