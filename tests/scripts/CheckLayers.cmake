# The layering check over a two-layer tree: clean as it stands; a wrong include, Qt in the core,
# a folder missing from the table and a test folder that mirrors nothing each fail, named.
#   cmake -DPYTHON=... -DCHECKER=... -DFIXTURE=... -DWORK=... -P CheckLayers.cmake
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK})

function(run_check expect_status)
  execute_process(COMMAND ${PYTHON} ${CHECKER} --root ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expect_status)
    message(FATAL_ERROR "expected status ${expect_status}, got ${status}:\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_line line)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${line}\" in:\n${out}")
  endif()
endfunction()

run_check(0)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a clean tree printed:\n${out}")
endif()

file(WRITE ${WORK}/src/low/Wrong.cpp
  "// The lower layer reaching up.\n#include \"high/High.h\"\n#include <QString>\n#include \"low/Low.h\"\n")
file(WRITE ${WORK}/src/stray/Stray.cpp "#include \"low/Low.h\"\n")
file(MAKE_DIRECTORY ${WORK}/tests/low ${WORK}/tests/elsewhere)
run_check(1)
expect_line("src/low/Wrong.cpp:2: low may not include \"high/High.h\"")
expect_line("src/low/Wrong.cpp:3: core folder low includes Qt <QString>")
expect_line("src/stray: the folder is not in src/layers.txt")
expect_line("tests/elsewhere: mirrors no folder of src/, tools/ or scripts/")
string(FIND "${out}" "Wrong.cpp:4" at)
string(FIND "${out}" "tests/low" at2)
if(NOT at EQUAL -1 OR NOT at2 EQUAL -1)
  message(FATAL_ERROR "an allowed include or a mirrored folder was reported:\n${out}")
endif()
