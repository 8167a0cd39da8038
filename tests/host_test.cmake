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

# The whole chain in the real bundle: a low threshold compresses audibly, and with
# oversampling, Soul and look-ahead on the delay of a click is the reported latency.
string(REGEX MATCH "output: peak [-0-9.]+ dBFS, rms (-?[0-9.]+) dBFS" rms "${out}")
set(defaultRms "${CMAKE_MATCH_1}")

function(run_host result_var)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}" "${HOST}" "${BUNDLE}" --out "${WORK}/chain.wav" --seconds 1 ${ARGN}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE text
        ERROR_VARIABLE err
        TIMEOUT 120)
    message("${text}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "host failed (${result}): ${err}")
    endif()
    set(${result_var} "${text}" PARENT_SCOPE)
endfunction()

run_host(squashed --param "Threshold=-40")
string(REGEX MATCH "output: peak [-0-9.]+ dBFS, rms (-?[0-9.]+) dBFS" rms "${squashed}")
if(NOT rms)
    message(FATAL_ERROR "no output level printed")
endif()
# Compare in hundredths of a dB (CMake's math is integer only).
string(REPLACE "." "" defaultHundredths "${defaultRms}")
string(REPLACE "." "" squashedHundredths "${CMAKE_MATCH_1}")
math(EXPR reduction "${defaultHundredths} - ${squashedHundredths}")
if(reduction LESS 600)
    message(FATAL_ERROR "Threshold -40 dB reduced the output by less than 6 dB (${defaultRms} -> ${CMAKE_MATCH_1} dBFS)")
endif()

run_host(delayed --param "OS SW=1" --param "OS Type=1" --param "Soul=1" --param "LookAhead SW=1" --measure-latency)
string(REGEX MATCH "latency: ([0-9]+) samples" reported "${delayed}")
set(reportedLatency "${CMAKE_MATCH_1}")
string(REGEX MATCH "measured delay: (-?[0-9]+) samples" measured "${delayed}")
if(NOT reported OR NOT measured OR reportedLatency EQUAL 0 OR NOT reportedLatency EQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "reported latency ${reportedLatency} differs from the measured delay ${CMAKE_MATCH_1}")
endif()
