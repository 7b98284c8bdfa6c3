# Where an installed kq_i finds its custom-controls module, below the prefix: Debian's folder for
# a package's private libraries, which the system's library loader never searches.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(KQ_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/kurslupe)
else()
    set(KQ_MODULE_DIR lib/kurslupe)
endif()

# kq_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest executable; every test case runs on the offscreen Qt platform.
function(kq_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # The fixtures' folder travels as a definition: a list in ENVIRONMENT would be split apart here.
    target_compile_definitions(${T_NAME} PRIVATE KQ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${T_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# kq_add_bench(NAME name SOURCES ... LIBS ...): a Google Benchmark program run by `make bench`.
function(kq_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT TARGET benchmark::benchmark)
        return()
    endif()
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY KQ_BENCHMARKS ${B_NAME})
endfunction()

# kq_add_screenshots(NAME name SOURCES ... LIBS ...): a program that renders windows to PNG
# files in the folder given as its first argument; `make screenshots` runs all of them.
function(kq_add_screenshots)
    cmake_parse_arguments(S "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${S_NAME} ${S_SOURCES})
    target_link_libraries(${S_NAME} PRIVATE ${S_LIBS})
    set_property(GLOBAL APPEND PROPERTY KQ_SCREENSHOT_PROGRAMS ${S_NAME})
endfunction()

# kq_add_area_folders(): adds every subfolder of the current folder that has a CMakeLists.txt,
# in name order (tests/, bench/ and tools/ hold one area per folder).
function(kq_add_area_folders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
