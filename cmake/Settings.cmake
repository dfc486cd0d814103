# Build-time settings: website address, copyright notice and imprint texts, validated here and
# written into one generated header (KolvaronSettings.hpp, target kolvaron_settings).
# A bad value stops the configure step with a message naming the variable, so no build ever
# carries an address the launcher would mangle or a text that breaks the generated C++.

set(KOLVARON_WEBSITE "https://www.kolvaron.example" CACHE STRING
    "Website base address: http:// or https:// and the host name only, no trailing slash")
set(KOLVARON_COPYRIGHT "© 2009 Kolvaron GmbH" CACHE STRING
    "Copyright notice in the small footer of the calculator window")
set(KOLVARON_IMPRINT_COMPANY "Kolvaron GmbH" CACHE STRING "Imprint: company name")
set(KOLVARON_IMPRINT_STREET "Musterstraße 12" CACHE STRING "Imprint: street and house number")
set(KOLVARON_IMPRINT_TOWN "12345 Musterstadt" CACHE STRING "Imprint: postcode and town")
set(KOLVARON_IMPRINT_PHONE "+49 1234 567890" CACHE STRING "Imprint: telephone number")
set(KOLVARON_IMPRINT_FAX "+49 1234 567899" CACHE STRING "Imprint: fax number")
set(KOLVARON_IMPRINT_MAIL "info@kolvaron.example" CACHE STRING "Imprint: e-mail address")

# The footer label is 2175 x 255 twips at 6.75 pt: about 30 characters fit on its one line.
set(_kolvaron_copyright_soft_limit 32)

# Fails unless value is a base address "http(s)://host" and sets out_host to the host part.
function(_kolvaron_website_host value out_host)
    set(_hint "expected http:// or https:// followed by a host name only, e.g. https://www.kolvaron.example (no trailing /, path, query, fragment, port, user or blanks)")
    if(value STREQUAL "")
        message(FATAL_ERROR "KOLVARON_WEBSITE is empty: ${_hint}")
    endif()
    if(NOT value MATCHES "^(https?)://(.*)$")
        message(FATAL_ERROR "KOLVARON_WEBSITE \"${value}\" has no http:// or https:// scheme: ${_hint}")
    endif()
    set(_host "${CMAKE_MATCH_2}")
    if(_host MATCHES "/$")
        message(FATAL_ERROR "KOLVARON_WEBSITE \"${value}\" ends with \"/\": page paths are appended to it and begin with \"/\" themselves; ${_hint}")
    endif()
    if(_host MATCHES "[/?#@: ]")
        message(FATAL_ERROR "KOLVARON_WEBSITE \"${value}\" holds more than a host name: ${_hint}")
    endif()
    # Dotted labels of letters, digits and hyphens, none starting or ending with a hyphen.
    set(_label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
    if(NOT _host MATCHES "^${_label}(\\.${_label})*$")
        message(FATAL_ERROR "KOLVARON_WEBSITE \"${value}\" has an invalid host name \"${_host}\": ${_hint}")
    endif()
    string(LENGTH "${_host}" _length)
    if(_length GREATER 253)
        message(FATAL_ERROR "KOLVARON_WEBSITE \"${value}\": the host name is longer than 253 characters")
    endif()
    string(REPLACE "." ";" _labels "${_host}")
    foreach(_one IN LISTS _labels)
        string(LENGTH "${_one}" _length)
        if(_length GREATER 63)
            message(FATAL_ERROR "KOLVARON_WEBSITE \"${value}\": the host label \"${_one}\" is longer than 63 characters")
        endif()
    endforeach()
    set(${out_host} "${_host}" PARENT_SCOPE)
endfunction()

# Each text is one label line in a window: 200 characters is far more than any shows, yet stops
# a pasted document before it reaches the generated header.
set(_kolvaron_text_max_characters 200)

# Fails when a text is empty, too long, not UTF-8, or holds a character that breaks or hides its
# line: a control character (a line break would end the label's one line and the C++ string
# literal alike), U+0085, the line and paragraph separators, a direction mark, override or
# isolate (which would reorder what the label shows), a zero-width character or a byte-order mark.
# Sets out_literal to the text escaped for a C++ string literal. UTF-8 bytes above 0x7f never
# equal a backslash or quote, so escaping per byte keeps the text intact. An optional third
# argument sets another length limit in characters.
function(_kolvaron_text_literal name out_literal)
    set(_max_characters ${_kolvaron_text_max_characters})
    if(ARGC GREATER 2)
        set(_max_characters ${ARGV2})
    endif()
    set(_text "${${name}}")
    if(_text STREQUAL "")
        message(FATAL_ERROR "${name} is empty: give it a value with -D${name}=...")
    endif()
    # Bytes first: the checks below walk the text, and a character takes at most four bytes.
    string(LENGTH "${_text}" _bytes)
    math(EXPR _max_bytes "${_max_characters} * 4")
    if(_bytes GREATER _max_bytes)
        message(FATAL_ERROR "${name} is ${_bytes} bytes long: at most ${_max_characters} characters are allowed")
    endif()
    foreach(_code RANGE 1 31)
        string(ASCII ${_code} _control)
        string(FIND "${_text}" "${_control}" _at)
        if(NOT _at EQUAL -1)
            message(FATAL_ERROR "${name} holds a control character (code ${_code}) at byte ${_at}: only printable text is allowed")
        endif()
    endforeach()
    string(ASCII 127 _control)
    string(FIND "${_text}" "${_control}" _at)
    if(NOT _at EQUAL -1)
        message(FATAL_ERROR "${name} holds a control character (code 127) at byte ${_at}: only printable text is allowed")
    endif()

    # The checks on characters read the text as hex digits, two per byte: CMake's expressions
    # cannot name a byte above 0x7f.
    string(HEX "${_text}" _hex)
    set(_tail "[89ab][0-9a-f]")
    set(_character "[0-7][0-9a-f]|c[2-9a-f]${_tail}|d[0-9a-f]${_tail}|e0[ab][0-9a-f]${_tail}|e[1-9a-cef]${_tail}${_tail}|ed[89][0-9a-f]${_tail}|f0[9ab][0-9a-f]${_tail}${_tail}|f[1-3]${_tail}${_tail}${_tail}|f48[0-9a-f]${_tail}${_tail}")
    string(REGEX MATCH "^(${_character})*" _valid "${_hex}")
    string(LENGTH "${_valid}" _valid_digits)
    string(LENGTH "${_hex}" _all_digits)
    if(_valid_digits LESS _all_digits)
        math(EXPR _at "${_valid_digits} / 2")
        message(FATAL_ERROR "${name} is not valid UTF-8 from byte ${_at} on: give the text in UTF-8")
    endif()

    # In valid UTF-8 these lead bytes start a character wherever they stand, so a match at a
    # whole byte is that character.
    set(_invisible "c2[89][0-9a-f]|d89c|e2808[b-f]|e280a[89a-e]|e281a[0-9]|efbbbf")
    if(_hex MATCHES "^((..)*)(${_invisible})")
        string(LENGTH "${CMAKE_MATCH_1}" _at)
        math(EXPR _at "${_at} / 2")
        set(_sequence "${CMAKE_MATCH_3}")
        string(SUBSTRING "${_sequence}" 0 2 _b1)
        string(SUBSTRING "${_sequence}" 2 2 _b2)
        string(LENGTH "${_sequence}" _length)
        if(_length EQUAL 4)
            math(EXPR _code "((0x${_b1} & 0x1f) << 6) | (0x${_b2} & 0x3f)" OUTPUT_FORMAT HEXADECIMAL)
        else()
            string(SUBSTRING "${_sequence}" 4 2 _b3)
            math(EXPR _code "((0x${_b1} & 0x0f) << 12) | ((0x${_b2} & 0x3f) << 6) | (0x${_b3} & 0x3f)" OUTPUT_FORMAT HEXADECIMAL)
        endif()
        string(SUBSTRING "${_code}" 2 -1 _code)
        string(TOUPPER "${_code}" _code)
        string(LENGTH "${_code}" _length)
        if(_length LESS 4)
            string(REPEAT "0" 4 _zeros)
            string(PREPEND _code "${_zeros}")
            string(SUBSTRING "${_code}" ${_length} 4 _code)
        endif()
        message(FATAL_ERROR "${name} holds the invisible control or formatting character U+${_code} at byte ${_at}: only printable text is allowed")
    endif()

    # Characters are the bytes that do not continue one.
    string(REGEX REPLACE "(..)" "\\1;" _byte_list "${_hex}")
    list(FILTER _byte_list EXCLUDE REGEX "^([89ab].)?$")
    list(LENGTH _byte_list _characters)
    if(_characters GREATER _max_characters)
        message(FATAL_ERROR "${name} is ${_characters} characters long: at most ${_max_characters} are allowed")
    endif()

    string(REPLACE "\\" "\\\\" _text "${_text}")
    string(REPLACE "\"" "\\\"" _text "${_text}")
    set(${out_literal} "${_text}" PARENT_SCOPE)
endfunction()

_kolvaron_website_host("${KOLVARON_WEBSITE}" KOLVARON_WEBSITE_HOST)

foreach(_setting IN ITEMS KOLVARON_COPYRIGHT KOLVARON_IMPRINT_COMPANY KOLVARON_IMPRINT_STREET
                          KOLVARON_IMPRINT_TOWN KOLVARON_IMPRINT_PHONE KOLVARON_IMPRINT_FAX
                          KOLVARON_IMPRINT_MAIL)
    _kolvaron_text_literal(${_setting} ${_setting}_LITERAL)
endforeach()
# The address has its own limits (253 characters of host name), checked above.
_kolvaron_text_literal(KOLVARON_WEBSITE KOLVARON_WEBSITE_LITERAL 300)
_kolvaron_text_literal(KOLVARON_WEBSITE_HOST KOLVARON_WEBSITE_HOST_LITERAL 300)

string(LENGTH "${KOLVARON_COPYRIGHT}" _copyright_bytes)
if(_copyright_bytes GREATER _kolvaron_copyright_soft_limit)
    message(WARNING "KOLVARON_COPYRIGHT \"${KOLVARON_COPYRIGHT}\" is long: the footer label of the calculator window shows about 30 characters, the rest is cut off")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/KolvaronSettings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/KolvaronSettings.hpp @ONLY)
add_library(kolvaron_settings INTERFACE)
target_include_directories(kolvaron_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
