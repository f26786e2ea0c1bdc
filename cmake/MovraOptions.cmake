# movra_options: the one place for language level, warnings and sanitizer flags.
add_library(movra_options INTERFACE)
target_compile_features(movra_options INTERFACE cxx_std_20)
target_compile_options(movra_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wno-missing-field-initializers -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
target_compile_definitions(movra_options INTERFACE
  MOVRA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  MOVRA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  MOVRA_VERSION_PATCH=${PROJECT_VERSION_PATCH})

if(MOVRA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(movra_options INTERFACE ${_san})
  target_link_options(movra_options INTERFACE ${_san})
endif()

if(MOVRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MOVRA_FUZZ needs clang (CXX=clang++)")
  endif()
  target_compile_options(movra_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(movra_options INTERFACE -fsanitize=address,undefined)
endif()

# GUI targets add the Qt safety defines on top.
add_library(movra_qt_options INTERFACE)
target_link_libraries(movra_qt_options INTERFACE movra_options)
target_compile_definitions(movra_qt_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_TO_ASCII)

# movra_core_library(name SOURCES ...): a core (Qt-free) static library, position independent
# so the shared position library can carry it.
function(movra_core_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC movra_options ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
