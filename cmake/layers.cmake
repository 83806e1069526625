# The core is built as one static library per layer. A layer names the layers
# it uses; it links only those, and a check that runs before its sources are
# compiled refuses an include of any other layer's header (or of Qt, the GUI,
# the CLI or the tests), so the house can only be read top-down.
#
#   vn_add_layer(NAME [USES lower-layer...] SOURCES file.cpp...
#                [OPTIONAL_SOURCES file.cpp...])
#
# SOURCES are relative to the layer's folder and always built. OPTIONAL_SOURCES
# are files the folder's CMakeLists adds itself where they apply (one platform,
# one toolchain); they are listed so that the check can tell a file nobody
# builds from one that is built only somewhere.

set(VN_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

# The folders of the project that hold code. An include of a folder outside
# this list (a system or third-party header) is not the check's business.
set(VN_CODE_FOLDERS platform link controller sim engine config samples burn results app cli tests bench fuzz)

function(vn_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "USES;SOURCES;OPTIONAL_SOURCES")
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  list(TRANSFORM layer_SOURCES PREPEND ${folder}/)
  add_library(vn_${name} STATIC ${layer_SOURCES})
  target_include_directories(vn_${name} PUBLIC ${PROJECT_SOURCE_DIR})

  # What the layer may include: itself and everything below what it uses.
  set(reach ${name})
  foreach(used IN LISTS layer_USES)
    if(NOT TARGET vn_${used})
      message(FATAL_ERROR "layer ${name} uses ${used}, which is not a layer below it")
    endif()
    target_link_libraries(vn_${name} PUBLIC vn_${used})
    get_property(used_reach GLOBAL PROPERTY VN_LAYER_REACH_${used})
    list(APPEND reach ${used_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY VN_LAYER_REACH_${name} ${reach})
  set_property(GLOBAL PROPERTY VN_LAYER_USES_${name} ${layer_USES})
  set_property(GLOBAL APPEND PROPERTY VN_LAYERS ${name})

  vn_check_includes(vn_${name} ${name} ALLOWED ${reach} LISTED ${layer_SOURCES} ${layer_OPTIONAL_SOURCES})
endfunction()

# Makes TARGET's build refuse includes of project folders outside ALLOWED
# (Qt too unless QT is given) and .cpp files of the folder missing from LISTED.
#   vn_check_includes(TARGET NAME [QT] ALLOWED folder... LISTED file...)
function(vn_check_includes target name)
  cmake_parse_arguments(PARSE_ARGV 2 check "QT" "" "ALLOWED;LISTED")
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  set(listed "")
  foreach(file IN LISTS check_LISTED)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${folder})
    list(APPEND listed ${file})
  endforeach()
  file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  # Lists cross the command line joined by "|".
  list(JOIN check_ALLOWED "|" allowed)
  list(JOIN listed "|" listed)
  list(JOIN VN_CODE_FOLDERS "|" code_folders)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${name}" "-DFOLDER=${folder}" "-DALLOWED=${allowed}"
            "-DCODE_FOLDERS=${code_folders}" "-DLISTED=${listed}" "-DQT_ALLOWED=${check_QT}"
            "-DSTAMP=${stamp}" -P ${VN_LAYER_CHECK_SCRIPT}
    DEPENDS ${folder_files} ${VN_LAYER_CHECK_SCRIPT} ${folder}/CMakeLists.txt
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
