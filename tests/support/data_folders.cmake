# Empties the tests' data folders and makes an empty one for each test, which any user may
# write into.
#   cmake -DROOT=FOLDER -DTESTS=LIST_FILE -P data_folders.cmake    (one test name a line)
file(STRINGS ${TESTS} tests)
foreach(test IN LISTS tests)
    file(REMOVE_RECURSE ${ROOT}/${test})
    file(MAKE_DIRECTORY ${ROOT}/${test})
    file(CHMOD ${ROOT}/${test} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_WRITE GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
endforeach()
