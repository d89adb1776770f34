# korvale_add_tests(<name> <libs...> SOURCES <files...>): one GoogleTest program of a folder.
# Each test case becomes a ctest test; they all run on Qt's offscreen platform in a fresh
# KORVALE_HOME (see testing/TestMain.cpp). A parameterized case is listed under the name its
# suite's generator gives it (NO_PRETTY_VALUES: never under a print of its parameter).
# The layout checks (suites instantiated as "Fonts/…") run once more on a 1280 x 800 screen,
# listed as "SmallScreen.Fonts/…".
function(korvale_add_tests name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE korvale_testsupport ${T_LIBS})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        TEST_PREFIX "SmallScreen." TEST_FILTER "Fonts/*"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "KORVALE_TEST_SCREEN=set:1280x800")
endfunction()
