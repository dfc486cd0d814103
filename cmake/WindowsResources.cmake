# Windows resources for a program: kolvaron_windows_resources(target description) gives the
# .exe the program icon, version information from the project's version and the build-time
# settings (publisher, copyright), and the application manifest. Does nothing elsewhere.
# resources/icons/kolvaron.ico holds P1 at 32 px and reduced to 16 px with the 48 and 256 px
# program icons, put together from those files with ImageMagick (convert 16.png P1.ico 48.png
# 256.png kolvaron.ico).
function(kolvaron_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    get_target_property(_name ${target} OUTPUT_NAME)
    if(NOT _name)
        set(_name ${target})
    endif()
    # Resource strings double their quotes; the settings hold no control characters.
    string(REPLACE "\"" "\"\"" KOLVARON_RC_COMPANY "${KOLVARON_IMPRINT_COMPANY}")
    string(REPLACE "\"" "\"\"" KOLVARON_RC_COPYRIGHT "${KOLVARON_COPYRIGHT}")
    string(REPLACE "\"" "\"\"" KOLVARON_RC_DESCRIPTION "${description}")
    set(KOLVARON_RC_FILE_NAME ${_name}.exe)
    set(KOLVARON_RC_INTERNAL_NAME ${_name})
    set(KOLVARON_RC_ICON ${PROJECT_SOURCE_DIR}/resources/icons/kolvaron.ico)
    set(KOLVARON_RC_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/kolvaron.manifest)
    set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kolvaron.rc.in ${_rc} @ONLY)
    target_sources(${target} PRIVATE ${_rc})
    set_property(SOURCE ${_rc} APPEND PROPERTY OBJECT_DEPENDS
                 ${KOLVARON_RC_ICON} ${KOLVARON_RC_MANIFEST})
    # windres reads the UTF-8 strings as UTF-8, not as the ANSI code page.
    set_property(SOURCE ${_rc} APPEND PROPERTY COMPILE_OPTIONS -c65001)
endfunction()
