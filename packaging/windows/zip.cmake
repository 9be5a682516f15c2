# The Windows download: the 32-bit Zelkoria.exe and a read-me with the licence in one
# reproducible .zip, made by `cmake --build --preset windows --target windows_zip`
# (scripts/package.sh).
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()  # players get the 32-bit program; the 64-bit build is for testing under Wine
endif()
# Debian's python3 first: its zlib deflates the members, and another python3 earlier in PATH
# (pyenv, say) could make other bytes from the same files.
find_program(ZELKORIA_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZELKORIA_PYTHON3 python3)
set(ZELKORIA_ZIP ${PROJECT_BINARY_DIR}/packages/Zelkoria-${PROJECT_VERSION}-windows.zip)
add_custom_command(
  OUTPUT ${ZELKORIA_ZIP}
  COMMAND ${ZELKORIA_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/make_zip.py
          --exe $<TARGET_FILE:zelkoria> --readme ${CMAKE_CURRENT_LIST_DIR}/README.txt
          --license ${PROJECT_SOURCE_DIR}/LICENSE
          --version ${PROJECT_VERSION} --date ${ZELKORIA_RELEASE_DATE} --output ${ZELKORIA_ZIP}
  DEPENDS zelkoria ${CMAKE_CURRENT_LIST_DIR}/make_zip.py ${CMAKE_CURRENT_LIST_DIR}/README.txt
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "The Windows download: ${ZELKORIA_ZIP}"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${ZELKORIA_ZIP})
