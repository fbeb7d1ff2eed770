# What `cmake --install` puts on a Linux system, and what the Debian package (debian/) installs
# from it: the saver, its man page, its desktop entry and its icons. The package's own tools add
# the copyright and changelog and compress what Debian wants compressed.
set(CMAKE_INSTALL_DOCDIR share/doc/quorvane CACHE PATH "Documentation of the saver")
include(GNUInstallDirs)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
# One text of each for every install: Debian's machine-readable copyright and its changelog.
if(QUORVANE_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${PROJECT_SOURCE_DIR}/debian/changelog
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
