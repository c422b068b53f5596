# Writes the default room.ini (GBK) from its UTF-8 source when it is missing.
# Usage: cmake -DSOURCE=<room.ini.in> -DTARGET=<path> -P MakeRoomIni.cmake
if(EXISTS "${TARGET}")
  return()
endif()
get_filename_component(dir "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND iconv -f UTF-8 -t GBK "${SOURCE}" OUTPUT_FILE "${TARGET}.tmp" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot convert ${SOURCE}")
endif()
file(CHMOD "${TARGET}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE)
file(RENAME "${TARGET}.tmp" "${TARGET}")
message(STATUS "made the default room ${TARGET}")
