# orvelant_embed_assets(TARGET <library> DIRECTORY <folder> SYMBOL <function> [ORDER <file>])
#
# Makes <library>, a static library whose generated source defines
# `orvelant::AssetTable <function>()` over every file of <folder> (dotfiles included).
# ORDER names a file of keys that fixes the stored order; other files follow sorted.
# Adding, changing or removing a file of the folder rebuilds the table.
function(orvelant_embed_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DIRECTORY;SYMBOL;ORDER" "")
  if(NOT arg_TARGET OR NOT arg_DIRECTORY OR NOT arg_SYMBOL)
    message(FATAL_ERROR "orvelant_embed_assets needs TARGET, DIRECTORY and SYMBOL")
  endif()

  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${arg_DIRECTORY}/*")
  set(generated ${CMAKE_BINARY_DIR}/generated/assets/${arg_SYMBOL}.cpp)

  # A removed file makes no dependency newer than the table, so the list of files is
  # itself a dependency: it is rewritten (and so newer) only when the list changes.
  list(JOIN files "\n" listing)
  file(CONFIGURE OUTPUT ${generated}.files CONTENT "${listing}\n")

  set(order_arguments)
  if(arg_ORDER)
    set(order_arguments --order ${arg_ORDER})
  endif()
  add_custom_command(
    OUTPUT ${generated}
    COMMAND embed_assets --directory ${arg_DIRECTORY} --symbol ${arg_SYMBOL} --output ${generated} ${order_arguments}
    DEPENDS embed_assets ${files} ${generated}.files ${arg_ORDER}
    COMMENT "Embedding ${arg_DIRECTORY} as ${arg_SYMBOL}"
    VERBATIM)

  add_library(${arg_TARGET} STATIC ${generated})
  target_include_directories(${arg_TARGET} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()
