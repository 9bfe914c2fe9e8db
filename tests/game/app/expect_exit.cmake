# Runs the game with --headless alone and checks its exit code and what it printed.
execute_process(COMMAND ${HAULER} --headless RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECT_TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "'${EXPECT_TEXT}' not printed:\n${out}${err}")
endif()
