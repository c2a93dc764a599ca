# The third-party libraries of the WebAssembly build, built by scripts/web-deps from Debian's
# source packages, under the names the desktop build finds them by. QV_WEB_DEPS is the file that
# script writes: one folder per library.
if(NOT EXISTS "${QV_WEB_DEPS}")
  message(FATAL_ERROR "QV_WEB_DEPS (${QV_WEB_DEPS}) is missing: run scripts/web-deps first")
endif()
include(${QV_WEB_DEPS})

function(qv_web_library target prefix)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs ${prefix}/lib/${name})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

qv_web_library(SQLite::SQLite3 ${QV_WEB_SQLITE} libsqlite3.a)
qv_web_library(ZLIB::ZLIB ${QV_WEB_ZLIB} libz.a)
qv_web_library(PNG::PNG ${QV_WEB_PNG} libpng.a)
set_property(TARGET PNG::PNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
qv_web_library(JPEG::JPEG ${QV_WEB_JPEG} libjpeg.a)
qv_web_library(SDL2::SDL2 ${QV_WEB_SDL2} libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                               ${QV_WEB_SDL2}/include/SDL2)
qv_web_library(Freetype::Freetype ${QV_WEB_FREETYPE} libfreetype.a)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                                       ${QV_WEB_FREETYPE}/include/freetype2)
qv_web_library(harfbuzz::harfbuzz ${QV_WEB_HARFBUZZ} libharfbuzz.a)
set_property(TARGET harfbuzz::harfbuzz APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                                       ${QV_WEB_HARFBUZZ}/include/harfbuzz)
set_property(TARGET harfbuzz::harfbuzz APPEND PROPERTY INTERFACE_LINK_LIBRARIES Freetype::Freetype)
qv_web_library(PkgConfig::FRIBIDI ${QV_WEB_FRIBIDI} libfribidi.a)
set_property(TARGET PkgConfig::FRIBIDI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                                       ${QV_WEB_FRIBIDI}/include/fribidi)
qv_web_library(ICU::uc ${QV_WEB_ICU} libicuuc.a)
qv_web_library(ICU::data ${QV_WEB_ICU} libicudata.a)
qv_web_library(PkgConfig::STB ${QV_WEB_STB} libstb.a)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                                                   ${QV_WEB_STB}/include/stb)
qv_web_library(nlohmann_json::nlohmann_json ${QV_WEB_HEADERS})
qv_web_library(glm::glm ${QV_WEB_HEADERS})
qv_web_library(GTest::gtest_main ${QV_WEB_GTEST} libgtest_main.a libgtest.a)
qv_web_library(GTest::gmock ${QV_WEB_GTEST} libgmock.a)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(BULLET_INCLUDE_DIRS ${QV_WEB_BULLET}/include)
set(BULLET_LIBRARIES ${QV_WEB_BULLET}/lib/libBulletDynamics.a
                     ${QV_WEB_BULLET}/lib/libBulletCollision.a ${QV_WEB_BULLET}/lib/libLinearMath.a)

# CMake's Emscripten platform does not say how to link a whole archive; wasm-ld does it as ld.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# EM_ASM's JavaScript names its arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
# libc++ 14 has its coroutine library only as <experimental/coroutine> (engine/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# WebAssembly's 128-bit SIMD, which also runs the SSE2 code paths through emscripten's headers.
add_compile_options(-msimd128 -msse2)
