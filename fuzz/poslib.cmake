# The position loader over hostile position and salary files.
movra_fuzz_harness(poslib_load SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/poslib/LoadFuzz.cpp
  LIBS movra_poslib)
