# Readers of the area database files: countries, states, counties, the scrambled areas and
# the name updates.
movra_fuzz_harness(refdata_areas SOURCE ${CMAKE_CURRENT_LIST_DIR}/areas/AreaFilesFuzz.cpp
  LIBS movra_refdata)
# The suite library's ZIP code file.
movra_fuzz_harness(refdata_zipdata SOURCE ${CMAKE_CURRENT_LIST_DIR}/areas/ZipDataFuzz.cpp
  LIBS movra_refdata)
# The area database's cache of an earlier load, restored copied and in place.
movra_fuzz_harness(refdata_areacache SOURCE ${CMAKE_CURRENT_LIST_DIR}/areas/AreaCacheFuzz.cpp
  LIBS movra_areadb)
# It runs over the release of the area database tests.
foreach(_t fuzz_refdata_areacache replay_refdata_areacache)
  if(TARGET ${_t})
    target_include_directories(${_t} PRIVATE
      ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/refdata)
  endif()
endforeach()
