# The browser build's libraries, under the names the desktop build finds them by: Bullet, SDL2,
# SQLite and Dear ImGui built for WebAssembly by scripts/web-deps (ALOFT_WEB_DEPS is its prefix),
# the header-only libraries from the system's own headers, OpenAL and WebGL2 from the toolchain.

set(ALOFT_WEB_DEPS "" CACHE PATH "Where scripts/web-deps built the browser build's libraries")
if(NOT EXISTS "${ALOFT_WEB_DEPS}/done")
  message(FATAL_ERROR "The browser build needs ALOFT_WEB_DEPS, the folder scripts/web-deps "
                      "prints; scripts/build-web sets it")
endif()

# The system's header-only libraries, seen through a folder of their own: the system's include
# folder as a whole would bring its C library's headers in place of the toolchain's.
set(ALOFT_WEB_HEADERS ${PROJECT_BINARY_DIR}/system-headers)
file(REMOVE_RECURSE ${ALOFT_WEB_HEADERS})
file(MAKE_DIRECTORY ${ALOFT_WEB_HEADERS})
foreach(folder nlohmann glm fmt CLI)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${ALOFT_WEB_HEADERS}/${folder} SYMBOLIC)
endforeach()

function(aloft_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

set(deps ${ALOFT_WEB_DEPS})
aloft_web_library(nlohmann_json::nlohmann_json INCLUDES ${ALOFT_WEB_HEADERS})
aloft_web_library(glm::glm INCLUDES ${ALOFT_WEB_HEADERS})
aloft_web_library(fmt::fmt INCLUDES ${ALOFT_WEB_HEADERS} DEFINES FMT_HEADER_ONLY=1)
aloft_web_library(CLI11::CLI11 INCLUDES ${ALOFT_WEB_HEADERS})
aloft_web_library(Threads::Threads)
aloft_web_library(SQLite::SQLite3 INCLUDES ${deps}/include LIBS ${deps}/lib/libsqlite3.a)
aloft_web_library(PkgConfig::BULLET INCLUDES ${deps}/include/bullet
  LIBS ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a ${deps}/lib/libLinearMath.a)
aloft_web_library(PkgConfig::SDL2 INCLUDES ${deps}/include/SDL2 LIBS ${deps}/lib/libSDL2.a)
aloft_web_library(PkgConfig::IMGUI INCLUDES ${deps}/include/imgui LIBS ${deps}/lib/libimgui.a)
aloft_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
aloft_web_library(aloft_web_gl OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Every object: wasm tail calls (the routines' awaiters hand over control through them) and C++
# exceptions (option and scene-file parsing report through them).
# Its C++ library has coroutines only in their experimental form, which clang 14 says is going.
add_compile_options(-mtail-call -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fexceptions)
