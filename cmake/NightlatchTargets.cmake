# Helpers shared by every folder's CMakeLists.

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, in name order.
function(nl_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# nl_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [ENV VAR=value ...])
# One GoogleTest executable registered with CTest; tests run from the source root so asset paths resolve.
function(nl_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} nl_test_support GTest::gtest_main GTest::gmock)
  target_compile_options(${T_NAME} PRIVATE ${NL_WARNINGS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set(env "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;NIGHTLATCH_PREFS_DIR=${CMAKE_BINARY_DIR}/test-prefs/${T_NAME}")
  if(T_ENV)
    list(APPEND env ${T_ENV})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# nl_add_library(NAME name SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...)
function(nl_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  target_compile_options(${L_NAME} PRIVATE ${NL_WARNINGS})
endfunction()

# nl_add_game_test(NAME name SOURCES ...): a scenario test on the real runtime with every engine and
# game library (tests/support/GameFixture.h).
function(nl_add_game_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  nl_add_test(NAME ${T_NAME} SOURCES ${T_SOURCES} LIBS nl_runtime nl_engine nl_game ${T_LIBS})
endfunction()
