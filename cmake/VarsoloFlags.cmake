# Every target of the project links this one INTERFACE target for its flags. Tests, benchmarks
# and the fuzz drivers mark themselves with the target property VARSOLO_TEST_CODE; the product
# code (src/, cli/, app/, tools/) is everything else.
define_property(TARGET PROPERTY VARSOLO_TEST_CODE
  BRIEF_DOCS "Test, benchmark or fuzz code: implicit text casts and the product-only warnings off")
set(VARSOLO_SANITIZE "" CACHE STRING
  "Sanitizers to build with: address,undefined or thread (empty: none)")

add_library(varsolo_flags INTERFACE)
set(varsolo_product_code "$<NOT:$<BOOL:$<TARGET_PROPERTY:VARSOLO_TEST_CODE>>>")
target_compile_options(varsolo_flags INTERFACE -Wall -Wextra -pedantic
  $<${varsolo_product_code}:-Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<AND:${varsolo_product_code},$<CXX_COMPILER_ID:GNU>>:-Wuseless-cast>)
if(VARSOLO_WERROR)
  target_compile_options(varsolo_flags INTERFACE -Werror)
endif()

# Assertions: NDEBUG is decided here, not by the build type's flags, so that VARSOLO_ASSERTS keeps
# assert() in an optimised build. Debug builds never define it.
foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REGEX REPLACE "(^| )-DNDEBUG( |$)" " " CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
endforeach()
if(NOT VARSOLO_ASSERTS)
  target_compile_definitions(varsolo_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:NDEBUG>)
endif()

# Text comes from literals only through QStringLiteral / QLatin1String, never by implicit
# conversion in the local 8-bit encoding. Tests and benchmarks keep the convenience.
target_compile_definitions(varsolo_flags INTERFACE QT_NO_KEYWORDS
  $<${varsolo_product_code}:QT_NO_CAST_FROM_ASCII> VARSOLO_VERSION="${PROJECT_VERSION}")

# Sanitizer builds instrument every target, tests included; undefined behaviour stops the
# program, so a test that meets it fails.
if(VARSOLO_SANITIZE)
  set(varsolo_sanitize_flags -fsanitize=${VARSOLO_SANITIZE})
  if(VARSOLO_SANITIZE MATCHES "undefined")
    list(APPEND varsolo_sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  target_compile_options(varsolo_flags INTERFACE ${varsolo_sanitize_flags} -fno-omit-frame-pointer -g)
  target_link_options(varsolo_flags INTERFACE ${varsolo_sanitize_flags})
endif()
