# The game as a web page, built with emcmake (scripts/web.sh). The same
# sources as the desktop's, less the few whose desktop services a browser
# lacks (threads, shared libraries, fontconfig, curl, started programs);
# their browser versions live in web/ behind the same headers. The desktop
# build never reads this file.

set(WEB_PREFIX "${VANTOR_WEB_PREFIX}" CACHE PATH "Where scripts/web.sh installed the libraries built for the browser")
set(WEB_OUT "${VANTOR_WEB_OUT}" CACHE PATH "Where the page goes")
if(NOT WEB_PREFIX OR NOT WEB_OUT)
  message(FATAL_ERROR "VANTOR_WEB needs VANTOR_WEB_PREFIX and VANTOR_WEB_OUT (scripts/web.sh sets both)")
endif()

add_compile_options(-Wall -Wextra -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
if(VANTOR_WERROR)
  add_compile_options(-Werror)
endif()

# Desktop sources with a browser version in web/ (or no use there).
set(WEB_REPLACED
  engine/CurlLibrary.cpp
  engine/SharedLibrary.cpp
  engine/WebClient.cpp
  ai/SearchTask.cpp
  platform/NetworkReachability.cpp
  frontend/FontLocator.cpp
  frontend/audio/MixerLibrary.cpp)

set(WEB_SOURCES "")
foreach(dir engine rules ai net platform motion cards profile services match multiplayer shell scenes modes frontend)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND WEB_SOURCES ${dir_sources})
endforeach()
# The window's runs and main() are the desktop's; the page has its own entry.
list(FILTER WEB_SOURCES EXCLUDE REGEX "/modes/window/")
foreach(replaced IN LISTS WEB_REPLACED)
  list(REMOVE_ITEM WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${replaced})
endforeach()
file(GLOB WEB_OWN CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)

add_executable(vantor ${WEB_SOURCES} ${WEB_OWN})
set_target_properties(vantor PROPERTIES OUTPUT_NAME vantor SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
# web/override first: its headers stand in for the desktop's of the same name.
target_include_directories(vantor BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/web/override)
target_include_directories(vantor PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The C++ library's gaps (<coroutine>, floating-point from_chars).
target_include_directories(vantor SYSTEM BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/web/include)
target_include_directories(vantor SYSTEM PRIVATE ${WEB_PREFIX}/include ${WEB_PREFIX}/include/SDL2)
target_compile_definitions(vantor PRIVATE VANTOR_VERSION="${PROJECT_VERSION}" VANTOR_HAS_FRONTEND=1)

set(WEB_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${WEB_FONTS_DIR})
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold)
  file(COPY /usr/share/fonts/truetype/dejavu/${face}.ttf DESTINATION ${WEB_FONTS_DIR})
endforeach()

target_link_libraries(vantor PRIVATE
  ${WEB_PREFIX}/lib/libSDL2_ttf.a ${WEB_PREFIX}/lib/libfreetype.a ${WEB_PREFIX}/lib/libSDL2_mixer.a
  ${WEB_PREFIX}/lib/libSDL2.a ${WEB_PREFIX}/lib/libpng.a ${WEB_PREFIX}/lib/libz.a
  ${WEB_PREFIX}/lib/libsqlite3.a ${WEB_PREFIX}/lib/libenet.a)
target_link_options(vantor PRIVATE
  -fexceptions -mtail-call
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_vantor_web_next_click,_vantor_web_coins,_vantor_web_first_start,_vantor_web_frames,_vantor_web_shown,_vantor_web_text,_vantor_web_canvas_to_page,_vantor_web_set_level,_vantor_web_flush,_vantor_web_wake,_vantor_web_timer,_vantor_web_scene
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,stringToUTF8
  -sMODULARIZE=0 -sEXIT_RUNTIME=0
  --preload-file ${WEB_FONTS_DIR}@/fonts
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${WEB_OUT}/index.html COPYONLY)

# These keep their desktop headers, whose threads and handles they do without.
set_source_files_properties(web/WebClient.cpp web/FontLocator.cpp PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
set_property(TARGET vantor APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)
