# The Debian package, made by CPack from the install rules: its dependencies are computed by
# dpkg-shlibdeps from the program, plus the Japanese font the game draws its texts with. No
# maintainer scripts: dpkg's triggers refresh the menu, icon cache and manual page index.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkoria)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelkoria developers")
set(CPACK_PACKAGE_CONTACT "${ZELKORIA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "joke game whose window holds the mouse pointer prisoner")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelkoria opens a small black window behind a cage of white bars, with a
pixel-art dragon, four Japanese texts and a big emergency button. The moment
it has loaded, the mouse pointer cannot leave the window. The button sets the
player free, and it is not the only way out.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
# Opened at run time, once the pointer is trapped, to hear the desktop ask for a screen lock;
# without it the game plays the same and gives way to the other locks only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsystemd0)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
