# `cpack -G DEB` (from the build folder) builds varsolo_<version>_<arch>.deb from what
# cmake/VarsoloInstall.cmake installs, under /usr. The libraries it needs come from
# dpkg-shlibdeps; the Qt plug-in loaded at run time for the help's index (SQLite) is named by
# hand, and the Wayland platform plug-in is recommended (X11's comes with Qt GUI).
set(CPACK_PACKAGE_NAME varsolo)
set(CPACK_PACKAGE_VENDOR "Ardenvale")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Monte Carlo simulator for the results of trading systems")
set(CPACK_PACKAGE_DESCRIPTION
  "Varsolo takes the closed positions of a trading system, the money each position made or lost
per unit traded, and replays them thousands of times with a position-sizing model against a
running equity. It shows how terminal equity, drawdowns, winning and losing streaks and the
worst equity could have turned out.

The package holds the window program (varsolo), the command-line runner for batch runs and
scripting (varsolo-cli), a stand-in for the trading platform's automation service
(varsolo-platform-standin), sample positions and the user guide.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.ardenvale.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(VARSOLO_PACKAGE_MAINTAINER "Varsolo maintainers <maintainers@varsolo.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARSOLO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VARSOLO_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
endif()
# Debian keeps manual pages compressed; the staged copy is gzipped before packing.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/CompressManPages.cmake)

include(CPack)
