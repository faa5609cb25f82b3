# Run by CPack after it has staged (and stripped) the install tree: removes the sections
# that Debian's dh_strip removes from executables, .comment (the compilers' version notes)
# and .note, which stripping leaves in place.
file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/orvelant")
if(NOT executables)
  message(FATAL_ERROR "unneeded sections: no staged executable under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(executable IN LISTS executables)
  execute_process(
    COMMAND "${CPACK_ORVELANT_OBJCOPY}" --remove-section=.comment --remove-section=.note "${executable}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "unneeded sections: objcopy failed on ${executable}")
  endif()
endforeach()
