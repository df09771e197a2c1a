# Fails when a source of the program or the tools includes a header by a path that climbs out of its
# folder ("../"): such a path reaches past the include roots, and so past the rooms' walls.
# Run as: cmake -DSOURCE_DIR=<source root> -P includes_from_root.cmake
set(found)
foreach(folder platform engine gui game tools)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.[/\\\\]")
        foreach(line ${lines})
            file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
            list(APPEND found "${rel}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" found)
    message(FATAL_ERROR "includes that climb out of their folder:\n${found}")
endif()
