# qv_content_check(<stamp> SOURCES ... OUTPUTS ... COMMANDS COMMAND ... [DEPENDS ...] [WORKING_DIRECTORY <dir>])
# Adds the rule that runs the content check's commands and then touches the stamp: again whenever an output
# or a dependency changes, and whenever the set of sources does. A deleted source only shortens the list of
# outputs, which no rule would notice, so the sources' names are kept in <stamp>.sources, a file that the
# configuration rewrites only when they change.
function(qv_content_check stamp)
    cmake_parse_arguments(C "" "WORKING_DIRECTORY;COMMENT" "SOURCES;OUTPUTS;COMMANDS;DEPENDS" ${ARGN})
    set(names ${C_SOURCES})
    list(SORT names)
    list(JOIN names "\n" text)
    file(WRITE ${stamp}.sources.new "${text}\n")
    # Copied only when its bytes differ, so that an unchanged set leaves the check alone.
    configure_file(${stamp}.sources.new ${stamp}.sources COPYONLY)
    if(NOT C_WORKING_DIRECTORY)
        set(C_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    add_custom_command(OUTPUT ${stamp}
        ${C_COMMANDS}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${C_OUTPUTS} ${stamp}.sources ${C_DEPENDS}
        WORKING_DIRECTORY ${C_WORKING_DIRECTORY}
        COMMENT "${C_COMMENT}"
        VERBATIM)
endfunction()
