# Compiles a probe file that includes one header with a target's include path, and checks the outcome:
# EXPECT "builds" when the target may see the header, "fails" when the compiler must not find it (or a
# header it includes in turn). With HEADERS_IN instead of HEADER, the probe includes every header in those
# folders of the source root (a layer's or a room's own), which must build: what its headers include, the
# layer may see, even where only a higher layer's sources include them.
# Run as: cmake -DCXX=<compiler> -DSTD=<standard flag> -DINCLUDES=<dir>[|<dir>...]
#   {-DHEADER=<header> -DEXPECT=builds|fails | -DSOURCE_DIR=<source root> -DHEADERS_IN=<folder>[|<folder>...]}
#   -DPROBE=<probe file> -P room_wall.cmake
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags)
foreach(dir ${dirs})
    list(APPEND flags -I${dir})
endforeach()
if(DEFINED HEADERS_IN)
    string(REPLACE "|" ";" folders "${HEADERS_IN}")
    set(HEADER)
    foreach(folder ${folders})
        file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
        list(APPEND HEADER ${headers})
    endforeach()
    list(SORT HEADER)
    list(TRANSFORM HEADER REPLACE "(.+)" "#include \"\\1\"\n" OUTPUT_VARIABLE lines)
    list(JOIN lines "" text)
    file(WRITE ${PROBE} "${text}")
    set(EXPECT builds)
    set(what "the headers in ${folders}")
else()
    file(WRITE ${PROBE} "#include \"${HEADER}\"\n")
    set(what ${HEADER})
endif()
execute_process(COMMAND ${CXX} ${STD} -fsyntax-only ${flags} ${PROBE} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(EXPECT STREQUAL "builds")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} should build here:\n${output}")
    endif()
elseif(EXPECT STREQUAL "fails")
    if(result EQUAL 0)
        message(FATAL_ERROR "${HEADER} builds here, across a wall")
    endif()
    # A missing header, not any other error, is the wall.
    if(NOT output MATCHES "fatal error: [^\n]*(No such file or directory|file not found)")
        message(FATAL_ERROR "${HEADER} fails for another reason than the wall:\n${output}")
    endif()
else()
    message(FATAL_ERROR "EXPECT must be builds or fails, not '${EXPECT}'")
endif()
