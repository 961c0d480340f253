# Debian packages, one per install component: velmora-server and velmora-client (a program
# with its menu entry, icon, software-centre description and the shared forms folder) and
# velmora-tools (velmora-db and velmora-transfer with their manual pages). Built by
# scripts/package.sh; the library dependencies are read off the programs by dpkg-shlibdeps,
# so that they name the SQLCipher and Qt 6 libraries the programs were really linked with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL server client tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Installed programs carry no debugging symbols (Debian policy 10.1); the build folders keep
# theirs.
set(CPACK_STRIP_FILES ON)

# What the programs start or need beside their libraries: SQLCipher 4 (bookworm-backports;
# the programs read no database of an older release), xdg-utils for mail and opening
# documents, the Qt platform plugins to show a window. LibreOffice Calc (the export) and the
# CUPS client (printing forms) are recommended only: without them the programs work and say
# so when a command needs them.
set(sqlcipher_depends "libsqlcipher1 (>= 4.6)")
set(program_depends "${sqlcipher_depends}, xdg-utils, qt6-qpa-plugins")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velmora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "${program_depends}")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "libreoffice-calc, cups-client, velmora-tools")
# Descriptions: a synopsis, then the lines of the extended description, at most 79 characters
# each (CPack starts each with the space Debian asks for).
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Velmora Server: employee records for payroll administrators
The payroll administrator's program: employees with every version and child,
imports of received transfer files, comparison with the stored employee, and
export to spreadsheet templates.")
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME velmora-client)
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "${program_depends}")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "cups-client, velmora-tools")
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
    "Velmora Client: employee records for employers
The employer's program: employees with every version and child in an
encrypted database, standard forms, and one employee mailed as a coded
transfer file to the payroll administrator.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME velmora-tools)
# The tools open the programs' databases, which SQLCipher 3 cannot read: dpkg-shlibdeps alone
# would accept Debian 12's own release.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${sqlcipher_depends}")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "Velmora tools: database and transfer file utilities
velmora-db creates, checks and fills a Velmora database; velmora-transfer
shows what a received transfer file holds.")

include(CPack)
