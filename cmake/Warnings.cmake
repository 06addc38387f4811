# Warnings are set per target: every target of ours gets the common set, and a target takes
# the stricter checks that pay for it (few and safe fixes) by naming them. ORVANTA_WERROR (CI)
# makes every warning an error.
option(ORVANTA_WERROR "Make the compiler's warnings errors (CI switches it on)" OFF)

function(orvanta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${ARGN})
  if(ORVANTA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
