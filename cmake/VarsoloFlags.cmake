# Every target of the project links this one INTERFACE target for its flags.
add_library(varsolo_flags INTERFACE)
target_compile_options(varsolo_flags INTERFACE -Wall -Wextra -pedantic)
if(VARSOLO_WERROR)
  target_compile_options(varsolo_flags INTERFACE -Werror)
endif()
if(VARSOLO_ASSERTS)
  target_compile_options(varsolo_flags INTERFACE -UNDEBUG)
endif()
# Text comes from literals only through QStringLiteral / QLatin1String, never by implicit
# conversion in the local 8-bit encoding. Tests and benchmarks keep the convenience.
target_compile_definitions(varsolo_flags INTERFACE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII
                                                     VARSOLO_VERSION="${PROJECT_VERSION}")
