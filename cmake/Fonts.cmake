# The game's bitmap fonts, rendered by fontgen at build time into
# ${CMAKE_BINARY_DIR}/assets (each .fnt beside its .png) from the Play typeface
# of Debian's fonts-play package.
find_file(TESSARY_FONT_FILE Play-Regular.ttf
  PATHS /usr/share/fonts/truetype/play
  NO_DEFAULT_PATH)
if(NOT TESSARY_FONT_FILE)
  message(FATAL_ERROR
    "Play-Regular.ttf not found in /usr/share/fonts/truetype/play: install the Debian package "
    "fonts-play (tools/install-deps.sh does), or set TESSARY_FONT_FILE to another TrueType font.")
endif()

set(TESSARY_FONT_DIR ${CMAKE_BINARY_DIR}/assets)

# name:pixel size:glow radius (0 = none)
set(TESSARY_FONTS
  futurism_13p:13:0
  futurism_16p:16:0
  futurism_19p:19:0
  futurism_24p:24:0
  futurism_60p:60:0
  whiteGlowSmall:18:4
  futurism_100_white:100:0
  loading_font:48:3
)

set(_font_outputs)
foreach(_entry IN LISTS TESSARY_FONTS)
  string(REPLACE ":" ";" _font ${_entry})
  list(GET _font 0 _name)
  list(GET _font 1 _size)
  list(GET _font 2 _glow)
  set(_fnt ${TESSARY_FONT_DIR}/${_name}.fnt)
  set(_png ${TESSARY_FONT_DIR}/${_name}.png)
  add_custom_command(
    OUTPUT ${_fnt} ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARY_FONT_DIR}
    COMMAND fontgen --font ${TESSARY_FONT_FILE} --size ${_size} --glow ${_glow}
            --name ${_name} --out ${TESSARY_FONT_DIR}
    DEPENDS fontgen ${TESSARY_FONT_FILE}
    COMMENT "Rendering bitmap font ${_name}"
    VERBATIM)
  list(APPEND _font_outputs ${_fnt} ${_png})
endforeach()

add_custom_target(fonts ALL DEPENDS ${_font_outputs})
