# What `cmake --install` lays out, and the Debian package that `make package` builds from it:
#   bin/kq_i, bin/kurslupe (starts kq_i, preparing drive C on first use), bin/kqtool, bin/Standard,
#   lib/<multiarch>/kurslupe/bwcc.dll, libexec/kurslupe/kq_prepare_drive,
#   share/kurslupe/KQ_HELP.HLP (and the installation set),
#   desktop entries with their icons, the AppStream metainfo, manual pages,
#   lib/systemd/user/kurslupe-transfer.service and .timer (the daily transfer, disabled).
include(GNUInstallDirs)

set(KQ_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kurslupe)
set(KQ_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KQ_PACKAGING_BUILD ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS kq_i RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The custom-controls module, where kq_i looks after its own folder.
install(TARGETS bwcc LIBRARY DESTINATION ${KQ_MODULE_DIR})
install(TARGETS kq_prepare_drive RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kurslupe)
install(TARGETS kqtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${KQ_PACKAGING_DIR}/kurslupe.in ${KQ_PACKAGING_BUILD}/kurslupe @ONLY)
install(PROGRAMS ${KQ_PACKAGING_BUILD}/kurslupe DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/help/KQ_HELP.HLP DESTINATION ${KQ_DATA_DIR})

# The systemd user units of the daily transfer. The service names kqtool by its absolute path,
# which only the install knows (make package installs below /usr, cmake --install where asked).
set(KQ_USER_UNIT_DIR lib/systemd/user)
install(FILES ${KQ_PACKAGING_DIR}/systemd/kurslupe-transfer.timer DESTINATION ${KQ_USER_UNIT_DIR})
install(CODE "
    set(KQ_INSTALLED_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KQ_USER_UNIT_DIR}/kurslupe-transfer.service\")
    message(STATUS \"Installing: \${unit}\")
    configure_file(${KQ_PACKAGING_DIR}/systemd/kurslupe-transfer.service.in \${unit} @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \${unit})
")

# Icons in the sizes the desktop asks for, drawn from the program's own icon resource.
set(kq_icon_files)
foreach(size 48 64 128)
    set(png ${KQ_PACKAGING_BUILD}/icons/${size}/kurslupe.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KQ_PACKAGING_BUILD}/icons/${size}
        COMMAND kq_icon_png ${size} ${png}
        DEPENDS kq_icon_png VERBATIM)
    list(APPEND kq_icon_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog, compressed as Debian keeps them.
set(kq_compressed_files)
foreach(page kq_i.1 kurslupe.1 kqtool.1 Standard.1)
    set(gz ${KQ_PACKAGING_BUILD}/man/${page}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KQ_PACKAGING_BUILD}/man
        COMMAND sh -c "gzip -9n < '${KQ_PACKAGING_DIR}/man/${page}' > '${gz}'"
        DEPENDS ${KQ_PACKAGING_DIR}/man/${page} VERBATIM)
    list(APPEND kq_compressed_files ${gz})
endforeach()
set(kq_changelog ${KQ_PACKAGING_BUILD}/changelog.gz)
add_custom_command(OUTPUT ${kq_changelog}
    COMMAND sh -c "gzip -9n < '${KQ_PACKAGING_DIR}/changelog' > '${kq_changelog}'"
    DEPENDS ${KQ_PACKAGING_DIR}/changelog VERBATIM)
add_custom_target(kq_packaging_files ALL DEPENDS ${kq_icon_files} ${kq_compressed_files} ${kq_changelog})

install(FILES ${KQ_PACKAGING_BUILD}/man/kq_i.1.gz ${KQ_PACKAGING_BUILD}/man/kurslupe.1.gz
              ${KQ_PACKAGING_BUILD}/man/kqtool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KQ_PACKAGING_DIR}/org.kurslupe.Kurslupe.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KQ_PACKAGING_DIR}/org.kurslupe.Kurslupe.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KQ_PACKAGING_DIR}/copyright ${kq_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kurslupe)

# The installer with its desktop entry, once it is part of the build.
if(TARGET Standard)
    install(TARGETS Standard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS winhelp RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kurslupe)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/installer/diskette/ DESTINATION ${KQ_DATA_DIR}/install)
    install(FILES ${KQ_PACKAGING_BUILD}/man/Standard.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${KQ_PACKAGING_DIR}/org.kurslupe.Standard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurslupe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kurslupe developers <maintainers@users.noreply.c-seed-62ac782d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock quotes from teletext, charts and portfolios")
set(CPACK_PACKAGE_DESCRIPTION
    "Kurslupe receives teletext through a decoder card, or an emulated card with\n\
a demo broadcast, and collects the daily quotes of the Munich exchange from\n\
the BAYERNTEXT exchange pages into a quote database. It draws charts, lists\n\
winners and losers, and keeps portfolios with printed statements.\n\
The user interface is German.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, poppler-utils")
# The programs go in stripped; their symbols go into kurslupe-dbgsym (a .ddeb beside the
# package), below /usr/lib/debug/.build-id/, where a debugger finds them. The programs of the
# installation set carry the same build ids.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebugSymbolsPackage.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
