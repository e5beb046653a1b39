# tavrix_adapter_test(NAME SOURCES ...): an end-to-end test of the adapters, run as programs from
# build/adapters/ and through tavrix-cli.
function(tavrix_adapter_test name)
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  tavrix_test(${name} SOURCES ${T_SOURCES} AdapterTestSupport.cpp ${PROJECT_SOURCE_DIR}/tests/cli/CliProcess.cpp
    LIBS tools)
  add_dependencies(${name} tavrix-cli wavegain tavrix-adapter)
  target_compile_definitions(${name} PRIVATE TAVRIX_CLI="$<TARGET_FILE:tavrix-cli>"
    TAVRIX_ADAPTERS_DIR="$<TARGET_FILE_DIR:wavegain>")
endfunction()
