# Checks the folder of one layer or program (run with cmake -P):
# - every include of a project folder names the layer itself or a layer it
#   may use (ALLOWED); Qt headers are never included;
# - every .cpp file of the folder is listed in its CMakeLists (LISTED), so no
#   file is silently left out of the build.
# Writes STAMP when all is well; otherwise names every offending line and fails.

foreach(list IN ITEMS ALLOWED CODE_FOLDERS LISTED)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(problems "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
      set(target_folder ${CMAKE_MATCH_1})
      list(FIND CODE_FOLDERS ${target_folder} is_code)
      list(FIND ALLOWED ${target_folder} is_allowed)
      if(NOT is_code EQUAL -1 AND is_allowed EQUAL -1)
        list(APPEND problems "${file}: ${line}  (the ${LAYER} layer may use only: ${ALLOWED})")
      endif()
    elseif(NOT QT_ALLOWED AND line MATCHES "#[ \t]*include[ \t]*<Q")
      list(APPEND problems "${file}: ${line}  (Qt belongs under app/)")
    endif()
  endforeach()
  if(file MATCHES "\\.cpp$")
    list(FIND LISTED ${file} is_listed)
    if(is_listed EQUAL -1)
      list(APPEND problems "${file}: not listed in ${FOLDER}/CMakeLists.txt")
    endif()
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The ${LAYER} layer reaches outside its place:\n  ${text}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "")
endif()
