# Strict warnings for our own targets only; third-party headers come in as SYSTEM.
function(tessary_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion
      -Wold-style-cast -Wsuggest-override -Wnon-virtual-dtor>)
endfunction()
