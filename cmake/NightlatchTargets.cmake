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
  if(NL_SANITIZE)
    list(APPEND env ${NL_SANITIZE_ENV})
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

# A subsystem is three kinds of target: its front (nl_render: the headers game code uses), one target per
# backend folder (nl_render_gl, nl_render_null), and its module (nl_render_module: the register and
# install functions, the only place that picks a backend). The front never links a backend, so nothing
# that uses the front can depend on a backend's library by accident; nl_check_fronts() enforces it.

# nl_add_backend(NAME nl_render_gl FRONT nl_render SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(nl_add_backend)
  cmake_parse_arguments(L "" "NAME;FRONT" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  nl_add_library(NAME ${L_NAME} SOURCES ${L_SOURCES} PUBLIC_LIBS ${L_FRONT} ${L_PUBLIC_LIBS} PRIVATE_LIBS ${L_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY NL_FRONT_BACKENDS "${L_FRONT}:${L_NAME}")
  target_link_libraries(nl_engine INTERFACE ${L_NAME})
endfunction()

# nl_add_module(NAME nl_render_module SOURCES RenderModule.cpp LIBS nl_render nl_render_gl ...)
function(nl_add_module)
  cmake_parse_arguments(L "" "NAME" "SOURCES;LIBS" ${ARGN})
  nl_add_library(NAME ${L_NAME} SOURCES ${L_SOURCES} PUBLIC_LIBS ${L_LIBS})
  target_link_libraries(nl_engine INTERFACE ${L_NAME})
endfunction()

# Every target reachable from `target` through its link libraries, into `out`.
function(nl_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS direct iface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(TARGET ${l} AND NOT l IN_LIST seen)
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure when a front reaches one of its own backends through its links.
function(nl_check_fronts)
  get_property(pairs GLOBAL PROPERTY NL_FRONT_BACKENDS)
  foreach(pair IN LISTS pairs)
    string(REPLACE ":" ";" fb "${pair}")
    list(GET fb 0 front)
    list(GET fb 1 backend)
    nl_link_closure(${front} reach)
    if(backend IN_LIST reach)
      message(FATAL_ERROR "${front} links its backend ${backend}: only the module (${front}_module) may")
    endif()
  endforeach()
endfunction()
