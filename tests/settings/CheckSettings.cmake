# Configures the settings probe project once per case: each bad value must stop the configure
# step with its message, each good value must pass and reach the generated header unchanged.
# Run by ctest: cmake -DKOLVARON_SOURCE_DIR=... -DPROBE_DIR=... -DWORK_DIR=... -P CheckSettings.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(failures "")
set(case_number 0)

# Configures the probe with the settings in init_script (CMake code run by -C) and returns the
# exit code and the output with CMake's line wrapping and indentation folded into single blanks.
function(run_probe init_script out_code out_text)
    math(EXPR n "${case_number} + 1")
    set(case_number ${n} PARENT_SCOPE)
    set(dir "${WORK_DIR}/case${n}")
    file(WRITE "${dir}/init.cmake" "${init_script}")
    set(extra "")
    if(PROBE_GENERATOR)
        set(extra -G "${PROBE_GENERATOR}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${PROBE_DIR}" -B "${dir}/build" ${extra}
                -DKOLVARON_SOURCE_DIR=${KOLVARON_SOURCE_DIR} -C "${dir}/init.cmake" ${ARGN}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \n]+" " " text "${out} ${err}")
    set(${out_code} "${code}" PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
    set(probe_build "${dir}/build" PARENT_SCOPE)
endfunction()

# One setting with one bad value: the configure step must fail and say fragment.
function(expect_rejected setting value fragment)
    run_probe("set(${setting} [==[${value}]==] CACHE STRING \"\")\n" code text)
    set(case_number ${case_number} PARENT_SCOPE)
    if(code EQUAL 0)
        list(APPEND failures "${setting}=\"${value}\" was accepted")
    elseif(NOT text MATCHES "CMake Error")
        list(APPEND failures "${setting}=\"${value}\" failed without a CMake error: ${text}")
    else()
        string(FIND "${text}" "${fragment}" at)
        if(at EQUAL -1)
            list(APPEND failures "${setting}=\"${value}\": message lacks \"${fragment}\": ${text}")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Good website addresses: must pass, and the derived host must be the part after the scheme.
function(expect_accepted website host)
    run_probe("set(KOLVARON_WEBSITE [==[${website}]==] CACHE STRING \"\")\n" code text)
    set(case_number ${case_number} PARENT_SCOPE)
    if(NOT code EQUAL 0)
        list(APPEND failures "KOLVARON_WEBSITE=\"${website}\" was rejected: ${text}")
    else()
        file(READ "${probe_build}/generated/KolvaronSettings.hpp" header)
        string(FIND "${header}" "WebsiteHost[] = \"${host}\";" at)
        if(at EQUAL -1)
            list(APPEND failures "KOLVARON_WEBSITE=\"${website}\": header lacks host \"${host}\"")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(scheme_hint "has no http:// or https:// scheme")
set(more_hint "holds more than a host name")
set(host_hint "has an invalid host name")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron.example/" "ends with \"/\"")
expect_rejected(KOLVARON_WEBSITE "http://" "${host_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron.example/catalog" "${more_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron.example?lang=de" "${more_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron.example#top" "${more_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron.example:8080" "${more_hint}")
expect_rejected(KOLVARON_WEBSITE "https://user@www.kolvaron.example" "${more_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron .example" "${more_hint}")
expect_rejected(KOLVARON_WEBSITE "ftp://www.kolvaron.example" "${scheme_hint}")
expect_rejected(KOLVARON_WEBSITE "HTTPS://www.kolvaron.example" "${scheme_hint}")
expect_rejected(KOLVARON_WEBSITE "www.kolvaron.example" "${scheme_hint}")
expect_rejected(KOLVARON_WEBSITE " https://www.kolvaron.example" "${scheme_hint}")
expect_rejected(KOLVARON_WEBSITE "" "KOLVARON_WEBSITE is empty")
expect_rejected(KOLVARON_WEBSITE "https://-kolvaron.example" "${host_hint}")
expect_rejected(KOLVARON_WEBSITE "https://kolvaron-.example" "${host_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www..example" "${host_hint}")
expect_rejected(KOLVARON_WEBSITE "https://www.kolvaron.example." "${host_hint}")
expect_rejected(KOLVARON_WEBSITE "https://kol_varon.example" "${host_hint}")
expect_rejected(KOLVARON_WEBSITE "https://kolvaron.example\"" "${host_hint}")
string(REPEAT "a" 64 long_label)
expect_rejected(KOLVARON_WEBSITE "https://${long_label}.example" "longer than 63")
expect_rejected(KOLVARON_IMPRINT_MAIL "" "KOLVARON_IMPRINT_MAIL is empty")
expect_rejected(KOLVARON_COPYRIGHT "" "KOLVARON_COPYRIGHT is empty")
string(ASCII 9 tab)
expect_rejected(KOLVARON_IMPRINT_PHONE "+49${tab}1234" "KOLVARON_IMPRINT_PHONE holds a control character (code 9)")
expect_rejected(KOLVARON_IMPRINT_COMPANY "Kolvaron\nGmbH" "KOLVARON_IMPRINT_COMPANY holds a control character (code 10)")

# Characters that end a label's line, reorder it or hide in it, by their UTF-8 bytes: C1 control
# NEL, line and paragraph separators, right-to-left override, direction mark, isolate, Arabic
# letter mark, zero-width space, byte-order mark. "© 2009" before them is seven bytes.
foreach(case IN ITEMS "194 133:0085" "226 128 168:2028" "226 128 169:2029" "226 128 174:202E"
                      "226 128 143:200F" "226 129 166:2066" "216 156:061C" "226 128 139:200B"
                      "239 187 191:FEFF")
    string(REPLACE ":" ";" case "${case}")
    list(GET case 0 bytes)
    list(GET case 1 code)
    string(REPLACE " " ";" bytes "${bytes}")
    string(ASCII ${bytes} character)
    expect_rejected(KOLVARON_COPYRIGHT "© 2009${character}Kolvaron"
                    "KOLVARON_COPYRIGHT holds the invisible control or formatting character U+${code} at byte 7")
endforeach()

# Not UTF-8: a byte that is never one, a lone continuation byte, an overlong slash, a surrogate,
# a sequence cut off at the end, a code point beyond U+10FFFF.
foreach(case IN ITEMS "255" "128" "192 175" "237 160 128" "226 130" "244 144 128 128")
    string(REPLACE " " ";" bytes "${case}")
    string(ASCII ${bytes} broken)
    expect_rejected(KOLVARON_IMPRINT_TOWN "12345 M${broken}usterstadt"
                    "KOLVARON_IMPRINT_TOWN is not valid UTF-8 from byte 7 on")
endforeach()

string(REPEAT "a" 201 too_long)
expect_rejected(KOLVARON_IMPRINT_STREET "${too_long}" "KOLVARON_IMPRINT_STREET is 201 characters long: at most 200 are allowed")
string(REPEAT "Musterstraße 12 " 6400 pasted)
expect_rejected(KOLVARON_IMPRINT_STREET "${pasted}" "KOLVARON_IMPRINT_STREET is 108800 bytes long: at most 200 characters are allowed")

expect_accepted("http://www.kolvaron.example" "www.kolvaron.example")
expect_accepted("https://localhost" "localhost")
expect_accepted("https://a1.b-2.X9-y.example" "a1.b-2.X9-y.example")
string(REPEAT "a" 63 label63)
expect_accepted("https://${label63}.example" "${label63}.example")

# Non-ASCII text of the longest length passes: 200 characters of two bytes each, and characters
# of three and four bytes.
string(REPEAT "ä" 200 umlauts)
string(ASCII 240 159 143 173 factory)
foreach(text IN ITEMS "${umlauts}" "Straße des 17. Juni 1 € ${factory}")
    run_probe("set(KOLVARON_IMPRINT_STREET [==[${text}]==] CACHE STRING \"\")\n" code text_out)
    if(NOT code EQUAL 0)
        list(APPEND failures "KOLVARON_IMPRINT_STREET=\"${text}\" was rejected: ${text_out}")
    endif()
endforeach()

# The defaults configure cleanly, without the long-copyright warning.
run_probe("" code text)
if(NOT code EQUAL 0 OR text MATCHES "Warning")
    list(APPEND failures "the default settings do not configure cleanly: ${text}")
endif()

# Quotes, backslashes, semicolons and umlauts survive into the compiled strings (probe.cpp
# compares them at compile time).
run_probe([===[
set(KOLVARON_WEBSITE [==[http://kolvaron-test.example]==] CACHE STRING "")
set(KOLVARON_COPYRIGHT [==[© 2009 "Kolvaron"]==] CACHE STRING "")
set(KOLVARON_IMPRINT_COMPANY [==[Kolvaron \ Söhne; "Test" GmbH]==] CACHE STRING "")
set(KOLVARON_IMPRINT_STREET [==[Musterstraße 12a]==] CACHE STRING "")
set(KOLVARON_IMPRINT_TOWN [==[12345 Musterstadt]==] CACHE STRING "")
set(KOLVARON_IMPRINT_PHONE [==[+49 (0)1234 567-890]==] CACHE STRING "")
set(KOLVARON_IMPRINT_FAX [==[+49 (0)1234 567-899]==] CACHE STRING "")
set(KOLVARON_IMPRINT_MAIL [==[büro@kolvaron-test.example]==] CACHE STRING "")
]===] code text -DPROBE_COMPILE=ON)
if(NOT code EQUAL 0)
    list(APPEND failures "the tricky but valid texts were rejected: ${text}")
else()
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${probe_build}"
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        list(APPEND failures "the generated header does not hold the configured texts: ${out}${err}")
    endif()
endif()

# A long copyright notice is allowed but warned about: the footer label would cut it off.
run_probe("set(KOLVARON_COPYRIGHT [==[Copyright © 2009 Kolvaron GmbH, alle Rechte vorbehalten]==] CACHE STRING \"\")\n" code text)
if(NOT code EQUAL 0 OR NOT text MATCHES "KOLVARON_COPYRIGHT .* is long")
    list(APPEND failures "a long copyright notice gave no warning: ${text}")
endif()

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "settings check failed in ${case_number} cases run:\n  ${report}")
endif()
message(STATUS "settings check: ${case_number} configurations behaved as expected")
