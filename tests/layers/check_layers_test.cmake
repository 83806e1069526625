# The include check run on two small folders posing as the link layer: one
# that breaks every rule and must be refused with each offence named, and one
# that keeps them and must pass.
#   cmake -DSCRIPT=check_layer_includes.cmake -DHERE=this-folder -P check_layers_test.cmake

function(run_check folder listed result_var output_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=link -DFOLDER=${HERE}/${folder} "-DALLOWED=link|platform"
            "-DCODE_FOLDERS=platform|link|engine|app|tests" "-DLISTED=${HERE}/${folder}/${listed}"
            -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_check(wrong_way listed.cpp result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check let a wrong-way folder through:\n${output}")
endif()
foreach(expected IN ITEMS
    "up_the_layers.h: #include <QString>"
    "up_the_layers.h: #include \"app/main_window/main_window.h\""
    "up_the_layers.h: #include \"engine/tester.h\""
    "listed.cpp: #include \"tests/layers/wrong_way/up_the_layers.h\""
    "forgotten.cpp: not listed")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${expected}\n${output}")
  endif()
endforeach()
foreach(allowed IN ITEMS "link/board_link.h\"  (" "platform/clock.h\"  (" "nlohmann" "<string>")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused an allowed include (${allowed}):\n${output}")
  endif()
endforeach()

run_check(clean fine.cpp result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check refused a folder that keeps to its layer:\n${output}")
endif()
