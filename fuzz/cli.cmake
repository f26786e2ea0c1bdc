# The command line's batch file of position titles.
if(TARGET movra_pricing)
  movra_fuzz_harness(cli_titles SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/cli/TitleRowsFuzz.cpp
    LIBS movra_pricing)
endif()
