# Run by the test PlexaranPackage (cmake -P): installs the package Plexaran from the build
# BUILD into WORK/prefix, then, as a program outside the tree would, builds the example of
# EXAMPLE against it together with a file that includes every installed header, and runs the
# example, which must show its workflow and say what it holds.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component plexaran
                        --prefix ${prefix}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE headers RELATIVE ${prefix}/include/plexaran ${prefix}/include/plexaran/*.h)
list(LENGTH headers count)
if(count EQUAL 0)
    message(FATAL_ERROR "No header was installed under ${prefix}/include/plexaran")
endif()
list(TRANSFORM headers REPLACE "(.+)" "#include \"\\1\"")
list(JOIN headers "\n" includes)
file(WRITE ${WORK}/project/AllHeaders.cpp "${includes}\n")
file(WRITE ${WORK}/project/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(PlexaranPackageCheck LANGUAGES CXX)
find_package(Plexaran 1 REQUIRED)
add_subdirectory(${EXAMPLE} example)
add_library(all-headers OBJECT AllHeaders.cpp)
target_link_libraries(all-headers PRIVATE Plexaran::plexaran)
")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/project -B ${WORK}/build -G ${GENERATOR}
                        -D CMAKE_PREFIX_PATH=${prefix} -D CMAKE_CXX_COMPILER=${CXX}
                        -D CMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
                        -D CMAKE_CXX_FLAGS=${FLAGS} -D CMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${WORK}/build/example/plexaran-embed --quit
                OUTPUT_VARIABLE output RESULT_VARIABLE result)
set(expected "Shown: 3 places, 1 transitions, 1 arcs\n")
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "The example answered ${result} and printed \"${output}\", "
                        "not 0 and \"${expected}\"")
endif()
