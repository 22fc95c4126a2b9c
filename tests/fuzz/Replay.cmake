# cmake -DREPLAY=... -DPRIMERS_TOOL=... -DNAME=target -DWORK=dir -DINPUTS="paths" -DPROJECTS="files" -P Replay.cmake
# Makes the target's primers into WORK, then replays them and INPUTS.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PRIMERS_TOOL} ${NAME} ${WORK} ${PROJECTS} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the primer maker failed for ${NAME} (${made})")
endif()
execute_process(COMMAND ${REPLAY} ${NAME} ${INPUTS} ${WORK} RESULT_VARIABLE replayed)
if(NOT replayed EQUAL 0)
  message(FATAL_ERROR "replaying ${NAME} failed (${replayed}); the input named last above is the one")
endif()
