# What `cmake --install` puts on a Linux system, and what the Debian package (debian/) installs
# from it: the saver, its man page, its desktop entry and its icons, and its listing in
# xscreensaver's and MATE's screensaver settings. The package's own tools add the copyright and
# changelog and compress what Debian wants compressed.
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

# Listed where people pick a saver. mate-screensaver runs savers only from xscreensaver's hack
# directory, and xscreensaver looks there first, so the saver is linked in there (their place,
# not our libexec); the link is relative so that it holds under DESTDIR and in the package.
set(hack_dir libexec/xscreensaver)
file(RELATIVE_PATH hack_target /prefix/${hack_dir} /prefix/${CMAKE_INSTALL_BINDIR}/quorvane)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/hack)
file(CREATE_LINK ${hack_target} ${CMAKE_BINARY_DIR}/hack/quorvane SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/hack/quorvane DESTINATION ${hack_dir})
# xscreensaver's settings find the description by the program's name.
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvane.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# mate-screensaver runs savers only from the hack directory it was built with,
# /usr/libexec/xscreensaver, so its entry names the link there whatever the prefix: installed
# elsewhere, the saver is not listed rather than listed to show a black screen.
install(FILES ${PROJECT_SOURCE_DIR}/data/screensavers/quorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
