# Builds TARGET in BUILD_DIR and succeeds only when the build fails because EXPECTED_HEADER
# cannot be found.
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, so the core can include ${EXPECTED_HEADER}")
endif()
if(NOT output MATCHES "${EXPECTED_HEADER}: No such file or directory")
  message(FATAL_ERROR "${TARGET} failed for another reason:\n${output}")
endif()
message(STATUS "${TARGET} does not compile: ${EXPECTED_HEADER} is not visible to the core")
