# Libraries of the browser build. The header-only ones come from the host's Debian packages, seen through a
# folder that holds only them, so no host system header can reach the Emscripten compiler.
set(LOOPLINE_HOST_INCLUDE /usr/include CACHE PATH "Where the host's header-only packages live")
set(LOOPLINE_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${LOOPLINE_WEB_HEADERS})
foreach(header_dir glm nlohmann stb)
  if(NOT EXISTS ${LOOPLINE_HOST_INCLUDE}/${header_dir})
    message(FATAL_ERROR "${LOOPLINE_HOST_INCLUDE}/${header_dir} is missing: run tools/install-deps")
  endif()
  file(CREATE_LINK ${LOOPLINE_HOST_INCLUDE}/${header_dir} ${LOOPLINE_WEB_HEADERS}/${header_dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${LOOPLINE_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LOOPLINE_WEB_HEADERS})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${LOOPLINE_WEB_HEADERS}/stb)

# Exceptions are caught (bad data, damaged saves), so every object is built with them. Routines hand
# control from one coroutine to the next by tail call, which WebAssembly needs switched on (every current
# phone browser runs it). This toolchain's compiler then miscompiles ordinary calls it turns into tail
# calls (a struct returned through a tail call comes back as garbage), so only the coroutines get them.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
