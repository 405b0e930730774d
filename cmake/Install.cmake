# Everything `cmake --install` puts in place, relative to the prefix.
include(GNUInstallDirs)
# Named after the package, in lower case, as Debian wants it (GNUInstallDirs' DOCDIR would use
# the project name).
set(MOLVARA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/molvara)
# The folders made on the way are 755 whatever the umask of whoever installs or packs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ./run builds only the program; what is installed with it is made with it.
add_dependencies(molvara molvara_icon_files molvara_manual_page molvara_changelog)

install(TARGETS molvara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the program looks for its picture reader, relative to itself (src/CMakeLists.txt).
install(TARGETS molvara-picture-reader RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/molvara)
install(FILES ${PROJECT_SOURCE_DIR}/data/${MOLVARA_APPLICATION_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${MOLVARA_APPLICATION_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${MOLVARA_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_BINARY_DIR}/data/molvara.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/copyright
              ${PROJECT_BINARY_DIR}/data/changelog.gz
        DESTINATION ${MOLVARA_INSTALL_DOCDIR})
