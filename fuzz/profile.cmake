# The organization profile file (*.ZUL) in every layout the program converts.
movra_fuzz_harness(profile_zul SOURCE ${CMAKE_CURRENT_LIST_DIR}/profile/ZulFuzz.cpp
  LIBS movra_profile)
