# The replay programs answer --help, refuse a missing path with a message, and replay a single file.
#   cmake -DREPLAY=<replay program> -DSEED=<a seed file> -P replay_cli.cmake
function(expect_run expected_rc expected_text)
    execute_process(COMMAND ${REPLAY} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc STREQUAL "${expected_rc}")
        message(FATAL_ERROR "${REPLAY} ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}${err}")
    endif()
    string(FIND "${out}${err}" "${expected_text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${REPLAY} ${ARGN}: no \"${expected_text}\" in\n${out}${err}")
    endif()
endfunction()

expect_run(0 "usage:" --help)
expect_run(2 "usage:")
expect_run(2 "/no/such/corpus: no such file or folder" /no/such/corpus)
expect_run(2 "/dev/null: neither a file nor a folder" /dev/null)
expect_run(0 "1 files replayed" ${SEED})
