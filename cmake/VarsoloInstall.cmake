# What `cmake --install` puts under the prefix:
#   bin/varsolo, bin/varsolo-cli, bin/varsolo-platform-standin
#   libexec/varsolo/varsolo-chart (the program behind `varsolo-cli chart`; not for the user)
#   share/varsolo/Positions (the sample folder), share/varsolo/Help (the compiled user guide)
#   share/applications, share/icons/hicolor, share/metainfo: the desktop entry, its icons and
#     the AppStream description, all under the application id
#   share/man/man1/varsolo-cli.1
# The programs look for "Positions" and "Help" beside themselves, else in ../share/varsolo
# (src/common/DataFolders.h): bin and share/varsolo must stay side by side.
set(VARSOLO_APP_ID org.varsolo.Varsolo)
# The date of the release PROJECT_VERSION names, for the AppStream release list.
set(VARSOLO_RELEASE_DATE 2026-12-12)
set(VARSOLO_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(VARSOLO_SHARE share/varsolo)
set(VARSOLO_HELPERS libexec/varsolo)

install(TARGETS varsolo-cli varsolo-platform-standin RUNTIME DESTINATION bin)
# varsolo-cli looks for its chart program beside itself (the build tree), else in the helper
# folder, relative to bin (cli/ChartLauncher.h).
target_compile_definitions(varsolo_clilib PRIVATE VARSOLO_CHART_PROGRAM="varsolo-chart"
  VARSOLO_CHART_INSTALLED_FOLDER="../${VARSOLO_HELPERS}")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${VARSOLO_SHARE}/Positions)

set(VERSION ${PROJECT_VERSION})
configure_file(${VARSOLO_DATA_DIR}/varsolo-cli.1 ${CMAKE_BINARY_DIR}/man/varsolo-cli.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/man/varsolo-cli.1 DESTINATION share/man/man1)

if(VARSOLO_BUILD_GUI)
  install(TARGETS varsolo RUNTIME DESTINATION bin)
  install(TARGETS varsolo-chart RUNTIME DESTINATION ${VARSOLO_HELPERS})
  install(FILES ${VARSOLO_HELP_DIR}/help.qch ${VARSOLO_HELP_DIR}/help.qhc
    DESTINATION ${VARSOLO_SHARE}/Help)

  install(FILES ${VARSOLO_DATA_DIR}/${VARSOLO_APP_ID}.desktop DESTINATION share/applications)
  configure_file(${VARSOLO_DATA_DIR}/${VARSOLO_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/metainfo/${VARSOLO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/metainfo/${VARSOLO_APP_ID}.metainfo.xml
    DESTINATION share/metainfo)

  # The icon is drawn once as SVG; the fixed sizes of the hicolor theme are rendered from it at
  # build time with rsvg-convert (Debian librsvg2-bin).
  find_program(VARSOLO_RSVG_CONVERT rsvg-convert)
  if(NOT VARSOLO_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/install-deps.sh)")
  endif()
  set(icon_svg ${VARSOLO_DATA_DIR}/icons/${VARSOLO_APP_ID}.svg)
  install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)
  set(icon_pngs)
  foreach(size 16 22 24 32 48 64 128 256)
    set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
    set(png ${dir}/${VARSOLO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${VARSOLO_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon_svg}
      DEPENDS ${icon_svg}
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(varsolo_icons ALL DEPENDS ${icon_pngs} COMMENT "Rendering the application icon")
endif()
