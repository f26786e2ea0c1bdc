# Platform readers of outside bytes: the settings store file and the instance socket frames.
movra_fuzz_harness(platform_settings SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform_settings.cpp
                   LIBS movra_platform)
movra_fuzz_harness(platform_frame SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform_frame.cpp
                   LIBS movra_platform)
