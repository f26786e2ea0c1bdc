# Report templates: plain and scrambled template bytes through the whole engine.
if(TARGET movra_reports)
  movra_fuzz_harness(reports_template
    SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/reports_template.cpp
    LIBS movra_reports)
endif()
