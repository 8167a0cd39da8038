# Carries a state from one instance of the real bundle to a new one through the
# headless host: the first run sets parameters and saves the state, the second
# (with a fresh HOME, so it starts from its own Default preset) loads it; both
# must print the same parameter texts.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/first" "${WORK}/second")

set(params
    "Threshold=-23.5"
    "Release=250"
    "Bypass=1"
    "Mix=35"
    "PSI=4.5"
    "Limiter Threshold=-6")
set(expected_texts
    "Threshold = -23.50 dB"
    "Release = 250.0 ms"
    "Bypass = On"
    "Mix = 35.0 %D"
    "PSI = 4.5"
    "Limiter Threshold = -6.0")

set(param_args)
foreach(p IN LISTS params)
    list(APPEND param_args --param "${p}")
endforeach()

function(run_host home label)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "HOME=${home}" "${HOST}" "${BUNDLE}"
                --out "${home}/out.wav" --seconds 0.2 ${ARGN}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 120)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${label} host run failed (${result}): ${out}${err}")
    endif()
    # The parameter listing: lines "  <index> <name> = <text>".
    string(REGEX MATCHALL "\n  [0-9]+ [^\n]* = [^\n]*" listing "${out}")
    if(NOT listing)
        message(FATAL_ERROR "${label} host run printed no parameters:\n${out}")
    endif()
    set(${label}_listing "${listing}" PARENT_SCOPE)
endfunction()

run_host("${WORK}/first" first ${param_args} --save-state "${WORK}/state.bin")
if(NOT EXISTS "${WORK}/state.bin")
    message(FATAL_ERROR "the first run saved no state")
endif()
run_host("${WORK}/second" second --load-state "${WORK}/state.bin")

foreach(text IN LISTS expected_texts)
    foreach(label first second)
        string(FIND "${${label}_listing}" "${text}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${label} run lacks '${text}':${${label}_listing}")
        endif()
    endforeach()
endforeach()

if(NOT first_listing STREQUAL second_listing)
    message(FATAL_ERROR "parameter texts differ after the state was loaded\nsaved:${first_listing}\nloaded:${second_listing}")
endif()
message("state carried over:${second_listing}")

# Damaged state files: one that would loop the framework's XML parser for ever,
# one that would overflow its stack. The host refuses each at once, says why and
# renders nothing.
foreach(case "state-instruction-before-text.bin|processing instruction"
             "state-deep-nesting.bin|nested more than")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 file)
    list(GET case 1 reason)
    file(MAKE_DIRECTORY "${WORK}/refused")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}/refused" "${HOST}" "${BUNDLE}"
                --out "${WORK}/refused/out.wav" --seconds 0.2 --load-state "${DATA}/${file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 60)
    if(result EQUAL 0 OR NOT err MATCHES "refused: it holds [^\n]*${reason}")
        message(FATAL_ERROR "${file}: the host did not refuse it (${result}):\n${out}${err}")
    endif()
    if(EXISTS "${WORK}/refused/out.wav")
        message(FATAL_ERROR "${file}: the host rendered audio after refusing the state")
    endif()
    message("${file}: ${err}")
endforeach()

# The same files handed to the plug-in itself through its VST3 component: it
# ignores them (the defaults stay), and the run goes on and ends.
foreach(file state-instruction-before-text.bin state-deep-nesting.bin)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}/refused" "${HOST}" "${BUNDLE}"
                --out "${WORK}/refused/out.wav" --seconds 0.2 --load-state-unchecked "${DATA}/${file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 60)
    if(NOT result EQUAL 0 OR NOT out MATCHES "Threshold = -10.00 dB")
        message(FATAL_ERROR "${file} through the plug-in (${result}):\n${out}${err}")
    endif()
    string(REGEX MATCH "state: [^\n]*" handed "${out}")
    message("${handed}")
endforeach()
