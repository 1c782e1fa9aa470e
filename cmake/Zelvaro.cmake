# Helpers shared by every component.

# The tests' own sources keep line tables (file and line in a backtrace) but
# not the full debug information: the same code, built in about two thirds of
# the time. The programs and libraries the tests link keep theirs.
set(ZELVARO_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g1>)

# zelvaro_test(NAME name SOURCES ... LIBS ... [GUI [SCREEN WxH]])
# A GoogleTest executable in build/tests, discovered at test time (the build
# never starts a GUI). GUI tests get a QApplication on the offscreen platform,
# whose one screen is 800 px square unless SCREEN names one of the screens
# testing/ describes (testing/ekran_WxH.json).
function(zelvaro_test)
  if(NOT ZELVARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "NAME;SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI AND T_SCREEN)
    target_link_libraries(${T_NAME} PRIVATE zelvaro_gui_test_main_${T_SCREEN})
  elseif(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE zelvaro_gui_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE zelvaro_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(${T_NAME} PRIVATE ${ZELVARO_TEST_COMPILE_OPTIONS})
  # No test declares a Qt object of its own: no moc pass.
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${ZELVARO_BIN_DIR}"
    AUTOMOC OFF)
  # The precompiled header is chosen once every target exists (zelvaro_pchs).
  if(T_GUI)
    set_target_properties(${T_NAME} PROPERTIES ZELVARO_PCH zelvaro_pch_test_gui)
  else()
    set_target_properties(${T_NAME} PROPERTIES ZELVARO_PCH test)
  endif()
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

# Precompiled headers: each kind is compiled once, in a host target of its
# own, and every other target of that kind reuses it (REUSE_FROM). GCC takes a
# precompiled header only where it was built with the same code model and the
# same values of the macros it uses, so there is a host per code model:
# libraries (-fPIC), executables (-fPIE) and executables that link Qt (whose
# targets add -fPIC). Qt Test stays out of the headers and the hosts (it
# defines a macro holding each folder's own path). The headers hold
# declarations only; the shared libraries with hidden visibility build
# without one.
set(ZELVARO_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

function(zelvaro_pch_host name type header)
  if(type STREQUAL "EXECUTABLE")
    add_executable(${name} EXCLUDE_FROM_ALL ${ZELVARO_PCH_DIR}/host_main.cpp)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  else()
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${ZELVARO_PCH_DIR}/host.cpp)
    set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(type STREQUAL "EXECUTABLE")
    # The test hosts compile as the tests do.
    target_compile_options(${name} PRIVATE ${ZELVARO_TEST_COMPILE_OPTIONS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${ZELVARO_PCH_DIR}/${header}>")
endfunction()

# zelvaro_use_pch(target host): the target's C++ sources start from the host's
# precompiled header.
function(zelvaro_use_pch target host)
  target_precompile_headers(${target} REUSE_FROM ${host})
  # The headers are C++ ones: a C source compiles as it is.
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.c$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# zelvaro_links_qt(target out): whether the target is compiled with a Qt
# module's usage requirements, directly or through the libraries it links.
function(zelvaro_links_qt target out)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6::")
      set(found TRUE)
      break()
    endif()
    if(t STREQUAL target)
      get_target_property(links ${t} LINK_LIBRARIES)
    else()
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(l IN LISTS links)
      # Link-only entries bring no compile options.
      if(l AND NOT l MATCHES "^\\$<")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zelvaro_pchs(dir): once every target exists. Each static library under dir
# reuses the library host's header: the widget one where it links Qt Widgets
# itself, the standard one otherwise; each test reuses its kind's host.
function(zelvaro_pchs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    if(t MATCHES "^zelvaro_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(kind ${t} ZELVARO_PCH)
    if(type STREQUAL "STATIC_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
      if("Qt6::Widgets" IN_LIST links)
        zelvaro_use_pch(${t} zelvaro_pch_lib_widgets)
      else()
        zelvaro_use_pch(${t} zelvaro_pch_lib)
      endif()
    elseif(kind STREQUAL "test")
      zelvaro_links_qt(${t} qt)
      if(qt)
        zelvaro_use_pch(${t} zelvaro_pch_test_qt)
      else()
        zelvaro_use_pch(${t} zelvaro_pch_test)
      endif()
    elseif(kind)
      zelvaro_use_pch(${t} ${kind})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zelvaro_pchs(${sub})
  endforeach()
endfunction()

# zelvaro_pch_hosts(): the hosts, then every target's choice.
function(zelvaro_pch_hosts)
  zelvaro_pch_host(zelvaro_pch_lib STATIC std.h)
  zelvaro_pch_host(zelvaro_pch_lib_widgets STATIC qt_widgets.h Qt6::Widgets)
  if(ZELVARO_TESTS)
    zelvaro_pch_host(zelvaro_pch_test EXECUTABLE test.h GTest::gtest)
    zelvaro_pch_host(zelvaro_pch_test_qt EXECUTABLE test.h GTest::gtest Qt6::Core)
    zelvaro_pch_host(zelvaro_pch_test_gui EXECUTABLE test_gui.h GTest::gtest Qt6::Widgets)
  endif()
  zelvaro_pchs(${CMAKE_SOURCE_DIR})
endfunction()

# zelvaro_program(<program> [CORE <core>] [EXCLUDE <regex>] LIBS <libs>...
#                 [LOGIKA <stems>... LOGIKA_LIBS <libs>...])
# One program: <core> (default <program>_core) is a static library of every
# source in src/ but main.cpp, those EXCLUDE matches and the LOGIKA modules,
# linked publicly to LIBS; <stem>_logika (<core> without its "_core") holds
# the LOGIKA modules (the program's code that draws nothing), links only
# LOGIKA_LIBS and is checked to stay free of widgets; <program> is main.cpp
# linked to <core> and the program shell's start (powloka/uruchom.h), built
# into the program folder. With the tests, the program's tests/ folder comes
# along and must exist.
function(zelvaro_program name)
  cmake_parse_arguments(P "" "CORE;EXCLUDE" "LIBS;LOGIKA;LOGIKA_LIBS" ${ARGN})
  if(NOT P_CORE)
    set(P_CORE ${name}_core)
  endif()
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/src)
  file(GLOB sources CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(P_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${P_EXCLUDE}")
  endif()
  # LOGIKA names the program's modules that draw nothing (stems in src/,
  # each a .cpp and its .h where there is one): they form ${name}_logika,
  # which links LOGIKA_LIBS and is checked to stay free of widgets.
  set(logic "")
  foreach(stem IN LISTS P_LOGIKA)
    if(NOT EXISTS ${src}/${stem}.cpp)
      message(FATAL_ERROR "zelvaro_program(${name}): no ${src}/${stem}.cpp")
    endif()
    list(APPEND logic ${src}/${stem}.cpp)
    if(EXISTS ${src}/${stem}.h)
      list(APPEND logic ${src}/${stem}.h)
    endif()
  endforeach()
  string(REGEX REPLACE "_core$" "" stem ${P_CORE})
  set(P_LOGIC ${stem}_logika)
  if(logic)
    list(REMOVE_ITEM sources ${logic})
    add_library(${P_LOGIC} STATIC ${logic})
    target_include_directories(${P_LOGIC} PUBLIC ${src})
    target_link_libraries(${P_LOGIC} PUBLIC Qt6::Core ${P_LOGIKA_LIBS})
    zelvaro_bez_widzetow(${P_LOGIC})
  endif()
  add_library(${P_CORE} STATIC ${sources})
  target_include_directories(${P_CORE} PUBLIC ${src})
  target_link_libraries(${P_CORE} PUBLIC ${P_LIBS})
  if(logic)
    target_link_libraries(${P_CORE} PUBLIC ${P_LOGIC})
  endif()

  add_executable(${name} ${src}/main.cpp)
  # Every main() is powloka::UruchomProgram (powloka/uruchom.h).
  target_link_libraries(${name} PRIVATE ${P_CORE} zelvaro_powloka_uruchom)

  if(ZELVARO_TESTS)
    add_subdirectory(tests)
  endif()
endfunction()

# zelvaro_bez_widzetow(<target>...): the targets draw nothing. Once every
# target exists (the end of the top-level configure), the configure fails
# when one of them reaches Qt Widgets, Gui or PrintSupport through anything
# it links, directly or not. A marked static library also gets a link probe
# in the default build (zelvaro_sonda_bez_widzetow), which fails the build
# when the library's code needs one of them however it got there.
set(ZELVARO_WIDZETY "^Qt6?::(Widgets|Gui|PrintSupport)$")
set(ZELVARO_SONDA_DIR ${CMAKE_CURRENT_LIST_DIR}/bez_widzetow)

function(zelvaro_bez_widzetow)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      message(SEND_ERROR "zelvaro_bez_widzetow: ${t} is no target")
      continue()
    endif()
    zelvaro_sonda_bez_widzetow(${t})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZELVARO_BEZ_WIDZETOW ${ARGN})
endfunction()

# zelvaro_sonda_bez_widzetow(target): <target>_bez_widzetow, a shared object
# holding the whole of the static library, linked with --no-undefined against
# the library's own link closure with Qt Widgets, Gui and PrintSupport taken
# out (sonda.sh), so that the library's code links with Qt Core and its other
# libraries alone. It catches what the configure check cannot see: a widget
# module named plainly (Qt6Widgets) and a widget header reached through Qt
# Core's include folders. The probes stay out of the program folder.
function(zelvaro_sonda_bez_widzetow t)
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(sonda ${t}_bez_widzetow)
  add_library(${sonda} SHARED ${ZELVARO_SONDA_DIR}/sonda.c)
  target_link_libraries(${sonda} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${t}>")
  target_link_options(${sonda} PRIVATE LINKER:--no-undefined LINKER:--strip-all)
  # A shared object takes the whole archive only as position-independent code.
  set_property(TARGET ${t} PROPERTY POSITION_INDEPENDENT_CODE ON)
  set_target_properties(${sonda} PROPERTIES
    LINKER_LANGUAGE CXX
    CXX_LINKER_LAUNCHER "sh;${ZELVARO_SONDA_DIR}/sonda.sh;${t}"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bez_widzetow
    AUTOMOC OFF)
endfunction()

# The names an entry of a link list may bring: the entry itself, or every
# name inside a generator expression (whichever way it evaluates), without
# the directory markers CMake puts around entries linked from elsewhere.
function(zelvaro_nazwy_w_linku entry out)
  set(names "")
  if(entry MATCHES "^::@")
    # ::@(directory) and ::@ mark where an entry was linked from.
  elseif(entry MATCHES "\\$<")
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${entry}")
  else()
    set(names ${entry})
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# zelvaro_droga_do_widzetow(target out): the chain of links from target to
# the first widget module it reaches, empty when it reaches none. Every
# target's own and interface link lists are followed; names that are no
# target (system libraries, flags) end there.
function(zelvaro_droga_do_widzetow target out)
  # The chain that reached each target, kept under a name without "::".
  string(MAKE_C_IDENTIFIER "path_${target}" key)
  set(${key} ${target})
  set(seen ${target})
  set(queue ${target})
  set(found "")
  while(queue)
    list(POP_FRONT queue t)
    string(MAKE_C_IDENTIFIER "path_${t}" from)
    set(links "")
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      set(links ${aliased})
    else()
      get_target_property(imported ${t} IMPORTED)
      if(NOT imported)
        get_target_property(own ${t} LINK_LIBRARIES)
        if(own)
          list(APPEND links ${own})
        endif()
      endif()
      get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
      if(iface)
        list(APPEND links ${iface})
      endif()
    endif()
    foreach(entry IN LISTS links)
      zelvaro_nazwy_w_linku("${entry}" names)
      foreach(name IN LISTS names)
        if(name IN_LIST seen OR NOT TARGET ${name})
          continue()
        endif()
        list(APPEND seen ${name})
        string(MAKE_C_IDENTIFIER "path_${name}" key)
        set(${key} "${${from}} -> ${name}")
        if(name MATCHES "${ZELVARO_WIDZETY}")
          set(found "${${key}}")
          break()
        endif()
        list(APPEND queue ${name})
      endforeach()
      if(found)
        break()
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(zelvaro_sprawdz_bez_widzetow)
  get_property(targets GLOBAL PROPERTY ZELVARO_BEZ_WIDZETOW)
  list(REMOVE_DUPLICATES targets)
  foreach(t IN LISTS targets)
    zelvaro_droga_do_widzetow(${t} droga)
    if(droga)
      message(SEND_ERROR "${t} is marked widget-free (zelvaro_bez_widzetow) but links widgets: ${droga}")
    endif()
  endforeach()
endfunction()

# At the end of the top-level CMakeLists.txt, when every target exists.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zelvaro_sprawdz_bez_widzetow)
