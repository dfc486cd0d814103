# Strict warnings for the project's own targets: kolvaron_strict_warnings(target). They only
# stop the build with KOLVARON_WERROR, which developer and CI builds set.
function(kolvaron_strict_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                               $<$<BOOL:${KOLVARON_WERROR}>:-Werror>)
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${KOLVARON_WERROR}>:/WX>)
    endif()
endfunction()
