# The browser build: the page (shell.html as index.html), loopline.js and loopline.wasm, with the data
# and the fonts inside the wasm's file system.
file(GLOB LOOPLINE_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
add_library(engine_web STATIC ${LOOPLINE_WEB_BACKEND_SOURCES})
target_link_libraries(engine_web PUBLIC engine PRIVATE loopline_warnings)

# The fonts hold only the characters the UI draws, so the page carries a few KB instead of 1.4 MB.
find_program(LOOPLINE_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(LOOPLINE_FONT_SOURCE /usr/share/fonts/truetype/dejavu)
set(LOOPLINE_FONT_CHARS "U+0020-007E,U+00A0-017F,U+00D7,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+2190-2193,U+2605,U+2713,U+FFFD")
set(LOOPLINE_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
set(LOOPLINE_WEB_FONT_FILES)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(out ${LOOPLINE_WEB_FONTS}/${face}.ttf)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LOOPLINE_WEB_FONTS}
    COMMAND ${LOOPLINE_PYTHON3} -m fontTools.subset ${LOOPLINE_FONT_SOURCE}/${face}.ttf
            --unicodes=${LOOPLINE_FONT_CHARS} --no-hinting --layout-features= --drop-tables+=FFTM
            --output-file=${out}
    DEPENDS ${LOOPLINE_FONT_SOURCE}/${face}.ttf
    COMMENT "Subsetting ${face} for the page")
  list(APPEND LOOPLINE_WEB_FONT_FILES ${out})
endforeach()
add_custom_target(web_fonts DEPENDS ${LOOPLINE_WEB_FONT_FILES})

file(GLOB_RECURSE LOOPLINE_WEB_ASSETS CONFIGURE_DEPENDS assets/*)
file(GLOB LOOPLINE_WEB_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
# The layout reading, shared with the headless report so the two can be compared.
list(APPEND LOOPLINE_WEB_SOURCES ${CMAKE_SOURCE_DIR}/app/automation/layout_probe.cpp)
add_executable(loopline_web ${LOOPLINE_WEB_SOURCES})
set_target_properties(loopline_web PROPERTIES OUTPUT_NAME loopline SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page LINK_DEPENDS "${LOOPLINE_WEB_ASSETS};${LOOPLINE_WEB_FONT_FILES}")
add_dependencies(loopline_web web_fonts)
target_link_libraries(loopline_web PRIVATE front_end engine_web loopline_warnings)
target_link_options(loopline_web PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_loopline_probe,_loopline_fetch_done,_loopline_save_picked,_malloc,_free -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--embed-file ${LOOPLINE_WEB_FONTS}@${LOOPLINE_FONT_SOURCE}")
# serve/ beside the page: `?config=/serve/config.json` tries the remote configuration and the house ads
# from the page's own origin. The page never fetches it unless asked.
add_custom_command(TARGET loopline_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/shell.html ${CMAKE_BINARY_DIR}/page/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/serve ${CMAKE_BINARY_DIR}/page/serve)
