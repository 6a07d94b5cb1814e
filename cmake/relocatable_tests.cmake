# Included after project() by every preset (CMAKE_PROJECT_INCLUDE): the test programs take their
# build folder, which Qt Test compiles into each of them (QT_TESTCASE_BUILDDIR, where
# QFINDTESTDATA looks), as ".", the folder ctest runs them in, rather than as an absolute path,
# so that a checkout elsewhere compiles them the same and finds them in the compiler cache.
define_property(TARGET PROPERTY QT_TESTCASE_BUILDDIR INHERITED)
set_property(DIRECTORY PROPERTY QT_TESTCASE_BUILDDIR .)
