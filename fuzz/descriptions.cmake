# Reader of the position description file.
movra_fuzz_harness(posformat_descriptions
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/posformat/DescriptionFileFuzz.cpp
  LIBS movra_posformat)
