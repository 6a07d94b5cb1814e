# The program's layers, each a static library of one folder: core/base, core/game, core/patch,
# core/history (plain C++, no toolkit), then storage and editor (Qt Core where it serves).
#
# qob_layer(NAME source... [USES layer...] [LINKS target...])
#
# A layer's headers are included with its name as the folder ("game/rom_layout.h"), through a
# folder of the build that holds only a link named after the layer. A library sees the headers
# of the layers it USES (and what they use) and of no other, so an include that points the
# wrong way does not compile.
function(qob_layer name)
    cmake_parse_arguments(ARG "" "" "USES;LINKS" ${ARGN})
    set(includes ${PROJECT_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${includes})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${includes}/${name} SYMBOLIC)
    add_library(qob_${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    # No layer has Qt objects, forms or resources of its own.
    set_target_properties(qob_${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_include_directories(qob_${name} PUBLIC ${includes})
    list(TRANSFORM ARG_USES PREPEND qob_)
    target_link_libraries(qob_${name} PUBLIC ${ARG_USES} ${ARG_LINKS})
endfunction()
