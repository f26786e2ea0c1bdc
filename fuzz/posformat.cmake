# Readers of the position data release files.
movra_fuzz_harness(posformat_posfile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/posformat/PosFileFuzz.cpp
  LIBS movra_posformat)
movra_fuzz_harness(posformat_salfile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/posformat/SalaryFileFuzz.cpp
  LIBS movra_posformat)
movra_fuzz_harness(posformat_text SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/posformat/TextFilesFuzz.cpp
  LIBS movra_posformat)
