# The user guide: the pages and the help project in docs/guide, built by qhelpgenerator (Debian
# qt6-documentation-tools) into the folder "Help" beside the programs: help.qch, the compressed
# guide, and help.qhc, the collection the program's help window opens.
find_program(VARSOLO_QHELPGENERATOR qhelpgenerator
  PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} NO_DEFAULT_PATH)
find_program(VARSOLO_QHELPGENERATOR qhelpgenerator)
if(NOT VARSOLO_QHELPGENERATOR)
  message(FATAL_ERROR "qhelpgenerator not found: install qt6-documentation-tools (scripts/install-deps.sh)")
endif()

set(VARSOLO_GUIDE_DIR ${CMAKE_SOURCE_DIR}/docs/guide)
set(VARSOLO_HELP_DIR ${CMAKE_BINARY_DIR}/Help)
file(GLOB VARSOLO_GUIDE_FILES CONFIGURE_DEPENDS ${VARSOLO_GUIDE_DIR}/*.html ${VARSOLO_GUIDE_DIR}/*.css
  ${VARSOLO_GUIDE_DIR}/*.qhp ${VARSOLO_GUIDE_DIR}/images/*)
configure_file(${VARSOLO_GUIDE_DIR}/help.qhcp.in ${VARSOLO_HELP_DIR}/help.qhcp @ONLY)
add_custom_command(
  OUTPUT ${VARSOLO_HELP_DIR}/help.qch ${VARSOLO_HELP_DIR}/help.qhc
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VARSOLO_HELP_DIR}/help.qch ${VARSOLO_HELP_DIR}/help.qhc
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${VARSOLO_QHELPGENERATOR}
    ${VARSOLO_HELP_DIR}/help.qhcp -o ${VARSOLO_HELP_DIR}/help.qhc
  DEPENDS ${VARSOLO_GUIDE_FILES} ${VARSOLO_HELP_DIR}/help.qhcp
  WORKING_DIRECTORY ${VARSOLO_HELP_DIR}
  COMMENT "Building the user guide (Help/help.qch, Help/help.qhc)"
  VERBATIM)
add_custom_target(varsolo_help ALL DEPENDS ${VARSOLO_HELP_DIR}/help.qch ${VARSOLO_HELP_DIR}/help.qhc)
