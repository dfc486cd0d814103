# What `cmake --install` puts beside the two programs (desktop entry, AppStream data, icons, the
# manual pages, copyright, changelog and the care record's file format) and the Debian package CPack builds from it:
# `cpack -G DEB` in the build folder gives kolvaron_<version>-<revision>_<arch>.deb. A Windows
# build has its own: cmake/WindowsPackaging.cmake.
if(WIN32)
    include(WindowsPackaging)
    return()
endif()
include(GNUInstallDirs)

set(_kolvaron_packaging ${PROJECT_SOURCE_DIR}/packaging)

if(KOLVARON_BUILD_GUI)
    install(FILES ${_kolvaron_packaging}/kolvaron.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

    # The homepage follows the website setting, so a rebranded build does not point elsewhere.
    configure_file(${_kolvaron_packaging}/example.kolvaron.Kolvaron.metainfo.xml.in
                   ${PROJECT_BINARY_DIR}/packaging/example.kolvaron.Kolvaron.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/example.kolvaron.Kolvaron.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    foreach(size IN ITEMS 32 48 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron-${size}.png RENAME kolvaron.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Debian wants manual pages and changelogs compressed; -n keeps the archives free of a time stamp,
# so two builds of one source give the same package. A build host without gzip (Windows)
# installs the pages as they are.
find_program(KOLVARON_GZIP gzip)
function(_kolvaron_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${KOLVARON_GZIP} -9 -n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
endfunction()

set(_kolvaron_pages kolvaron-cli.1)
if(KOLVARON_BUILD_GUI)
    list(APPEND _kolvaron_pages kolvaron.1)
endif()
set(_kolvaron_compressed)
foreach(page IN LISTS _kolvaron_pages)
    if(KOLVARON_GZIP)
        set(_page ${PROJECT_BINARY_DIR}/packaging/${page}.gz)
        _kolvaron_gzip(${_kolvaron_packaging}/${page} ${_page})
        list(APPEND _kolvaron_compressed ${_page})
    else()
        set(_page ${_kolvaron_packaging}/${page})
    endif()
    install(FILES ${_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The licence terms as a machine-readable copyright file, the holder taken from the copyright
# setting ("© 2009 Kolvaron GmbH" gives "2009 Kolvaron GmbH"), the text from LICENSE.
set(KOLVARON_PACKAGE_REVISION 1 CACHE STRING
    "Debian revision of the package: raise it when only the packaging changes")
set(KOLVARON_DEB_VERSION ${PROJECT_VERSION}-${KOLVARON_PACKAGE_REVISION})
string(REGEX REPLACE "^(©|\\(c\\)|Copyright)[ ]*" "" _kolvaron_copyright_line
       "${KOLVARON_COPYRIGHT}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _kolvaron_license_text)
string(REGEX REPLACE "\n+$" "" _kolvaron_license_text "${_kolvaron_license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" _kolvaron_license_text "${_kolvaron_license_text}")
string(REPLACE "\n" "\n " _kolvaron_license_text " ${_kolvaron_license_text}")
set(_kolvaron_docdir ${CMAKE_INSTALL_DATADIR}/doc/kolvaron)
configure_file(${_kolvaron_packaging}/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${_kolvaron_docdir})
# The care record's file format, which kolvaron-cli --help and its manual page point to: a user
# keeps such a file for years and needs its description without the sources.
install(FILES ${PROJECT_SOURCE_DIR}/docs/pflegebuch.md DESTINATION ${_kolvaron_docdir})

# The changelog names the package version at its top: a new version without its entry would
# give a package that contradicts itself, so that stops the configure step.
file(STRINGS ${_kolvaron_packaging}/changelog _kolvaron_changelog_top LIMIT_COUNT 1)
if(NOT _kolvaron_changelog_top MATCHES "^kolvaron \\(([^)]+)\\) ")
    message(FATAL_ERROR "packaging/changelog does not begin with \"kolvaron (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL KOLVARON_DEB_VERSION)
    message(FATAL_ERROR "packaging/changelog begins with version ${CMAKE_MATCH_1}, the package is "
                        "${KOLVARON_DEB_VERSION}: add an entry for it at the top")
endif()
if(KOLVARON_GZIP)
    _kolvaron_gzip(${_kolvaron_packaging}/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
    list(APPEND _kolvaron_compressed ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
    add_custom_target(kolvaron_compressed_docs ALL DEPENDS ${_kolvaron_compressed})
    # The Debian changelog and lintian's overrides concern the package only: cpack adds them to
    # its staging tree, `cmake --install` leaves them out.
    configure_file(${PROJECT_SOURCE_DIR}/cmake/DebianOnly.cmake.in
                   ${PROJECT_BINARY_DIR}/DebianOnly.cmake @ONLY)
    set(CPACK_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/DebianOnly.cmake)
endif()

# ---- Debian package --------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolvaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KOLVARON_PACKAGE_REVISION})
set(CPACK_PACKAGE_VENDOR "${KOLVARON_IMPRINT_COMPANY}")
set(CPACK_PACKAGE_CONTACT "${KOLVARON_IMPRINT_COMPANY} <${KOLVARON_IMPRINT_MAIL}>")
# Package descriptions are read in English; the program itself speaks German, so a German
# paragraph follows. CPack puts the synopsis first, indents the lines and marks empty ones.
# Lines stay within 80 columns, as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "refill calculator for machine-tool coolant (Tavelo 3)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kolvaron works out how to top up the coolant tank of a machine tool with
emulsion mixed on the Tavelo 3 mixing device. From the tank capacity, the
refill amount and the target and measured concentrations it gives the
concentration to set on the device, the litres of concentrate and water, the
refill in whole litres and the mixing time, and it warns when the mix lies
outside 0.5 to 15 % or the refill would overflow the tank.

The package holds the German-language desktop program kolvaron and the
command-line tool kolvaron-cli for scripts and bulk checks.

Nachfüllrechner für Kühlschmierstoff mit dem Mischgerät Tavelo 3: berechnet
Mischkonzentration, Konzentrat- und Wassermenge, Nachfüllmenge und
Anmischdauer.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# Where Debian files its calculators (galculator, qalculate, speedcrunch).
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KOLVARON_WEBSITE}/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Tahoma from Wine is the design font, Qt's German catalogue gives its dialog buttons German texts;
# both only improve the looks, so they are recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n")
# The libraries and their versions come from dpkg-shlibdeps. The xcb platform and image plugins
# are loaded at run time and live in libqt6gui6, which the libraries pull in anyway.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without dpkg-shlibdeps CPack would quietly build a package that depends on nothing.
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackChecks.cmake.in
               ${PROJECT_BINARY_DIR}/CPackChecks.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackChecks.cmake)
include(CPack)
