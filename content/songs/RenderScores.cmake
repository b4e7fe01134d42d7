# sqg_render_scores(TARGET name OUTPUT_DIR dir SCORES name=path ...)
# Renders each score to <dir>/<name>.ogg with sqg-synth at build time.
include_guard(GLOBAL)
function(sqg_render_scores)
  cmake_parse_arguments(R "" "TARGET;OUTPUT_DIR" "SCORES" ${ARGN})
  set(outputs)
  foreach(entry ${R_SCORES})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 score)
    set(output ${R_OUTPUT_DIR}/${name}.ogg)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${R_OUTPUT_DIR}
      COMMAND $<TARGET_FILE:sqg-synth> render ${score} -o ${output}
      DEPENDS sqg-synth ${score}
      COMMENT "Rendering ${name}.ogg"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${R_TARGET} ALL DEPENDS ${outputs})
endfunction()
