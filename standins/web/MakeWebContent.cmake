# Copies the web content: pages as they are (UTF-8, they say so), notice files (.txt) in GBK
# as the client reads them.
# Usage: cmake -DSOURCE=<content folder> -DTARGET=<build/web> -P MakeWebContent.cmake
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name IN LISTS files)
  get_filename_component(dir "${TARGET}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  if(name MATCHES "\\.txt$")
    execute_process(COMMAND iconv -f UTF-8 -t GBK "${SOURCE}/${name}" OUTPUT_FILE "${TARGET}/${name}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot convert ${name}")
    endif()
  else()
    configure_file("${SOURCE}/${name}" "${TARGET}/${name}" COPYONLY)
  endif()
endforeach()
