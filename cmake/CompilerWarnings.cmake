# Strict warnings for our own targets only; third-party headers come in as SYSTEM.
# TESSARY_WERROR turns them into errors: the CI build (tools/test.sh) sets it,
# the players' build (tools/run.sh) does not, so a newer compiler never stops
# anyone from playing.
option(TESSARY_WERROR "Treat compiler warnings in the project's own code as errors" OFF)

function(tessary_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion
      -Wold-style-cast -Wsuggest-override -Wnon-virtual-dtor>
    # GCC 12 reports a false overlap inside std::string's assign when it inlines
    # it at -O3 (Release builds with the tests); nothing of ours is involved.
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-restrict>
    $<$<BOOL:${TESSARY_WERROR}>:-Werror>)
endfunction()
