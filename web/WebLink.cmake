# Links the game for the browser (included by app/CMakeLists.txt in a wasm build): nightlatch.js,
# .wasm and .data, the data holding the assets and the two font faces cut to the game's characters
# (NL_WEB_FONT_DIR, made by web/subset-fonts.sh) at the paths the native build reads them from.
set(NL_WEB_FONT_DIR "" CACHE PATH "Folder of the subset fonts (web/subset-fonts.sh)")
if(NOT EXISTS "${NL_WEB_FONT_DIR}/NotoSansCJK-Regular.otf")
  message(FATAL_ERROR "NL_WEB_FONT_DIR must hold the subset fonts (got '${NL_WEB_FONT_DIR}')")
endif()
set_target_properties(nightlatch PROPERTIES SUFFIX ".js")
set(noto /usr/share/fonts/opentype/noto)
target_link_options(nightlatch PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,ccall,addRunDependency,removeRunDependency]
  -lidbfs.js -lopenal
  # The game draws with WebGL2's own features only: enabling every extension the browser offers, as
  # a GLES context would have them, costs about 60 ms of the start under SwiftShader.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # Numbers are read by the exact short path first (app/WebNumbers.cpp).
  -Wl,--wrap=strtod
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${NL_WEB_FONT_DIR}/NotoSansCJK-Regular.otf@${noto}/NotoSansCJK-Regular.ttc"
  "SHELL:--preload-file ${NL_WEB_FONT_DIR}/NotoSansCJK-Bold.otf@${noto}/NotoSansCJK-Bold.ttc")
set_property(TARGET nightlatch APPEND PROPERTY LINK_DEPENDS
  ${NL_WEB_FONT_DIR}/NotoSansCJK-Regular.otf ${NL_WEB_FONT_DIR}/NotoSansCJK-Bold.otf)

# What the browser never reads stays out of its data: the texts and links baked into the program, the
# test levels, the privacy page the game only links to. The baked navigation mesh stays in: the browser
# loads it as the native build does (21 KB gzipped against 0.13 to 0.25 s of building at every load).
foreach(left_out text/catalogue.json links.json levels/showcase.json levels/sample.json privacy)
  target_link_options(nightlatch PRIVATE "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/${left_out}")
endforeach()
# The link packs the data: an asset changed, added or removed links again.
file(GLOB_RECURSE NL_WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET nightlatch APPEND PROPERTY LINK_DEPENDS ${NL_WEB_ASSET_FILES})
# Linked for size, the page loading every byte (the objects compiled as the build type says).
set(NL_WEB_LINK_OPT -Oz CACHE STRING "emcc's optimisation level at the link")
target_link_options(nightlatch PRIVATE ${NL_WEB_LINK_OPT})
