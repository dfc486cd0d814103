# What the Windows programs need beside them, and the two ways users get them: a portable folder
# (`cpack -G ZIP`) and an installer (`cpack -G NSIS`). Both are made from the same install tree:
#   Kolvaron.exe, kolvaron-cli.exe     the programs (installed by app/)
#   *.dll                              the DLLs they load, found by CMake from the programs and
#                                      plugins themselves (no hand-kept list)
#   plugins/<kind>/*.dll               the Qt plugins the desktop program loads at run time
#   translations/qtbase_de.qm          German texts for Qt's own buttons
#   qt.conf                            tells Qt that plugins and translations live in this folder
#   licenses/                          the terms of everything shipped
# Everything is stripped on the way into the packages.

# The Qt plugins the desktop program loads: the Windows platform, its native style, and the
# image formats of the pictures and the icon (PNG is built into Qt).
set(KOLVARON_WINDOWS_QT_PLUGINS
    platforms Qt6::QWindowsIntegrationPlugin
    styles Qt6::QWindowsVistaStylePlugin
    imageformats Qt6::QJpegPlugin
    imageformats Qt6::QGifPlugin
    imageformats Qt6::QICOPlugin)

set(_kolvaron_plugin_list ${KOLVARON_WINDOWS_QT_PLUGINS})
while(_kolvaron_plugin_list)
    list(POP_FRONT _kolvaron_plugin_list _kind _target)
    if(NOT TARGET ${_target})
        message(FATAL_ERROR "The Qt for Windows in ${QT6_INSTALL_PREFIX} lacks the plugin ${_target}")
    endif()
    install(IMPORTED_RUNTIME_ARTIFACTS ${_target}
            RUNTIME_DEPENDENCY_SET kolvaron_runtime
            LIBRARY DESTINATION plugins/${_kind}
            RUNTIME DESTINATION plugins/${_kind})
endwhile()

# The GCC runtime and winpthreads come from the cross compiler's own folders; Qt's DLLs from
# Qt's. Windows' own DLLs (and the API sets that stand for them) stay out.
foreach(_dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(_dir "${_path}" DIRECTORY)
    list(APPEND _kolvaron_runtime_dirs "${_dir}")
endforeach()
install(RUNTIME_DEPENDENCY_SET kolvaron_runtime
        DIRECTORIES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" ${_kolvaron_runtime_dirs}
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        POST_INCLUDE_REGEXES "^${QT6_INSTALL_PREFIX}/" "/x86_64-w64-mingw32/"
        POST_EXCLUDE_REGEXES ".*"
        DESTINATION .)

file(WRITE ${PROJECT_BINARY_DIR}/packaging/qt.conf
     "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/packaging/qt.conf DESTINATION .)

set(_kolvaron_qt_de /usr/share/qt6/translations/qtbase_de.qm)
if(NOT EXISTS ${_kolvaron_qt_de})
    message(FATAL_ERROR "${_kolvaron_qt_de} is missing: install qt6-translations-l10n")
endif()
install(FILES ${_kolvaron_qt_de} DESTINATION translations)

# Licences: Kolvaron's own, Qt's LGPL 3 with where its source comes from, and the GCC runtime's
# and winpthreads' terms as Debian ships them.
file(GLOB _kolvaron_qt_dsc ${QT6_INSTALL_PREFIX}/qt6-base_*.dsc)
if(NOT _kolvaron_qt_dsc)
    message(FATAL_ERROR "${QT6_INSTALL_PREFIX} holds no qt6-base_*.dsc: build Qt with scripts/windows-qt.sh")
endif()
string(REGEX REPLACE "\\.dsc$" "" KOLVARON_QT_SOURCE "${_kolvaron_qt_dsc}")
get_filename_component(KOLVARON_QT_SOURCE "${KOLVARON_QT_SOURCE}" NAME)
string(REPLACE "_" " " KOLVARON_QT_SOURCE "Debian-Quellpaket ${KOLVARON_QT_SOURCE}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/LIESMICH-Lizenzen.txt.in
               ${PROJECT_BINARY_DIR}/packaging/LIESMICH-Lizenzen.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/LIESMICH-Lizenzen.txt DESTINATION licenses)
install(FILES ${QT6_INSTALL_PREFIX}/LGPL-3.0-only.txt RENAME Qt-LGPL-3.0.txt DESTINATION licenses)
install(FILES ${QT6_INSTALL_PREFIX}/GPL-3.0-only.txt RENAME GPL-3.0.txt DESTINATION licenses)
install(FILES ${_kolvaron_qt_dsc} DESTINATION licenses)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright RENAME GCC-Laufzeit-copyright.txt
        DESTINATION licenses)
install(FILES /usr/share/doc/mingw-w64-common/copyright RENAME mingw-w64-winpthreads-copyright.txt
        DESTINATION licenses)

# Strip what was installed, Qt's and the runtime's DLLs included (install(TARGETS) alone would
# leave the dependencies as they are: libstdc++ is 23 MB with its symbols).
install(CODE "
    file(GLOB_RECURSE _binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\"
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(_binary IN LISTS _binaries)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${_binary}\"
                        RESULT_VARIABLE _result)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR \"strip failed on \${_binary}\")
        endif()
    endforeach()")

# ---- Packages --------------------------------------------------------------------------------
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME Kolvaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KOLVARON_IMPRINT_COMPANY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME Kolvaron-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kolvaron)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Kolvaron)
# The zip unpacks into one folder named like the file.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES OFF)  # done above, for every binary

set(CPACK_PACKAGE_EXECUTABLES Kolvaron Kolvaron)  # the Start-menu entry "Kolvaron"
set(CPACK_NSIS_PACKAGE_NAME Kolvaron)
set(CPACK_NSIS_DISPLAY_NAME Kolvaron)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME Kolvaron.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "${KOLVARON_WEBSITE}")
set(CPACK_NSIS_CONTACT "${KOLVARON_IMPRINT_MAIL}")
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The uninstaller removes the vendor's registry key too once Kolvaron's was its only content.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey /ifempty SHCTX \\\"Software\\\\${KOLVARON_IMPRINT_COMPANY}\\\"")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackPerGenerator.cmake)
include(CPack)
