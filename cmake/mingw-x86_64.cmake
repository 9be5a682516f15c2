# The 64-bit Windows program from the same sources, for Wine on machines that cannot run 32-bit
# programs.
set(ZELKORIA_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
