# The typical case from the keyboard: input 1, 2, 100000, the result command
# paints the table alone, the graph command adds the bars beside it; checked
# on screenshots relative to the drawing area.
source "$(dirname "$0")/lib.sh" "$1"

start_x
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
locate_area "$main"

# The preconditions, typed as a person would.
enter_case "$main" 1 2 100000

# The result command: the table at once, no graph.
keys "$main" alt+d w
shot="$E2E_TMP/result.png"
wait_area_pixel "$shot" 20 30 "$BLUE"
check "panel's bottom-right inside" "$(area_pixel "$shot" 291 285)" = "$BLUE"
check "left of the panel" "$(area_pixel "$shot" 19 30)" = "$WHITE"
check "right of the panel" "$(area_pixel "$shot" 292 285)" = "$WHITE"
check "below the panel" "$(area_pixel "$shot" 20 286)" = "$WHITE"
check "no graph yet" "$(count_colour "$shot" 300 30 292 256 '#FFFFFF')" -eq $((292 * 256))

# Row 9 in yellow on blue; rows 0 to 8 without yellow.
check "row 9 has yellow text" "$(count_colour "$shot" 40 250 232 16 '#FFFF00')" -gt 50
check "row 9 has no white text" "$(count_colour "$shot" 40 250 232 16 '#FFFFFF')" -eq 0
check "rows 0 to 8 have white text" "$(count_colour "$shot" 40 50 232 176 '#FFFFFF')" -gt 500
check "rows 0 to 8 have no yellow" "$(count_colour "$shot" 40 50 232 176 '#FFFF00')" -eq 0

# The graph command: a green bar 200 pixels and a red bar 3 pixels high.
keys "$main" alt+g t
shot="$E2E_TMP/graph.png"
wait_area_pixel "$shot" 385 100 "$GREEN"
check "frame outline yellow" "$(area_pixel "$shot" 300 30)" = "$YELLOW"
check "axis yellow" "$(area_pixel "$shot" 400 240)" = "$YELLOW"
check "green bar 200 high" "$(count_colour "$shot" 385 30 1 220 '#00FF00')" -eq 200
check "green bar from y 40" "$(area_pixel "$shot" 385 40),$(area_pixel "$shot" 385 39)" = "$GREEN,$BLUE"
check "green bar 80 wide" "$(count_colour "$shot" 330 100 110 1 '#00FF00')" -eq 80
check "green bar from x 345" "$(area_pixel "$shot" 345 100),$(area_pixel "$shot" 344 100)" = "$GREEN,$BLUE"
check "red bar 3 high" "$(red_bar_height "$shot")" -eq 3
check "red bar from y 237 to 239" \
  "$(area_pixel "$shot" 505 236),$(area_pixel "$shot" 505 237),$(area_pixel "$shot" 505 239)" = \
  "$BLUE,$RED,$RED"
check "red bar 80 wide from x 465" "$(count_colour "$shot" 450 238 110 1 '#FF0000')" -eq 80
check "red bar's left edge" "$(area_pixel "$shot" 465 238),$(area_pixel "$shot" 464 238)" = "$RED,$BLUE"
check "the table stays" "$(area_pixel "$shot" 20 30)" = "$BLUE"

exit_confirmed "$main"
pass
