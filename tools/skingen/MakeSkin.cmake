# Runs skingen, then skinpack once per pack; any failure stops the build with its output.
# -D SKINGEN, SKINPACK: the tools; STAGE, SKINS, HALL: the folders; PACKS: the pack names.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The default skin could not be made: ${what} failed (${rc}).\n${err}${out}")
  endif()
endfunction()

run("skingen" ${SKINGEN} ${STAGE} ${SKINS} ${HALL})
foreach(pack ${PACKS})
  run("skinpack for ${pack}" ${SKINPACK} pack ${STAGE}/${pack} ${SKINS}/${pack}.pqr)
endforeach()
