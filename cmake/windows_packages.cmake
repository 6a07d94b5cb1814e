# The Windows build's two packages, made by cpack (cpack --preset windows) from one install:
# the zip qob-<version>-windows-x64.zip, a portable copy to unpack anywhere, and the MSI
# qob-<version>-windows-x64.msi, which installs the same files into C:\Program Files\QOB
# (make_msi.cmake fills in qob.wxs.in and runs wixl). Beside them, SHA256SUMS.
#
# Both hold the programs, the README, the licence and, in licences/, the licences of what the
# programs carry: Qt and its bundled libraries, the MinGW-w64 and GCC runtimes, zlib, the font.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/COPYING DESTINATION .)
function(qob_install_licence file name)
    install(FILES ${file} DESTINATION licences RENAME ${name}.txt)
endfunction()
qob_install_licence(/usr/share/common-licenses/LGPL-3 Qt-LGPL-3.0)
qob_install_licence(/usr/share/doc/libqt6core6/copyright Qt-and-its-bundled-libraries)
qob_install_licence(/usr/share/doc/mingw-w64-common/copyright MinGW-w64-runtime)
qob_install_licence(/usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime)
qob_install_licence(/usr/share/doc/libz-mingw-w64-dev/copyright zlib)
qob_install_licence(${QOB_FONT_LICENCE} Liberation-fonts)

find_program(WIXL wixl REQUIRED)
set(CPACK_PACKAGE_NAME qob)
set(CPACK_PACKAGE_FILE_NAME qob-${PROJECT_VERSION}-windows-x64)
set(CPACK_GENERATOR ZIP)
# The zip unpacks into a folder of its own name, which the zip holds as an entry of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /${CPACK_PACKAGE_FILE_NAME})
set(CPACK_QOB_WIXL ${WIXL})
set(CPACK_QOB_MSI_ICON ${qob_icon})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/make_msi.cmake
                             ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake)
include(CPack)
