# The Debian package of everything cmake --install lays down: cpack -G DEB in the build folder
# makes qob_<version>_<arch>.deb, and its line in SHA256SUMS beside it (cmake/sha256sums.cmake).
# Its library dependencies are read from the binaries by dpkg-shlibdeps (dpkg-dev), so they
# follow the Qt the package was built against.
set(QOB_PACKAGE_MAINTAINER "The QOB developers <qob@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

# The package's copyright file, in Debian's machine-readable format, where Debian keeps it;
# it names where the source comes from when there is a home page.
set(QOB_SOURCE_FIELD "")
if(QOB_HOME_PAGE_URL)
    set(QOB_SOURCE_FIELD "\nSource: ${QOB_HOME_PAGE_URL}")
endif()
configure_file(desktop/debian_copyright.in ${PROJECT_BINARY_DIR}/desktop/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qob)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qob)
set(CPACK_PACKAGE_VENDOR "The QOB developers")
set(CPACK_PACKAGE_CONTACT "${QOB_PACKAGE_MAINTAINER}")
# The same summary and description as the AppStream metadata (description.cmake).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QOB_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${QOB_DESCRIPTION_DEBIAN}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QOB_HOME_PAGE_URL}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME qob)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels' font stands in for Arial Narrow.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake)

include(CPack)
