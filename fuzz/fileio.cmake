# The version-note reader of the file primitives (program files of ours, ELF).
movra_fuzz_harness(fileio_version_note
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fileio/version_note.cpp
  LIBS movra_fileio)
