# The 32-bit Windows program, the one players get.
set(ZELKORIA_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
