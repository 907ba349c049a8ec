# What a workstation gets without the sources: the three programs, the desktop entry and its
# icon, and the administrator's guide, installed under /usr and packed by CPack into a Debian
# package (scripts/package) whose dependencies dpkg-shlibdeps reads off the programs.

include(GNUInstallDirs)

install(TARGETS tamvex tamvex-admin tamvex-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tamvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tamvex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/administrator.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamvex)

# "make install" and CPack build only what is installed (scripts/package builds those
# targets first), not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamvex)
set(CPACK_PACKAGE_VENDOR "Tamvex")
set(CPACK_PACKAGE_CONTACT "Tamvex administrators <admin@tamvex.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Back-office workstation of a stock broker")
set(CPACK_PACKAGE_DESCRIPTION
    "Tamvex is the back-office workstation of an Indian stock broker: supervision and trial balances,\n"
    "collateral and margins, pay-in and pay-out, pledges, registers, GST invoices and the exchanges'\n"
    "upload files, on a firm's PostgreSQL server or a folder of SQLite files. tamvex-admin checks,\n"
    "upgrades, backs up and restores a data source and grants workstation logins; tamvex-demo makes a\n"
    "demo firm.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by dpkg-shlibdeps: Qt's window-system plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# pg_dump, pg_restore and psql for tamvex-admin backup and restore of a server; the system's
# authorities for the mail server's certificate; a font for the reports.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, ca-certificates, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql, postgresql-15-orafce")
include(CPack)
