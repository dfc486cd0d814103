# What `cmake --install` puts beside the two programs (desktop entry, AppStream data, icons, the
# manual page) and the Debian package CPack builds from it: `cpack -G DEB` in the build folder
# gives kolvaron_<version>_<arch>.deb.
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

# Debian wants manual pages compressed; -n keeps the archive free of a time stamp.
find_program(KOLVARON_GZIP gzip)
if(KOLVARON_GZIP)
    set(_kolvaron_man ${PROJECT_BINARY_DIR}/packaging/kolvaron-cli.1.gz)
    add_custom_command(OUTPUT ${_kolvaron_man}
        COMMAND ${KOLVARON_GZIP} -9 -n -c ${_kolvaron_packaging}/kolvaron-cli.1 > ${_kolvaron_man}
        DEPENDS ${_kolvaron_packaging}/kolvaron-cli.1 VERBATIM)
    add_custom_target(kolvaron_manpage ALL DEPENDS ${_kolvaron_man})
else()
    set(_kolvaron_man ${_kolvaron_packaging}/kolvaron-cli.1)
endif()
install(FILES ${_kolvaron_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---- Debian package --------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolvaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KOLVARON_IMPRINT_COMPANY}")
set(CPACK_PACKAGE_CONTACT "${KOLVARON_IMPRINT_COMPANY} <${KOLVARON_IMPRINT_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kolvaron berechnet die Mischkonzentration, die Konzentrat- und Wassermenge, die
Nachfüllmenge in ganzen Litern und die Anmischdauer für das Nachfüllen eines
Kühlschmierstoffbehälters mit dem Mischgerät Tavelo 3. Enthält das Fensterprogramm
kolvaron und das Befehlszeilenwerkzeug kolvaron-cli.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KOLVARON_WEBSITE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Tahoma from Wine is the design font, Qt's German catalogue gives its dialog buttons German texts;
# both only improve the looks, so they are recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n")
# The libraries come from dpkg-shlibdeps where it exists (dpkg-dev). The xcb platform and image
# plugins are loaded at run time and live in libqt6gui6, which the libraries pull in anyway.
find_program(KOLVARON_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOLVARON_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(KOLVARON_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libc6, libstdc++6")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6core6 (>= 6.4), libc6, libstdc++6")
endif()
include(CPack)
