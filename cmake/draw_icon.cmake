# The program's icon, drawn at build time from resources/icon.svg, the one source of every size:
# the window icon's sizes (ui/), the hicolor theme's (desktop/) and the .ico's (windows.cmake).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(QOB_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icon.svg)

# qob_draw_icon(SIZE PNG): the rule that draws the icon SIZE pixels square into PNG.
function(qob_draw_icon size png)
    get_filename_component(folder ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${QOB_ICON_SVG}
        DEPENDS ${QOB_ICON_SVG}
        COMMENT "Drawing the ${size} px icon"
        VERBATIM)
endfunction()
