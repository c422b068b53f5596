# Creates the packet-key file from random bytes when it is missing; an existing one is kept.
# Usage: cmake -DKEY_FILE=<path> -DKEY_SIZE=<bytes> -P MakeKeyFile.cmake
if(EXISTS "${KEY_FILE}")
  return()
endif()
get_filename_component(dir "${KEY_FILE}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND head -c ${KEY_SIZE} /dev/urandom OUTPUT_FILE "${KEY_FILE}.tmp" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot make ${KEY_FILE}")
endif()
file(CHMOD "${KEY_FILE}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE)
file(RENAME "${KEY_FILE}.tmp" "${KEY_FILE}")
message(STATUS "made the packet-key file ${KEY_FILE}")
