# `cmake --build <dir> --target format` rewrites the sources in the house style (.clang-format);
# `--target format-check` only reports what it would change and fails then.
find_program(KOLVARON_CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT KOLVARON_CLANG_FORMAT)
    message(STATUS "No format target: clang-format is missing")
    return()
endif()

file(GLOB_RECURSE _kolvaron_format_sources LIST_DIRECTORIES false
     RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.hpp
     ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.hpp
     ${PROJECT_SOURCE_DIR}/core/*.cpp ${PROJECT_SOURCE_DIR}/core/*.hpp
     ${PROJECT_SOURCE_DIR}/fuzz/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.hpp
     ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.hpp
     ${PROJECT_SOURCE_DIR}/resources/*.cpp ${PROJECT_SOURCE_DIR}/resources/*.hpp
     ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.hpp
     ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.hpp
     ${PROJECT_SOURCE_DIR}/ui/*.cpp ${PROJECT_SOURCE_DIR}/ui/*.hpp
     ${PROJECT_SOURCE_DIR}/web/*.cpp ${PROJECT_SOURCE_DIR}/web/*.hpp)

add_custom_target(format
    COMMAND ${KOLVARON_CLANG_FORMAT} -i --style=file ${_kolvaron_format_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the sources"
    VERBATIM)
add_custom_target(format-check
    COMMAND ${KOLVARON_CLANG_FORMAT} --dry-run -Werror --style=file ${_kolvaron_format_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the sources against the house style"
    VERBATIM)
