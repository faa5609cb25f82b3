# cmake -DOUTPUT=<file.cpp> -DSCRIPTS=<a.js;b.js;...> -P EmbedScripts.cmake
#
# Writes a C++ source that defines orvelant::scripts::<name> (a std::string_view, declared
# in bridge/script_sources.h) for every script, holding the file's text unchanged as a
# raw string literal.
set(delimiter "orvelant_js")
set(source "// Generated from src/bridge/scripts by cmake/EmbedScripts.cmake.\n#include \"bridge/script_sources.h\"\n\nnamespace orvelant::scripts {\n")
foreach(script IN LISTS SCRIPTS)
  get_filename_component(name "${script}" NAME_WE)
  file(READ "${script}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${script} contains the raw-string delimiter )${delimiter}\"")
  endif()
  string(APPEND source "\nstd::string_view const ${name} = R\"${delimiter}(${text})${delimiter}\";\n")
endforeach()
string(APPEND source "\n}\n")
file(WRITE "${OUTPUT}" "${source}")
