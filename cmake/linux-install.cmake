# What `cmake --install` puts on a Linux system, and the Debian package made from it by CPack
# (scripts/package.sh): the saver, its man page, its desktop entry and its icons, and its
# listing in xscreensaver's and MATE's screensaver settings.
set(CMAKE_INSTALL_DOCDIR share/doc/quorvane CACHE PATH "Documentation of the saver")
include(GNUInstallDirs)

# The man page and the changelog go in compressed, without a time stamp, as Debian wants them.
set(compressed ${CMAKE_BINARY_DIR}/compressed)
foreach(file quorvane.6 changelog)
  add_custom_command(OUTPUT ${compressed}/${file}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/${file} > ${compressed}/${file}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/data/${file}
                     VERBATIM)
endforeach()
add_custom_target(quorvane-docs ALL DEPENDS ${compressed}/quorvane.6.gz ${compressed}/changelog.gz)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${compressed}/quorvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${compressed}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <developers@qvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen screensaver: Conway's Life in glowing green")
# Lines of at most 79 characters, as Debian's tools want them.
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane Screensaver takes the screen at 800x600 and animates Conway's Life
on a 400x300 field: random discs of live cells land now and then, 2x2 blocks
are removed as the scan finds them, and the picture is a glowing copy of the
field in shades of green. A typed character or a pointer move ends it. It runs
full screen, or in the window of a screen locker such as XSecureLock or
xscreensaver.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# With the X screensavers and their hacks.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://qvane.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
