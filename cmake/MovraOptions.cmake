# movra_options: the one place for language level, warnings and sanitizer flags.
add_library(movra_options INTERFACE)
target_compile_features(movra_options INTERFACE cxx_std_20)
target_compile_options(movra_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wno-missing-field-initializers -Wformat=2 -Wimplicit-fallthrough)
# Not -Wnull-dereference: GCC gives it only when optimizing, and there mostly for Qt's guarded
# pointers and the standard library's stream iterators; UBSan and ASan catch the real ones in
# the test build.
# GCC 12 warns of overlapping copies in '"text" + std::string' when optimizing (a false
# positive its later releases no longer give).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(movra_options INTERFACE -Wno-restrict)
endif()
if(MOVRA_WERROR)
  target_compile_options(movra_options INTERFACE -Werror)
endif()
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

# movra_library(<name> [QT] [SHARED] SOURCES ... [PUBLIC ...] [PRIVATE ...]): the one CMake target of the
# source folder it is called from. It exports only that folder's headers: they are reached as
# "<folder>/<header>.h" (rooted at src/) through an include root of its own in the build tree
# that holds nothing but a link to the folder, so a target that does not link this one cannot
# include its headers. PUBLIC names the targets its headers need; PRIVATE those only its
# sources need. QT marks a ui/ folder: it gets the Qt safety defines; SHARED makes a shared library. Core targets are position
# independent and hidden by default, so the shared position library can carry them.
function(movra_library name)
  cmake_parse_arguments(A "QT;SHARED" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(_root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(_parent ${_root}/${_folder} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${_root})
  if(A_QT)
    target_link_libraries(${name} PUBLIC movra_qt_options)
  else()
    target_link_libraries(${name} PUBLIC movra_options)
  endif()
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
