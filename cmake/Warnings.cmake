# Strict warnings for the project's own targets: kolvaron_strict_warnings(target).
function(kolvaron_strict_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX /utf-8)
    endif()
endfunction()
