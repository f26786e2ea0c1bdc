# Readers of the industry data file: the index with its outlines, and the record reader
# (records, overlay and the lookup over files).
movra_fuzz_harness(refdata_index SOURCE ${CMAKE_CURRENT_LIST_DIR}/refdata/IndexFuzz.cpp
  LIBS movra_refdata)
movra_fuzz_harness(refdata_reader SOURCE ${CMAKE_CURRENT_LIST_DIR}/refdata/ReaderFuzz.cpp
  LIBS movra_refdata)
