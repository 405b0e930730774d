# `cpack -G DEB` in the build folder packs what the install rules install into
# molvara_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME molvara)
set(CPACK_PACKAGE_VENDOR "Molvara developers")
set(CPACK_PACKAGE_CONTACT "${MOLVARA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "periodic table of the chemical elements")
# Lines kept short: the package's description is shown as written.
set(CPACK_PACKAGE_DESCRIPTION "Molvara shows the 118 chemical elements as a periodic table of buttons
coloured by chemical family; a click shows the element's facts. Its menus
show charts of the four blocks, recolour the window and load a background
picture.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Two builds of one commit pack the same bytes: one time stamp for every file (set by
# PackageTime.cmake when cpack starts), files owned by root and packed in name order (the DEB
# generator does both), and one compressor on one thread, whose output depends on nothing else.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)
set(CPACK_MOLVARA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 1)
# The same bytes whatever the packer's umask: cpack makes the staging folders it packs, and the
# members of the .deb's ar archive, with the umask's modes; PackageModes.cmake sets them, before
# packing and after.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MOLVARA_MAINTAINER}")
# The libraries come from dpkg-shlibdeps; the fonts the windows are drawn in are linked by
# nothing, so they are named here. Liberation 2 is fonts-liberation from Debian 13 on, where
# fonts-liberation2 is a transitional package, and fonts-liberation2 in Debian 12, whose
# fonts-liberation is version 1 (1:1.07: the epoch is needed to tell them apart).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-liberation (>= 1:2) | fonts-liberation2, fonts-gamaliel, fonts-roboto-unhinted, fonts-dancingscript")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland") # Qt's Wayland plugin; without it, XWayland

include(CPack)
