# Helpers that give every target of the tree the same warnings and layout.

set(ZEL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Zecw and Zfif export their entries under plain names, as callers look them up, and give
    # C++ results: only C++ callers exist.
    list(APPEND ZEL_WARNINGS -Wno-return-type-c-linkage)
endif()

# zel_library(NAME [SHARED] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A folder's target. Its headers are included from the floor's root folder (libs, platform or app):
# "base/Result.h", "documents/text/LineEnds.h", "core/settings/Settings.h".
function(zel_library name)
    cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^[^/]+" root ${relative})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/${root})
    target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# zel_module(NAME SOURCES ... DEPS ...): a module of ours that holds an outside library which is
# slow to load, opened by its door the first time it is needed (lib/libNAME.so, beside our shared
# libraries). Only its entry is seen from outside.
function(zel_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^[^/]+" root ${relative})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/${root})
    target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# zel_program(NAME SOURCES ... DEPS ...)
function(zel_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# zel_test(NAME [QT] SOURCES ... DEPS ...): a GoogleTest program registered with ctest. With QT its
# main makes a QApplication first (drawn offscreen unless QT_QPA_PLATFORM says otherwise).
# A table's cases are named by its name generator, and ctest shows those names, not the values.
function(zel_test name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
    if(ARG_QT)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
        target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_testsupport GTest::gtest Qt6::Widgets)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_testsupport GTest::gtest GTest::gtest_main)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "ZELMORAND_SAMPLES=${ZEL_SAMPLES_DIR};QT_QPA_PLATFORM=offscreen")
endfunction()
