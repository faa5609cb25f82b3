# Runs at install time before anything is copied: an install that cannot finish must not
# start, so that a missing build output or a destination without write permission leaves
# nothing half-installed behind.
#   sources: the files the install copies; destinations: its folders, relative to the prefix.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
foreach(file IN LISTS sources)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "cannot install into ${root}: ${file} has not been built (run cmake --build first)")
  endif()
endforeach()
foreach(destination IN LISTS destinations)
  # The folder itself when it exists, else the nearest one above it that does: that is
  # where the install would have to create it.
  set(folder "${root}/${destination}")
  while(NOT EXISTS "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "cannot install into ${root}: ${folder} is not a folder")
  endif()
  execute_process(COMMAND test -w "${folder}" -a -x "${folder}" RESULT_VARIABLE denied)
  if(denied)
    message(FATAL_ERROR "cannot install into ${root}: no write permission for ${folder}")
  endif()
endforeach()
