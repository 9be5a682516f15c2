# zelkoria_embed_file(<input> <symbol> <output.cpp>): a C++ source defining
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>Size;
# regenerated whenever the input changes.
function(zelkoria_embed_file input symbol output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DSYMBOL=${symbol} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    COMMENT "Embedding ${input}")
endfunction()
