# The page: index.html (from web/shell.html) with aloft.js, aloft.wasm, aloft.data (the assets
# and the game's font) and the page's own script, all in ALOFT_WEB_OUTPUT with relative paths, so
# the folder can be copied to any static web host.

set(ALOFT_WEB_OUTPUT ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the page is written")
set(ALOFT_FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${ALOFT_FONT_DIR}/${font})
    message(FATAL_ERROR "${ALOFT_FONT_DIR}/${font} is missing: run scripts/install-deps web")
  endif()
endforeach()

target_compile_definitions(aloft_app PRIVATE ALOFT_ASSETS_FROM_PROGRAM="assets")
set(web ${PROJECT_SOURCE_DIR}/web)
set_target_properties(aloft PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${ALOFT_WEB_OUTPUT})
target_link_options(aloft PRIVATE
  "SHELL:--shell-file ${web}/shell.html"
  -sMINIFY_HTML=0
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','UTF8ToString','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${ALOFT_FONT_DIR}/DejaVuSans.ttf@${ALOFT_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${ALOFT_FONT_DIR}/DejaVuSans-Bold.ttf@${ALOFT_FONT_DIR}/DejaVuSans-Bold.ttf")
set_property(TARGET aloft APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/aloft-save.js ${web}/aloft-phone.js
             ${web}/aloft-phone.css ${web}/manifest.webmanifest ${web}/sw.js)
file(GLOB ALOFT_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*
     ${PROJECT_SOURCE_DIR}/assets/*/*)
set_property(TARGET aloft APPEND PROPERTY LINK_DEPENDS ${ALOFT_ASSET_FILES})

# The page's script and style sit beside index.html as they are.
add_custom_command(TARGET aloft POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/aloft-page.js ${web}/aloft-save.js ${web}/aloft-page.css
          ${ALOFT_WEB_OUTPUT}
  VERBATIM)
# Then the phone's: the manifest, its icons and the offline copy (cmake/web-offline.cmake).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(TARGET aloft POST_BUILD
  COMMAND ${CMAKE_COMMAND} -D OUT=${ALOFT_WEB_OUTPUT} -D WEB=${web}
          -D ICON=${PROJECT_SOURCE_DIR}/desktop/aloft.svg -D RSVG=${RSVG_CONVERT}
          -P ${PROJECT_SOURCE_DIR}/cmake/web-offline.cmake
  VERBATIM)
