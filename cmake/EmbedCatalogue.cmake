# Writes the catalogue file into a C++ source as a byte array (run at build time by the text library).
# Inputs: INPUT (the JSON file), OUTPUT (the .cpp to write), SYMBOL (the array's name; the catalogue's
# by default; its size is SYMBOL followed by Size).
if(NOT SYMBOL)
  set(SYMBOL kBuiltInCatalogue)
endif()
get_filename_component(source "${INPUT}" NAME)
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${source} at build time; edit the JSON, not this file.
#include <cstddef>

namespace nl::game::detail {
extern const unsigned char ${SYMBOL}[] = {
${bytes}0x00};
extern const std::size_t ${SYMBOL}Size = ${size};
}  // namespace nl::game::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
