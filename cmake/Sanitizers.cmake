# KOLVARON_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer for everything built, with
# libstdc++'s cheap container checks on top (they catch an index past a std::array inside an
# object, which ASan cannot see). Run through scripts/sanitize.sh for the runtime options.
if(KOLVARON_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "KOLVARON_SANITIZE needs GCC or clang")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    # Does not change the ABI, so Qt and GoogleTest from the distribution still fit.
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()
