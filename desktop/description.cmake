# What software centres and the Debian package say about QOB, from one text,
# desktop/description.txt: its first line is the summary; after an empty line come paragraphs,
# separated by empty lines, where a line that starts with "- " begins a list item and a line
# indented by two spaces goes on with it. Its lines stay under 80 characters, as dpkg shows
# them. Sets QOB_SUMMARY, QOB_DESCRIPTION_XML (the AppStream <description>'s content) and
# QOB_DESCRIPTION_DEBIAN (the package's long description, its list kept line for line).
#
# The home page and the screenshot are named only when given at configure time: without them
# the metadata and the package name none. (QOB_HOMEPAGE_URL is project()'s own, always empty.)
set(QOB_HOME_PAGE_URL "" CACHE STRING "QOB's home page, for the metadata and the package")
set(QOB_SCREENSHOT_IMAGE_URL "" CACHE STRING
    "Where software centres fetch a picture of the main window (docs/main-window.png)")

set(description_file ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description_file})
file(READ ${description_file} description)
string(REGEX REPLACE "\n+$" "" description "${description}")
if(NOT description MATCHES "^([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "${description_file}: the summary is one line, then an empty line")
endif()
set(QOB_SUMMARY "${CMAKE_MATCH_1}")
set(text "${CMAKE_MATCH_2}")

# In the package, two spaces before a line keep it as it is (the list); one makes it text.
string(REGEX REPLACE "(^|\n)(- |  )" "\\1 \\2" QOB_DESCRIPTION_DEBIAN "${text}")

# CMake's lists are split at semicolons: the text's own ones stand aside while it is split.
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(QOB_DESCRIPTION_XML "")
set(open "") # the element the line before left open: p, li or none
foreach(line IN LISTS lines ITEMS "") # an empty line closes the last paragraph
    string(LENGTH "${line}" length)
    if(length GREATER 79)
        message(FATAL_ERROR "${description_file}: a line of ${length} characters: ${line}")
    endif()
    string(REPLACE "&" "&amp;" line "${line}")
    string(REPLACE "<" "&lt;" line "${line}")
    string(REPLACE ">" "&gt;" line "${line}")
    if(line STREQUAL "")
        if(open STREQUAL "p")
            string(APPEND QOB_DESCRIPTION_XML "</p>\n")
        elseif(open STREQUAL "li")
            string(APPEND QOB_DESCRIPTION_XML "</li>\n    </ul>\n")
        endif()
        set(open "")
    elseif(line MATCHES "^- (.*)")
        if(open STREQUAL "li")
            string(APPEND QOB_DESCRIPTION_XML "</li>\n")
        elseif(open STREQUAL "p")
            string(APPEND QOB_DESCRIPTION_XML "</p>\n    <ul>\n")
        else()
            string(APPEND QOB_DESCRIPTION_XML "    <ul>\n")
        endif()
        string(APPEND QOB_DESCRIPTION_XML "      <li>${CMAKE_MATCH_1}")
        set(open li)
    elseif(open STREQUAL "")
        string(APPEND QOB_DESCRIPTION_XML "    <p>${line}")
        set(open p)
    else()
        string(STRIP "${line}" line)
        string(APPEND QOB_DESCRIPTION_XML " ${line}")
    endif()
endforeach()
string(REPLACE "${semicolon}" ";" QOB_DESCRIPTION_XML "${QOB_DESCRIPTION_XML}")
