# What the Windows programs need beside them, and the two ways users get them: a portable folder
# (`cpack -G ZIP`) and an installer (`cpack -G NSIS`). Both are made from the same install tree:
#   Kolvaron.exe, kolvaron-cli.exe     the programs (installed by app/)
#   *.dll                              the DLLs they load, found by CMake from the programs and
#                                      plugins themselves (no hand-kept list of DLLs)
#   plugins/<kind>/*.dll               the Qt plugins the desktop program loads at run time
#   translations/qtbase_de.qm          German texts for Qt's own buttons
#   qt.conf                            tells Qt that plugins and translations live in this folder
#   pflegebuch.txt                     the care record's file format (docs/pflegebuch.md)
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
set(_kolvaron_plugin_files)
while(_kolvaron_plugin_list)
    list(POP_FRONT _kolvaron_plugin_list _kind _target)
    if(NOT TARGET ${_target})
        message(FATAL_ERROR "The Qt for Windows in ${QT6_INSTALL_PREFIX} lacks the plugin ${_target}")
    endif()
    install(IMPORTED_RUNTIME_ARTIFACTS ${_target}
            LIBRARY DESTINATION plugins/${_kind} RUNTIME DESTINATION plugins/${_kind})
    list(APPEND _kolvaron_plugin_files "$<TARGET_FILE:${_target}>")
endwhile()

# The DLLs the programs and those plugins import, as CMake reads them from the binaries. The GCC
# runtime and winpthreads come from the cross compiler's own folders, Qt's DLLs from Qt's;
# everything else they import is Windows' own (kernel32, user32, ...) and stays out. CMake gives
# the imported names in lower case, as Windows compares them; this file system does not, so the
# search goes through a folder of lower-case links, and the files installed are the originals.
# KOLVARON_WINDOWS_DLL_DIRS is also where the tests' Wine finds the DLLs (tests/wine).
set(KOLVARON_WINDOWS_DLL_DIRS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(_dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(_dir "${_path}" DIRECTORY)
    get_filename_component(_dir "${_dir}" REALPATH)
    list(APPEND KOLVARON_WINDOWS_DLL_DIRS "${_dir}")
endforeach()
set(KOLVARON_DLL_LINKS ${PROJECT_BINARY_DIR}/packaging/dll-links)
string(CONFIGURE [==[
    file(REMOVE_RECURSE "@KOLVARON_DLL_LINKS@")
    file(MAKE_DIRECTORY "@KOLVARON_DLL_LINKS@")
    foreach(_dir IN ITEMS @KOLVARON_WINDOWS_DLL_DIRS@)
        file(GLOB _dlls "${_dir}/*.dll")
        foreach(_dll IN LISTS _dlls)
            get_filename_component(_name "${_dll}" NAME)
            string(TOLOWER "${_name}" _name)
            if(NOT EXISTS "@KOLVARON_DLL_LINKS@/${_name}")
                file(CREATE_LINK "${_dll}" "@KOLVARON_DLL_LINKS@/${_name}" SYMBOLIC)
            endif()
        endforeach()
    endforeach()
    file(GET_RUNTIME_DEPENDENCIES
        RESOLVED_DEPENDENCIES_VAR _found
        UNRESOLVED_DEPENDENCIES_VAR _missing
        EXECUTABLES "$<TARGET_FILE:kolvaron>" "$<TARGET_FILE:kolvaron-cli>"
        MODULES @_kolvaron_plugin_files@
        DIRECTORIES "@KOLVARON_DLL_LINKS@"
        PRE_INCLUDE_REGEXES "^qt6" "^lib"
        PRE_EXCLUDE_REGEXES ".*")
    if(_missing)
        message(FATAL_ERROR "DLLs not found for the Windows programs: ${_missing}")
    endif()
    foreach(_dll IN LISTS _found)
        file(REAL_PATH "${_dll}" _original)
        file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES "${_original}")
    endforeach()
]==] _kolvaron_install_dlls @ONLY)
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")")
install(CODE "${_kolvaron_install_dlls}")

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
# The licence texts with Windows line ends, which every Windows editor shows as lines.
function(kolvaron_windows_text text name)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${PROJECT_BINARY_DIR}/packaging/licenses/${name} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/packaging/licenses/${name} DESTINATION licenses)
endfunction()
function(kolvaron_windows_file source name)
    file(READ ${source} text)
    kolvaron_windows_text("${text}" ${name})
endfunction()

# LICENSE describes the Debian package (Qt installed separately, manual pages); the Windows
# package ships Qt's DLLs and no manual pages, and its English text says so.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KOLVARON_LICENCE_WINDOWS)
set(_kolvaron_licence_changes
    "their pictures, manual pages and other documentation."
    "their pictures and other documentation."
    "The programs use the Qt 6 libraries, which are not part of Kolvaron: they are\ninstalled separately and come with their own licences (GNU LGPL version 3)."
    "The programs use the Qt 6 libraries, which are not part of Kolvaron. On Windows\nthey come with Kolvaron as separate DLLs, under their own licences (GNU LGPL\nversion 3). What is included, and on which terms, is listed in\nLIESMICH-Lizenzen.txt in the folder \"licenses\".")
while(_kolvaron_licence_changes)
    list(POP_FRONT _kolvaron_licence_changes _from _to)
    string(FIND "${KOLVARON_LICENCE_WINDOWS}" "${_from}" _at)
    if(_at LESS 0)
        message(FATAL_ERROR "LICENSE changed: no \"${_from}\" to describe the Windows package by")
    endif()
    string(REPLACE "${_from}" "${_to}" KOLVARON_LICENCE_WINDOWS "${KOLVARON_LICENCE_WINDOWS}")
endwhile()

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/LIESMICH-Lizenzen.txt.in
               ${PROJECT_BINARY_DIR}/packaging/LIESMICH-Lizenzen.txt @ONLY)
kolvaron_windows_file(${PROJECT_BINARY_DIR}/packaging/LIESMICH-Lizenzen.txt LIESMICH-Lizenzen.txt)
kolvaron_windows_text("${KOLVARON_LICENCE_WINDOWS}" Kolvaron-LICENSE.txt)
kolvaron_windows_file(${PROJECT_SOURCE_DIR}/packaging/windows/Lizenz.txt Kolvaron-Lizenz.txt)
kolvaron_windows_file(${QT6_INSTALL_PREFIX}/LGPL-3.0-only.txt Qt-LGPL-3.0.txt)
kolvaron_windows_file(${QT6_INSTALL_PREFIX}/GPL-3.0-only.txt GPL-3.0.txt)
install(FILES ${_kolvaron_qt_dsc} DESTINATION licenses)
kolvaron_windows_file(/usr/share/doc/gcc-mingw-w64-base/copyright GCC-Laufzeit-copyright.txt)
kolvaron_windows_file(/usr/share/doc/mingw-w64-common/copyright
                      mingw-w64-winpthreads-copyright.txt)

# The care record's file format, which kolvaron-cli --help points to, beside the programs as
# pflegebuch.txt: a text Windows opens with a double click, its lines ended as Windows editors
# show them.
file(READ ${PROJECT_SOURCE_DIR}/docs/pflegebuch.md _kolvaron_format)
string(REPLACE "\r\n" "\n" _kolvaron_format "${_kolvaron_format}")
string(REPLACE "\n" "\r\n" _kolvaron_format "${_kolvaron_format}")
file(WRITE ${PROJECT_BINARY_DIR}/packaging/pflegebuch.txt "${_kolvaron_format}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/pflegebuch.md)
install(FILES ${PROJECT_BINARY_DIR}/packaging/pflegebuch.txt DESTINATION .)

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
set(CPACK_STRIP_FILES OFF)  # done above, for every binary

# The installer is Kolvaron's own script (packaging/windows/NSIS.template.in, found through
# CMAKE_MODULE_PATH); CPack fills in the version, the paths and the lists of files.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME Kolvaron)
set(CPACK_NSIS_DISPLAY_NAME Kolvaron)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME Kolvaron.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron.ico)
set(CPACK_KOLVARON_WELCOME_BITMAP ${PROJECT_SOURCE_DIR}/packaging/windows/installer-welcome.bmp)
set(CPACK_KOLVARON_HEADER_BITMAP ${PROJECT_SOURCE_DIR}/packaging/windows/installer-header.bmp)
# What Explorer shows of setup.exe: its version texts.
set(CPACK_KOLVARON_VERSION_4
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
# What the installer's manifest is renamed with (packaging/windows/installer-manifest.py, run by
# makensis on the installer's header).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_KOLVARON_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_KOLVARON_MANIFEST_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/installer-manifest.py)
foreach(_text IN ITEMS KOLVARON_IMPRINT_COMPANY KOLVARON_COPYRIGHT)
    # As an NSIS string: its own $ and " escaped.
    string(REPLACE "$" "$$" _nsis "${${_text}}")
    string(REPLACE "\"" "$\\\"" _nsis "${_nsis}")
    set(CPACK_${_text}_NSIS "${_nsis}")
endforeach()
set(CPACK_NSIS_URL_INFO_ABOUT "${KOLVARON_WEBSITE}")
set(CPACK_NSIS_CONTACT "${KOLVARON_IMPRINT_MAIL}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The licence page: the German terms, then the English original of LICENSE, as NSIS reads a
# Unicode text (UTF-8 with a byte-order mark, Windows line ends).
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/Lizenz.txt _kolvaron_licence_de)
set(_kolvaron_licence_en "${KOLVARON_LICENCE_WINDOWS}")
string(ASCII 239 187 191 _kolvaron_bom)
string(CONCAT _kolvaron_licence "${_kolvaron_bom}" "${_kolvaron_licence_de}"
       "\n\nDie englische Originalfassung:\n\n" "${_kolvaron_licence_en}")
# One line per paragraph: the licence box wraps them to its width.
string(REGEX REPLACE "([^\n])\n([^\n])" "\\1 \\2" _kolvaron_licence "${_kolvaron_licence}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/Lizenz-Installation.txt
     CONTENT "${_kolvaron_licence}" @ONLY NEWLINE_STYLE WIN32)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/packaging/Lizenz-Installation.txt)
# A 64-bit installer for a 64-bit program: it sees the 64-bit registry and Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackPerGenerator.cmake)
include(CPack)
