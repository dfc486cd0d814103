# KOLVARON_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer for everything built.
if(KOLVARON_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "KOLVARON_SANITIZE needs GCC or clang")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
