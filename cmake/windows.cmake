# What the Windows build adds (tools/windows cross-builds it with MinGW-w64 against a static Qt):
# programs linked statically and stripped, so that nothing but the two .exe files is shipped;
# the icon, version information and manifest in each; the label font carried along.
enable_language(RC)
set(ZLIB_USE_STATIC_LIBS ON)
add_link_options(-static $<$<NOT:$<CONFIG:Debug>>:-s>)

# A Windows program is installed into a folder of its own, with nothing below it but licences/.
set(CMAKE_INSTALL_BINDIR .)

# The icon, drawn from the same SVG as everywhere else at the sizes Windows shows.
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(qob_icon ${PROJECT_BINARY_DIR}/windows/qob.ico)
set(qob_icon_pngs)
foreach(size 16 20 24 32 40 48 64 256)
    set(png ${PROJECT_BINARY_DIR}/windows/icon-${size}.png)
    qob_draw_icon(${size} ${png})
    list(APPEND qob_icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${qob_icon}
    COMMAND ${IMAGEMAGICK_CONVERT} ${qob_icon_pngs} ${qob_icon}
    DEPENDS ${qob_icon_pngs}
    COMMENT "Drawing the program icon"
    VERBATIM)
add_custom_target(qob_windows_icon DEPENDS ${qob_icon})

# qob_windows_resources(TARGET FILE DESCRIPTION): the icon, version information and manifest
# of the program TARGET, which is shipped as FILE.
function(qob_windows_resources target file description)
    set(QOB_RC_FILE ${file})
    set(QOB_RC_NAME ${target})
    set(QOB_RC_DESCRIPTION ${description})
    set(QOB_RC_ICON ${qob_icon})
    set(QOB_RC_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/qob.manifest)
    set(rc ${PROJECT_BINARY_DIR}/windows/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/version.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${qob_icon};${QOB_RC_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} qob_windows_icon)
endfunction()

# Liberation Sans Narrow, the stand-in for Arial Narrow, which comes with Office rather than
# with Windows: taken from Debian's fonts-liberation, with its licence for the packages.
set(QOB_FONT_DIR /usr/share/fonts/truetype/liberation CACHE PATH
    "Where LiberationSansNarrow-Regular.ttf and -Bold.ttf are")
set(QOB_FONT_LICENCE /usr/share/doc/fonts-liberation/copyright CACHE FILEPATH
    "The licence of the carried font")

# Programs built here run under Wine: the title picture's converter at build time, the tests.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/wine-run --prefix
    ${PROJECT_BINARY_DIR}/wine)
