# Runs the headless host on the freshly built bundle and checks what it prints.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}" "${HOST}" "${BUNDLE}" --out "${WORK}/out.wav" --seconds 1
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
message("${out}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "host failed (${result}): ${err}")
endif()

foreach(expected
        "name: Y52 Drezo"
        "input bus 0: Input"
        "input bus 1: sidechain"
        "output bus 0: Output"
        "parameters: 34\n")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "host output lacks '${expected}'")
    endif()
endforeach()

string(REGEX MATCH "output: peak (-?[0-9.]+) dBFS" peak "${out}")
if(NOT peak OR CMAKE_MATCH_1 LESS -60)
    message(FATAL_ERROR "no audio came out of the plug-in")
endif()
if(out MATCHES "NON-FINITE")
    message(FATAL_ERROR "the plug-in produced non-finite samples")
endif()
if(NOT EXISTS "${WORK}/out.wav")
    message(FATAL_ERROR "no WAV file written")
endif()
