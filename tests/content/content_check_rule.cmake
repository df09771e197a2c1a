# The content check's rule (content/content_check.cmake) in a small project of its own: the check runs on
# the first build, not again on a build with nothing changed, and again after a source is deleted and after
# one is added, though no output changed.
# Run as: cmake -DCONTENT_DIR=<content folder> -DGENERATOR=<generator> -DWORK=<empty folder> -P content_check_rule.cmake
# (with -DLOG=<file> it is the check itself, counting its runs in that file).
if(LOG)
    file(APPEND ${LOG} "checked\n")
    return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/sources ${WORK}/project)
file(WRITE ${WORK}/sources/a.txt "a")
file(WRITE ${WORK}/sources/b.txt "b")
file(WRITE ${WORK}/project/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(content_check_rule NONE)
include(${CONTENT_DIR}/content_check.cmake)
file(GLOB sources CONFIGURE_DEPENDS ${SOURCES}/*.txt)
set(outputs)
foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/out/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/out/${name} DEPENDS ${source} VERBATIM)
    list(APPEND outputs ${CMAKE_BINARY_DIR}/out/${name})
endforeach()
qv_content_check(${CMAKE_BINARY_DIR}/checked SOURCES ${sources} OUTPUTS ${outputs}
    COMMANDS COMMAND ${CMAKE_COMMAND} -DLOG=${LOG} -P ${DRIVER})
add_custom_target(check ALL DEPENDS ${CMAKE_BINARY_DIR}/checked)
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/project -B ${WORK}/build -G ${GENERATOR}
                        -DCONTENT_DIR=${CONTENT_DIR} -DSOURCES=${WORK}/sources -DLOG=${WORK}/runs.txt
                        -DDRIVER=${CMAKE_CURRENT_LIST_FILE}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project does not configure")
endif()

# Builds and fails unless the check has run `expected` times in all.
function(build_and_count step expected)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step}: the build failed")
    endif()
    set(runs 0)
    if(EXISTS ${WORK}/runs.txt)
        file(STRINGS ${WORK}/runs.txt lines)
        list(LENGTH lines runs)
    endif()
    if(NOT runs EQUAL expected)
        message(FATAL_ERROR "${step}: the check ran ${runs} times, not ${expected}")
    endif()
endfunction()

build_and_count("first build" 1)
build_and_count("nothing changed" 1)
file(REMOVE ${WORK}/sources/a.txt)
build_and_count("a source deleted" 2)
file(WRITE ${WORK}/sources/c.txt "c")
build_and_count("a source added" 3)
build_and_count("nothing changed again" 3)
file(REMOVE_RECURSE ${WORK})
