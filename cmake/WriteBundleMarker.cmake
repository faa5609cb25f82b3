# Run by CPack after it has staged the install tree and before it packs it: writes the
# package's kind into the bundle marker of the staged executable, as packaging tools do,
# so that the installed shell can tell how it was installed. The build tree's executable
# and a plain `cmake --install` keep the build's "unknown".
set(prefix "__ORVELANT_BUNDLE__")
set(kind "deb")
set(field_size 8)

file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/orvelant")
if(NOT executables)
  message(FATAL_ERROR "bundle marker: no staged executable under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(executable IN LISTS executables)
  file(READ "${executable}" contents HEX)
  string(HEX "${prefix}" prefix_hex)
  string(FIND "${contents}" "${prefix_hex}" at)
  # Hex digits come in pairs: an odd index is a match across two bytes, not the marker.
  math(EXPR odd "${at} % 2")
  if(at EQUAL -1 OR odd)
    message(FATAL_ERROR "bundle marker: ${executable} holds no marker")
  endif()
  string(LENGTH "${prefix}" prefix_length)
  math(EXPR offset "${at} / 2 + ${prefix_length}")
  string(LENGTH "${kind}" kind_length)
  math(EXPR padding "${field_size} - ${kind_length}")
  math(EXPR padding_at "${offset} + ${kind_length}")
  execute_process(
    COMMAND sh -c "printf '%s' \"$1\" | dd of=\"$2\" bs=1 seek=\"$3\" conv=notrunc status=none && dd if=/dev/zero of=\"$2\" bs=1 seek=\"$4\" count=\"$5\" conv=notrunc status=none"
      sh "${kind}" "${executable}" "${offset}" "${padding_at}" "${padding}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bundle marker: writing into ${executable} failed")
  endif()
endforeach()
