# The MSI, made once cpack has made the zip (CPACK_POST_BUILD_SCRIPTS), from the same files it
# installed for the zip into its staging folder (CPACK_TEMPORARY_DIRECTORY): qob.wxs.in filled
# in with the version and those files, built by wixl and put beside the zip. The MSI joins
# CPACK_PACKAGE_FILES, which the next script (sha256sums.cmake) takes its packages from.
#
# The upgrade code stays the same for every release, so that a newer QOB replaces an older one
# in place. Each version has a product code of its own, the same in every build of it, so that
# installing one version twice changes nothing. Every file is a component of its own, whose
# GUID wixl derives from the file's place: the same from one version to the next.
set(QOB_MSI_VERSION ${CPACK_PACKAGE_VERSION})
set(QOB_MSI_UPGRADE_CODE 34F62848-873E-4582-8B54-37F27CE620F1)
string(UUID QOB_MSI_PRODUCT_CODE NAMESPACE ${QOB_MSI_UPGRADE_CODE} NAME "QOB ${QOB_MSI_VERSION}"
       TYPE SHA1 UPPER)

# wixl reads files by paths relative to the .wxs, which goes above the staging folder.
set(top ${CPACK_TOPLEVEL_DIRECTORY})
set(files ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(RELATIVE_PATH files_from_top ${top} ${files})
file(COPY ${CPACK_QOB_MSI_ICON} DESTINATION ${top})
get_filename_component(QOB_MSI_ICON ${CPACK_QOB_MSI_ICON} NAME)

# Appends the components of the files in FOLDER (relative to the staging folder) and in its
# subfolders to QOB_MSI_FILES, and their references to QOB_MSI_COMPONENT_REFS, indented by
# INDENT.
function(add_folder folder indent)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${files}/${folder} ${files}/${folder}/*)
    list(SORT entries)
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^/" "" path "${folder}/${entry}")
        string(MAKE_C_IDENTIFIER "${path}" id)
        if(IS_DIRECTORY ${files}/${path})
            string(APPEND QOB_MSI_FILES "${indent}<Directory Id=\"folder_${id}\" Name=\"${entry}\">\n")
            add_folder(${path} "${indent}  ")
            string(APPEND QOB_MSI_FILES "${indent}</Directory>\n")
        else()
            string(APPEND QOB_MSI_FILES
                "${indent}<Component Id=\"file_${id}\" Guid=\"*\" Win64=\"yes\">\n"
                "${indent}  <File Id=\"file_${id}\" Name=\"${entry}\" Source=\"${files_from_top}/${path}\"/>\n"
                "${indent}</Component>\n")
            string(APPEND QOB_MSI_COMPONENT_REFS "      <ComponentRef Id=\"file_${id}\"/>\n")
        endif()
    endforeach()
    set(QOB_MSI_FILES "${QOB_MSI_FILES}" PARENT_SCOPE)
    set(QOB_MSI_COMPONENT_REFS "${QOB_MSI_COMPONENT_REFS}" PARENT_SCOPE)
endfunction()
set(QOB_MSI_FILES "")
set(QOB_MSI_COMPONENT_REFS "")
add_folder("" "          ")
string(REGEX REPLACE "\n$" "" QOB_MSI_FILES "${QOB_MSI_FILES}")
string(REGEX REPLACE "\n$" "" QOB_MSI_COMPONENT_REFS "${QOB_MSI_COMPONENT_REFS}")

set(wxs ${top}/qob.wxs)
set(msi ${top}/${CPACK_PACKAGE_FILE_NAME}.msi)
configure_file(${CMAKE_CURRENT_LIST_DIR}/qob.wxs.in ${wxs} @ONLY)
execute_process(COMMAND ${CPACK_QOB_WIXL} --arch x64 --output ${msi} ${wxs} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wixl could not make ${msi} from ${wxs}")
endif()
file(COPY ${msi} DESTINATION ${CPACK_PACKAGE_DIRECTORY})
list(APPEND CPACK_PACKAGE_FILES ${msi})
