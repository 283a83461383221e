# What is installed, and the manifest of it: the programs in bin, our shared libraries and optional
# modules in lib (found through the RPATH $ORIGIN/../lib), and the shared data in
# share/zelmorand. setup copies exactly the files that the manifest lists, and its uninstaller
# removes exactly those.

# Every shared library and module of the tree, tests left out.
function(zel_collect_libraries folder result)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(child ${children})
        if(NOT child MATCHES "/tests(/|$)")
            zel_collect_libraries(${child} inner)
            list(APPEND found ${inner})
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

set(zel_programs Zelmorand Zshell Zbin zelread zelmorand-setup)
foreach(program ${zel_programs})
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION bin)
    endif()
endforeach()

zel_collect_libraries(${CMAKE_SOURCE_DIR} zel_libraries)
if(zel_libraries)
    install(TARGETS ${zel_libraries} LIBRARY DESTINATION lib RUNTIME DESTINATION bin)
endif()

# The data the programs read from ../share/zelmorand, as the build folder holds it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/zelmorand/ DESTINATION share/zelmorand
    PATTERN manifest.txt EXCLUDE)

# Last of all: the manifest lists every file installed above, and itself.
install(CODE [[
    set(manifest "${CMAKE_INSTALL_PREFIX}/share/zelmorand/manifest.txt")
    set(lines "")
    foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
        file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${file}")
        string(APPEND lines "${relative}\n")
    endforeach()
    string(APPEND lines "share/zelmorand/manifest.txt\n")
    file(WRITE "${manifest}" "${lines}")
    message(STATUS "Manifest: ${manifest}")
]])
