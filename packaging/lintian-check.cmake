# Makes the Debian package from a configured build folder and runs lintian on it; fails on any
# lintian error or warning. Called with -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake>
# -DFOLDER=<scratch folder> -DLINTIAN=<lintian>.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${FOLDER}
                RESULT_VARIABLE packed OUTPUT_VARIABLE pack_output ERROR_VARIABLE pack_output)
file(GLOB packages ${FOLDER}/*.deb)
if(NOT packed EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack made no package:\n${pack_output}")
endif()
execute_process(COMMAND ${LINTIAN} --display-info --fail-on error,warning ${packages}
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "lintian found faults in ${packages}")
endif()
