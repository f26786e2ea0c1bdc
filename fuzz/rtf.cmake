# The RTF reader: any bytes end in a document or the reader's error.
if(TARGET movra_rtf)
  movra_fuzz_harness(rtf_reader
    SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/rtf_reader.cpp
    LIBS movra_rtf)
endif()
