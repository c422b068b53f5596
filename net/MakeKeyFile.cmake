# Creates the packet-key file from random bytes when it is missing; an existing one is kept.
# The key is owner-only at every moment: it is written inside a fresh folder that only its
# owner may enter (mktemp -d, mode 0700) under umask 077, then renamed into place, so no
# planted link is followed and no one else can open it while it is written. An existing
# key file that group or others may use is narrowed to 0600, and the build says so.
# Usage: cmake -DKEY_FILE=<path> -DKEY_SIZE=<bytes> -P MakeKeyFile.cmake
get_filename_component(dir "${KEY_FILE}" DIRECTORY)
get_filename_component(name "${KEY_FILE}" NAME)
# What a stopped run left behind, and the temporary name of earlier builds.
file(GLOB stale LIST_DIRECTORIES true "${dir}/.${name}.*")
file(REMOVE_RECURSE ${stale} "${KEY_FILE}.tmp")

if(EXISTS "${KEY_FILE}")
  execute_process(COMMAND stat -L -c %a "${KEY_FILE}" OUTPUT_VARIABLE mode RESULT_VARIABLE rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the mode of ${KEY_FILE}")
  endif()
  if(NOT mode MATCHES "^[0-7]?[0-7]00$")
    file(CHMOD "${KEY_FILE}" PERMISSIONS OWNER_READ OWNER_WRITE)
    message(WARNING "${KEY_FILE} was open to group or others (mode ${mode}): its mode is now 600; "
                    "anyone who read it may know the key, so delete it and build again for a new one")
  endif()
  return()
endif()

file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND mktemp -d "${dir}/.${name}.XXXXXX" OUTPUT_VARIABLE temp RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${temp}")
  message(FATAL_ERROR "cannot make a private folder beside ${KEY_FILE}")
endif()
execute_process(COMMAND sh -c "umask 077 && exec head -c \"$1\" /dev/urandom >\"$2\"" sh "${KEY_SIZE}" "${temp}/key"
                RESULT_VARIABLE rc)
if(rc EQUAL 0)
  file(SIZE "${temp}/key" size)
endif()
if(NOT rc EQUAL 0 OR NOT size EQUAL KEY_SIZE)
  file(REMOVE_RECURSE "${temp}")
  message(FATAL_ERROR "cannot make ${KEY_FILE}")
endif()
# rename(2) replaces whatever stands at the name (a link included) without writing through it.
file(RENAME "${temp}/key" "${KEY_FILE}")
file(REMOVE_RECURSE "${temp}")
message(STATUS "made the packet-key file ${KEY_FILE}")
