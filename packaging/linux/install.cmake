# `cmake --install` of the Linux program where Debian puts a game (DESTDIR honoured): the program
# in games/, its desktop entry, hicolor icons, AppStream metainfo, manual page, and the changelog
# and copyright in share/doc. The installed text files are generated from the templates here.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Where the game installs (Debian's place by default)" FORCE)
endif()
include(GNUInstallDirs)

set(ZELKORIA_MAINTAINER "Zelkoria developers <zelkoria@users.noreply.github.com>")
set(ZELKORIA_INSTALL_GAMESDIR games CACHE STRING "Where the program installs, under the prefix")
set(ZELKORIA_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/${ZELKORIA_INSTALL_GAMESDIR}/zelkoria)
# The changelog's trailer wants the release day as RFC 2822.
execute_process(COMMAND env LC_ALL=C date -u -R -d "${ZELKORIA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE ZELKORIA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(here ${CMAKE_CURRENT_LIST_DIR})
set(out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${here}/${ZELKORIA_APP_ID}.desktop.in ${out}/${ZELKORIA_APP_ID}.desktop @ONLY)
configure_file(${here}/${ZELKORIA_APP_ID}.metainfo.xml.in ${out}/${ZELKORIA_APP_ID}.metainfo.xml @ONLY)
configure_file(${here}/zelkoria.6.in ${out}/zelkoria.6 @ONLY)
configure_file(${here}/changelog.in ${out}/changelog @ONLY)

# Debian keeps manual pages and changelogs compressed, without a name or time in the header.
set(compressed)
foreach(file IN ITEMS zelkoria.6 changelog)
  add_custom_command(
    OUTPUT ${out}/gz/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${out}/${file} ${out}/gz/${file}
    COMMAND gzip -9nf ${out}/gz/${file}
    DEPENDS ${out}/${file}
    VERBATIM)
  list(APPEND compressed ${out}/gz/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS zelkoria RUNTIME DESTINATION ${ZELKORIA_INSTALL_GAMESDIR})
install(FILES ${out}/${ZELKORIA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${out}/${ZELKORIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/hicolor/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZELKORIA_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/hicolor/scalable.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZELKORIA_APP_ID}.svg)
install(FILES ${out}/gz/zelkoria.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${out}/gz/changelog.gz ${here}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelkoria)
