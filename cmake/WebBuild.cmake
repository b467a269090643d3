# The browser build (emcmake cmake ... -DNL_WEB_PREFIX=DIR): points the library look-ups of the engine's
# CMakeLists at the wasm libraries scripts/web-deps.sh built into DIR, and stands in for what the
# browser provides itself (WebGL2 for libepoxy, emscripten's OpenAL on WebAudio). Tests and benchmarks
# stay native; the browser's own test is web/test/.
set(NL_WEB_PREFIX "" CACHE PATH "Folder of the wasm libraries (scripts/web-deps.sh)")
if(NOT EXISTS "${NL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "NL_WEB_PREFIX must name the folder scripts/web-deps.sh filled (got '${NL_WEB_PREFIX}')")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${NL_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${NL_WEB_PREFIX}")
set(SDL2_DIR "${NL_WEB_PREFIX}/lib/cmake/SDL2")
set(SDL2_ttf_DIR "${NL_WEB_PREFIX}/lib/cmake/SDL2_ttf")
set(ZLIB_ROOT "${NL_WEB_PREFIX}")
set(ZLIB_INCLUDE_DIR "${NL_WEB_PREFIX}/include")
set(ZLIB_LIBRARY "${NL_WEB_PREFIX}/lib/libz.a")
set(OPENAL_INCLUDE_DIR "${EMSCRIPTEN_SYSROOT}/include/AL")
set(OPENAL_LIBRARY "${EMSCRIPTEN_SYSROOT}/lib/wasm32-emscripten/libal.a")

# pkg-config files: Bullet's from the prefix, and one for the WebGL2 stand-in of libepoxy.
set(NL_WEB_PC "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(WRITE "${NL_WEB_PC}/epoxy.pc" "Name: epoxy\nDescription: WebGL2\nVersion: 1.5\nCflags: -I${CMAKE_SOURCE_DIR}/web/include\nLibs:\n")
set(ENV{PKG_CONFIG_LIBDIR} "${NL_WEB_PC}:${NL_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# nlohmann-json is headers only: Debian's copy, seen through a folder that holds nothing else (the
# host's /usr/include must not shadow emscripten's system headers).
set(NL_WEB_JSON "${CMAKE_BINARY_DIR}/web-json-include")
if(NOT EXISTS "${NL_WEB_JSON}/nlohmann")
  file(MAKE_DIRECTORY "${NL_WEB_JSON}")
  file(CREATE_LINK /usr/include/nlohmann "${NL_WEB_JSON}/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${NL_WEB_JSON}")

# C++ exceptions as wasm instructions, everywhere (the JSON reader throws).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Static-only builds of SDL2_ttf export only their "-static" targets, and emscripten's own FindOpenAL
# makes no target: give the engine the names it links.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
foreach(lib SDL2 SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
find_package(OpenAL REQUIRED)
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  target_link_libraries(OpenAL::OpenAL INTERFACE -lopenal)
endif()
# emscripten's OpenAL headers lack the extension headers (constants and function types; the engine
# asks for the extensions at run time): compile against Debian's libopenal-dev headers, the same API.
set(NL_WEB_AL "${CMAKE_BINARY_DIR}/web-al-include/AL")
file(MAKE_DIRECTORY "${NL_WEB_AL}")
foreach(h /usr/include/AL/al.h /usr/include/AL/alc.h /usr/include/AL/alext.h /usr/include/AL/efx.h)
  get_filename_component(name ${h} NAME)
  if(NOT EXISTS "${NL_WEB_AL}/${name}")
    file(CREATE_LINK ${h} "${NL_WEB_AL}/${name}" SYMBOLIC)
  endif()
endforeach()
target_include_directories(OpenAL::OpenAL BEFORE INTERFACE "${CMAKE_BINARY_DIR}/web-al-include")
