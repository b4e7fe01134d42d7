# sqg_render_scores(TARGET name OUTPUT_DIR dir SCORES name=path ...)
# Renders each score to <dir>/<name>.ogg with sqg-synth at build time.
# SQG_SYNTH names a synthesizer built elsewhere (the sanitizer build renders
# with the release build's, which makes the same files many times faster).
include_guard(GLOBAL)
set(SQG_SYNTH "" CACHE FILEPATH "A prebuilt sqg-synth to render the content with (default: this build's)")
function(sqg_render_scores)
  cmake_parse_arguments(R "" "TARGET;OUTPUT_DIR" "SCORES" ${ARGN})
  if(SQG_SYNTH)
    set(synth ${SQG_SYNTH})
    set(synth_dependency ${SQG_SYNTH})
  else()
    set(synth $<TARGET_FILE:sqg-synth>)
    set(synth_dependency sqg-synth)
  endif()
  set(outputs)
  foreach(entry ${R_SCORES})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 score)
    set(output ${R_OUTPUT_DIR}/${name}.ogg)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${R_OUTPUT_DIR}
      COMMAND ${synth} render ${score} -o ${output}
      DEPENDS ${synth_dependency} ${score}
      COMMENT "Rendering ${name}.ogg"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${R_TARGET} ALL DEPENDS ${outputs})
endfunction()
