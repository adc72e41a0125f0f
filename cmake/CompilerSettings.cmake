# One place for the flags every target of ours builds with.
add_library(ravelkit_compiler_settings INTERFACE)
target_compile_options(ravelkit_compiler_settings INTERFACE -Wall -Wextra -Wpedantic -Wold-style-cast)
target_compile_definitions(ravelkit_compiler_settings INTERFACE QT_NO_CAST_FROM_ASCII
                                                                QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(RAVELKIT_WERROR)
  target_compile_options(ravelkit_compiler_settings INTERFACE -Werror)
endif()
