# Reader of the position description file.
movra_fuzz_harness(posformat_descriptions
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/posformat/DescriptionFileFuzz.cpp
  LIBS movra_posformat)
# The description builders over arbitrary stretch bytes, and the parser of user-modified
# description file names.
movra_fuzz_harness(poslib_description_builder
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/descriptions/DescriptionBuilderFuzz.cpp
  LIBS movra_poslib)
movra_fuzz_harness(poslib_desfile_name
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/descriptions/DesFileNameFuzz.cpp
  LIBS movra_poslib)
