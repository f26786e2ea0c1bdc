# Readers of the position search data: the industry map and the state matrix.
movra_fuzz_harness(search_maps SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/search/IndustryMapsFuzz.cpp
  LIBS movra_posformat)
