# Fails when the program holds a test backend or a fuzz entry point: nm lists its symbols, none may name one.
# Run as: cmake -DNM=<nm> -DPROGRAM=<file>[|<shared library>...] -P no_test_backends.cmake
cmake_policy(SET CMP0007 NEW)
string(REPLACE "|" ";" files "${PROGRAM}")
execute_process(COMMAND ${NM} ${files} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT symbols MATCHES "DirectSoundCreate")
    message(FATAL_ERROR "nm could not list the symbols of ${PROGRAM}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
list(FILTER symbols INCLUDE REGEX
    "cD3D7RecordingBackend|D3D7RegisterRecordingBackend|cScriptedInput|cScriptedMessageSource|cDsManualBackend|DirectSoundScript|ManualTick|ManualMultimediaClock|Fuzz[A-Z]")
if(symbols)
    list(JOIN symbols "\n" symbols)
    message(FATAL_ERROR "${PROGRAM} holds test code:\n${symbols}")
endif()
