# cmake -DZRODLA=<this folder> -DBUDOWA=<build folder> -DGENERATOR=<generator>
#   -DZELVARO_CMAKE=<cmake folder> -DQt6_DIR=<dir> -DCMAKE_C_COMPILER=<cc>
#   -DCMAKE_CXX_COMPILER=<c++> -P sprawdz.cmake
# Configures the sample project (which must succeed), then builds each
# library's link probe: the one on Qt Core must link, the two that make a
# push button must fail, naming their library.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${BUDOWA})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${ZRODLA} -B ${BUDOWA} -G ${GENERATOR}
    -DZELVARO_CMAKE=${ZELVARO_CMAKE} -DQt6_DIR=${Qt6_DIR}
    -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  OUTPUT_VARIABLE wyjscie ERROR_VARIABLE wyjscie RESULT_VARIABLE wynik)
if(NOT wynik EQUAL 0)
  message(FATAL_ERROR "The sample project does not configure:\n${wyjscie}")
endif()

set(oznaczony " is marked widget-free \\(zelvaro_bez_widzetow\\) but its code needs Qt Widgets, Gui or PrintSupport")
set(bledy "")
foreach(biblioteka tekst przycisk przycisk_z_nazwy)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUDOWA} --target ${biblioteka}_bez_widzetow
    OUTPUT_VARIABLE wyjscie ERROR_VARIABLE wyjscie RESULT_VARIABLE wynik)
  if(biblioteka STREQUAL "tekst")
    if(NOT wynik EQUAL 0)
      string(APPEND bledy "\n${biblioteka}: the probe does not link:\n${wyjscie}")
    endif()
  elseif(wynik EQUAL 0)
    string(APPEND bledy "\n${biblioteka}: the probe links:\n${wyjscie}")
  elseif(NOT wyjscie MATCHES "undefined reference to `QPushButton::[^\n]*\n.*\n${biblioteka}${oznaczony}")
    string(APPEND bledy "\n${biblioteka}: the probe fails without naming the library for QPushButton:\n${wyjscie}")
  endif()
endforeach()
if(bledy)
  message(FATAL_ERROR "${bledy}")
endif()
