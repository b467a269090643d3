# Links the game for the browser (included by app/CMakeLists.txt in a wasm build): nightlatch.js,
# .wasm and .data, the data holding the assets the browser reads (NL_WEB_ASSETS_DIR, copied by
# web/stage-assets.py) and the two font faces cut to the game's characters (NL_WEB_FONT_DIR, made by
# web/subset-fonts.sh) at the paths the native build reads them from. Linked for size (-Oz: the page
# loads every byte), the objects compiled as the build type says.
set(NL_WEB_FONT_DIR "" CACHE PATH "Folder of the subset fonts (web/subset-fonts.sh)")
set(NL_WEB_ASSETS_DIR "" CACHE PATH "The assets the browser reads (web/stage-assets.py)")
if(NOT EXISTS "${NL_WEB_FONT_DIR}/NotoSansCJK-Regular.otf")
  message(FATAL_ERROR "NL_WEB_FONT_DIR must hold the subset fonts (got '${NL_WEB_FONT_DIR}')")
endif()
if(NOT EXISTS "${NL_WEB_ASSETS_DIR}.stamp")
  message(FATAL_ERROR "NL_WEB_ASSETS_DIR must be a folder staged by web/stage-assets.py (got '${NL_WEB_ASSETS_DIR}')")
endif()
set_target_properties(nightlatch PROPERTIES SUFFIX ".js")
set(noto /usr/share/fonts/opentype/noto)
target_link_options(nightlatch PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,ccall,addRunDependency,removeRunDependency]
  -lidbfs.js -lopenal -Oz
  "SHELL:--preload-file ${NL_WEB_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${NL_WEB_FONT_DIR}/NotoSansCJK-Regular.otf@${noto}/NotoSansCJK-Regular.ttc"
  "SHELL:--preload-file ${NL_WEB_FONT_DIR}/NotoSansCJK-Bold.otf@${noto}/NotoSansCJK-Bold.ttc")
set_property(TARGET nightlatch APPEND PROPERTY LINK_DEPENDS
  ${NL_WEB_FONT_DIR}/NotoSansCJK-Regular.otf ${NL_WEB_FONT_DIR}/NotoSansCJK-Bold.otf ${NL_WEB_ASSETS_DIR}.stamp)
