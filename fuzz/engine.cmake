# Readers of outside text in the engine: the job-title remap file and the number readers that
# take typed or imported amounts.
movra_fuzz_harness(engine_jobremap SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/engine/JobRemapFuzz.cpp
  LIBS movra_engine)
movra_fuzz_harness(engine_numbers SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/engine/NumbersFuzz.cpp
  LIBS movra_engine)
# The engine's release files: the geographic differentials and the international positions.
movra_fuzz_harness(engine_files SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/engine/EngineFilesFuzz.cpp
  LIBS movra_engine)
# The salary engine over hostile salary and area records.
movra_fuzz_harness(engine_calc SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/engine/CalcSalaryFuzz.cpp
  LIBS movra_engine)
