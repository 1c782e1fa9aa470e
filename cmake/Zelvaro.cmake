# Helpers shared by every component.

# zelvaro_test(NAME name SOURCES ... LIBS ... [GUI])
# A GoogleTest executable in build/tests, discovered at test time (the build
# never starts a GUI). GUI tests get a QApplication on the offscreen platform.
function(zelvaro_test)
  if(NOT ZELVARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE zelvaro_gui_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE zelvaro_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${ZELVARO_BIN_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "ZELVARO_BIN_DIR=set:${ZELVARO_BIN_DIR}"
               TIMEOUT 300)
endfunction()

# zelvaro_c_library(name core_target sources...)
# One of the four service libraries: a thin shared library of extern "C"
# wrappers over <name>_core; only the exported names are visible.
function(zelvaro_c_library name core)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE ${core})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ZELVARO_BIN_DIR})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()
