# korvale_folders(<place>...): the folder order, lowest place first. A place is one folder,
# or several in one quoted argument ("annotations scripting") that see neither each other.
# For each folder that has a CMakeLists, in order, it makes the folder's libraries and adds
# the folder:
#   korvale_<folder>     static: the folder's code without widgets. Links korvale_base, the
#                        libraries of every earlier folder and, above core, plexaran.
#   korvale_<folder>_ui  static: the folder's windows, made when the folder's CMakeLists
#                        names it. Links korvale_<folder>, korvale_widgets and the window
#                        libraries of every earlier folder.
# A folder's code that calls into a later folder therefore fails to link in the folder's own
# test programs. A folder not yet written is passed over.
function(korvale_folders)
    set(below "")
    set(belowUi "")
    foreach(place IN LISTS ARGN)
        string(REPLACE " " ";" folders "${place}")
        set(placeLibraries "")
        set(placeUi "")
        foreach(folder IN LISTS folders)
            set(cmakeLists ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
            if(NOT EXISTS ${cmakeLists})
                continue()
            endif()
            add_library(korvale_${folder} STATIC)
            target_link_libraries(korvale_${folder} PUBLIC korvale_base ${below})
            # The workflow library sees only platform and core: core may not use it.
            if(NOT folder STREQUAL "core")
                target_link_libraries(korvale_${folder} PUBLIC plexaran)
            endif()
            list(APPEND placeLibraries korvale_${folder})
            set(libraries korvale_${folder})

            file(READ ${cmakeLists} text)
            if(text MATCHES "korvale_${folder}_ui")
                add_library(korvale_${folder}_ui STATIC)
                target_link_libraries(korvale_${folder}_ui
                    PUBLIC korvale_${folder} korvale_widgets ${belowUi})
                list(APPEND placeUi korvale_${folder}_ui)
                list(APPEND libraries korvale_${folder}_ui)
            endif()
            add_subdirectory(${folder})
            korvale_moc_follows_lists(${libraries})
        endforeach()
        list(APPEND below ${placeLibraries})
        list(APPEND belowUi ${placeUi})
    endforeach()
endfunction()

# korvale_moc_follows_lists(<target>...): Qt's moc step of a target runs again when the
# target's list of files changes, so that a Qt class added to it is found. On its own the step
# follows the files it scanned last time and the CMakeLists where the target is made, but the
# shared and folder libraries are made here, above the CMakeLists that fill them. So each
# target gets a generated header naming its files: rewritten only when the list changes, it is
# one of the files the step follows.
function(korvale_moc_follows_lists)
    foreach(target IN LISTS ARGN)
        get_target_property(sources ${target} SOURCES)
        list(JOIN sources "\n// " names)
        set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.h)
        file(CONFIGURE OUTPUT ${header} CONTENT "// The files of ${target}:\n// ${names}\n")
        target_sources(${target} PRIVATE ${header})
    endforeach()
endfunction()

# A module of the program's own (core/ProgramModule.h), loaded when its feature is first
# used so that a start that never uses it never loads the Qt library it wraps: it links that
# library and nothing of ours, and lies beside the shared libraries. Whatever links USER may
# load it, so USER's programs are built with it.
function(korvale_add_module name)
    cmake_parse_arguments(MODULE "" "USER" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${MODULE_SOURCES})
    target_link_libraries(${name} PRIVATE ${MODULE_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    add_dependencies(${MODULE_USER} ${name})
endfunction()
