# Everything `cmake --install` puts in place, relative to the prefix.
include(GNUInstallDirs)
# Named after the package, in lower case, as Debian wants it (GNUInstallDirs' DOCDIR would use
# the project name).
set(MOLVARA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/molvara)
# Folders are 755 and files 644 or 755 whatever the umask of whoever installs or packs. The
# install rules give files their modes, and folders within an installed folder theirs; the folders
# leading to each destination, which CMake makes with the umask's mode, are made first here.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(molvara_install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/molvara
  ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor ${CMAKE_INSTALL_MANDIR}/man1 ${MOLVARA_INSTALL_DOCDIR})
# Only folders missing until now are made and given their mode: those of the system are left be.
install(CODE "
  foreach(folder ${molvara_install_folders})
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    set(missing)
    while(NOT EXISTS \"\${path}\" AND NOT path STREQUAL \"\")
      list(PREPEND missing \"\${path}\")
      get_filename_component(parent \"\${path}\" DIRECTORY)
      if(parent STREQUAL path)
        break()
      endif()
      set(path \"\${parent}\")
    endwhile()
    foreach(made IN LISTS missing)
      file(MAKE_DIRECTORY \"\${made}\")
      file(CHMOD \"\${made}\" DIRECTORY_PERMISSIONS \${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    endforeach()
  endforeach()
")

# ./run builds only the program; what is installed with it is made with it.
add_dependencies(molvara molvara_icon_files molvara_manual_page molvara_changelog)

install(TARGETS molvara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the program looks for its picture reader, relative to itself (src/CMakeLists.txt).
install(TARGETS molvara-picture-reader molvara-qt-picture-reader RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/molvara)
install(FILES ${PROJECT_SOURCE_DIR}/data/${MOLVARA_APPLICATION_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${MOLVARA_APPLICATION_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${MOLVARA_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_BINARY_DIR}/data/molvara.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/copyright
              ${PROJECT_BINARY_DIR}/data/changelog.gz
        DESTINATION ${MOLVARA_INSTALL_DOCDIR})
