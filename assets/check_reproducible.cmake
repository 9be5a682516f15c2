# Regenerates every asset into WORK_DIR and requires byte-identical results to the committed files.
# Usage: cmake -DMAKE_DRAGON_GIF=... -DMAKE_ICON=... -DMAKE_THEME_ICONS=... -DASSETS_DIR=...
#              -DWORK_DIR=... -P check_reproducible.cmake

foreach(var IN ITEMS MAKE_DRAGON_GIF MAKE_ICON MAKE_THEME_ICONS ASSETS_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

run("${MAKE_DRAGON_GIF}" "${ASSETS_DIR}/dragon/dragon.txt" "${WORK_DIR}/dragon.gif")
run("${MAKE_ICON}" "${ASSETS_DIR}/icon/hi_16x16.txt" "${WORK_DIR}/zelkoria.ico" "${WORK_DIR}/icon_argb.inc")
file(MAKE_DIRECTORY "${WORK_DIR}/hicolor")
run("${MAKE_THEME_ICONS}" "${ASSETS_DIR}/icon/hi_16x16.txt" "${WORK_DIR}/hicolor")

set(pairs dragon/dragon.gif:dragon.gif icon/zelkoria.ico:zelkoria.ico icon/icon_argb.inc:icon_argb.inc)
# Every desktop icon made, and no committed one the generator no longer makes.
file(GLOB fresh_theme RELATIVE "${WORK_DIR}" "${WORK_DIR}/hicolor/*")
file(GLOB committed_theme RELATIVE "${ASSETS_DIR}/icon" "${ASSETS_DIR}/icon/hicolor/*")
foreach(name IN LISTS fresh_theme committed_theme)
  list(APPEND pairs icon/${name}:${name})
endforeach()
list(REMOVE_DUPLICATES pairs)

set(stale "")
foreach(pair IN LISTS pairs)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 committed)
  list(GET pair 1 fresh)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${ASSETS_DIR}/${committed}" "${WORK_DIR}/${fresh}"
                  RESULT_VARIABLE differs)
  if(differs)
    list(APPEND stale "${committed}")
  endif()
endforeach()

if(stale)
  message(FATAL_ERROR "committed assets differ from a fresh build: ${stale}; run scripts/regenerate-assets.sh")
endif()
