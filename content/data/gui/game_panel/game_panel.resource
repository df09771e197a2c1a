<?xml version="1.0" encoding="UTF-8"?>
<!-- The game panel below every location: the strip, nine inventory slots with their counters, five hint
     buttons, the game-menu button and the journal button; the medallion (its half, then the whole) and the
     lion amulet beside the game-menu button; the map and i-spy buttons, the hint arrows, and the i-spy
     layout (the list of things to find, the clock, the leave button, the way back to the map and the
     places of the hints a search can pay, and the mark of a misclick); while a puzzle runs, the covers
     over the inventory and the left buttons and the button that skips the puzzle for three hints. -->
<resources>
  <resource name="gui\game_panel\game_panel" type="form">
    <models>
      <model name="game_panel" order="0"/>
      <model name="inventory_0" order="1"/>
      <model name="inventory_count_0" order="20"/>
      <model name="inventory_1" order="2"/>
      <model name="inventory_count_1" order="21"/>
      <model name="inventory_2" order="3"/>
      <model name="inventory_count_2" order="22"/>
      <model name="inventory_3" order="4"/>
      <model name="inventory_count_3" order="23"/>
      <model name="inventory_4" order="5"/>
      <model name="inventory_count_4" order="24"/>
      <model name="inventory_5" order="6"/>
      <model name="inventory_count_5" order="25"/>
      <model name="inventory_6" order="7"/>
      <model name="inventory_count_6" order="26"/>
      <model name="inventory_7" order="8"/>
      <model name="inventory_count_7" order="27"/>
      <model name="inventory_8" order="9"/>
      <model name="inventory_count_8" order="28"/>
      <model name="hint_0" order="40"/>
      <model name="hint_1" order="41"/>
      <model name="hint_2" order="42"/>
      <model name="hint_3" order="43"/>
      <model name="hint_4" order="44"/>
      <model name="game_menu" order="50"/>
      <model name="journal" order="51"/>
      <model name="map" order="45"/>
      <model name="get_hint" order="45"/>
      <model name="hint_stroke_0" order="39"/>
      <model name="hint_stroke_1" order="39"/>
      <model name="hint_stroke_2" order="39"/>
      <model name="hint_stroke_3" order="39"/>
      <model name="hint_stroke_4" order="39"/>
      <model name="hint_arrow_0" order="70"/>
      <model name="hint_arrow_1" order="70"/>
      <model name="get_hint_panel_true" order="60"/>
      <model name="get_hint_item_00" order="61"/>
      <model name="get_hint_item_01" order="61"/>
      <model name="get_hint_item_02" order="61"/>
      <model name="get_hint_item_03" order="61"/>
      <model name="get_hint_item_04" order="61"/>
      <model name="get_hint_item_05" order="61"/>
      <model name="get_hint_item_06" order="61"/>
      <model name="get_hint_item_07" order="61"/>
      <model name="left_true" order="62"/>
      <model name="center_true" order="62"/>
      <model name="right_true" order="62"/>
      <model name="get_hint_exit_true" order="61"/>
      <model name="get_hint_exit_true_text" order="62"/>
      <model name="map_true" order="62"/>
      <model name="medalion_half" order="46"/>
      <model name="medalion_full" order="46"/>
      <model name="amulet" order="46"/>
      <model name="game_panel_cap" order="63"/>
      <model name="timer_cap" order="63"/>
      <model name="exit_from_get_hint" order="64"/>
      <model name="exit_from_get_hint_text" order="65"/>
      <model name="get_hint_error" order="80">
        <state name="anim" frames="0 5" speed="0.8"/>
      </model>
    </models>
    <shaders>
      <shader name="game_panel" diffuse="gui\game_panel\pictures\panel" clamp="1"/>
      <shader name="inventory_0" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_1" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_2" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_3" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_4" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_5" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_6" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_7" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="inventory_8" diffuse="gui\game_panel\pictures\slot" opacity="gui\game_panel\pictures\slot_opacity" clamp="1"/>
      <shader name="hint_0" diffuse="gui\game_panel\pictures\hint" opacity="gui\game_panel\pictures\hint_opacity" clamp="1"/>
      <shader name="hint_1" diffuse="gui\game_panel\pictures\hint" opacity="gui\game_panel\pictures\hint_opacity" clamp="1"/>
      <shader name="hint_2" diffuse="gui\game_panel\pictures\hint" opacity="gui\game_panel\pictures\hint_opacity" clamp="1"/>
      <shader name="hint_3" diffuse="gui\game_panel\pictures\hint" opacity="gui\game_panel\pictures\hint_opacity" clamp="1"/>
      <shader name="hint_4" diffuse="gui\game_panel\pictures\hint" opacity="gui\game_panel\pictures\hint_opacity" clamp="1"/>
      <shader name="game_menu" diffuse="gui\game_panel\pictures\menu_button" opacity="gui\game_panel\pictures\menu_button_opacity" clamp="1"/>
      <shader name="journal" diffuse="gui\game_panel\pictures\journal_button" opacity="gui\game_panel\pictures\journal_button_opacity" clamp="1"/>
      <shader name="map" diffuse="gui\game_panel\pictures\map_button" opacity="gui\game_panel\pictures\map_button_opacity" clamp="1"/>
      <shader name="get_hint" diffuse="gui\game_panel\pictures\lens" opacity="gui\game_panel\pictures\lens_opacity" clamp="1"/>
      <shader name="hint_stroke_0" diffuse="gui\game_panel\pictures\hint_stroke" opacity="gui\game_panel\pictures\hint_stroke_opacity" clamp="1"/>
      <shader name="hint_stroke_1" diffuse="gui\game_panel\pictures\hint_stroke" opacity="gui\game_panel\pictures\hint_stroke_opacity" clamp="1"/>
      <shader name="hint_stroke_2" diffuse="gui\game_panel\pictures\hint_stroke" opacity="gui\game_panel\pictures\hint_stroke_opacity" clamp="1"/>
      <shader name="hint_stroke_3" diffuse="gui\game_panel\pictures\hint_stroke" opacity="gui\game_panel\pictures\hint_stroke_opacity" clamp="1"/>
      <shader name="hint_stroke_4" diffuse="gui\game_panel\pictures\hint_stroke" opacity="gui\game_panel\pictures\hint_stroke_opacity" clamp="1"/>
      <shader name="hint_arrow_0" diffuse="gui\game_panel\pictures\hint_arrow" opacity="gui\game_panel\pictures\hint_arrow_opacity" clamp="1"/>
      <shader name="hint_arrow_1" diffuse="gui\game_panel\pictures\hint_arrow" opacity="gui\game_panel\pictures\hint_arrow_opacity" clamp="1"/>
      <shader name="get_hint_panel_true" diffuse="gui\game_panel\pictures\ispy_panel" opacity="gui\game_panel\pictures\ispy_panel_opacity" clamp="1"/>
      <shader name="get_hint_exit_true" diffuse="gui\game_panel\pictures\ispy_button" opacity="gui\game_panel\pictures\ispy_button_opacity" clamp="1"/>
      <shader name="map_true" diffuse="gui\game_panel\pictures\map_button" opacity="gui\game_panel\pictures\map_button_opacity" clamp="1"/>
      <shader name="medalion_half" diffuse="gui\game_panel\pictures\medallion_half" opacity="gui\game_panel\pictures\medallion_half_opacity" clamp="1"/>
      <shader name="medalion_full" diffuse="gui\game_panel\pictures\medallion_full" opacity="gui\game_panel\pictures\medallion_full_opacity" clamp="1"/>
      <shader name="amulet" diffuse="gui\game_panel\pictures\amulet" opacity="gui\game_panel\pictures\amulet_opacity" clamp="1"/>
      <shader name="game_panel_cap" diffuse="gui\game_panel\pictures\puzzle_cap" opacity="gui\game_panel\pictures\puzzle_cap_opacity" clamp="1"/>
      <shader name="timer_cap" diffuse="gui\game_panel\pictures\puzzle_side_cap" opacity="gui\game_panel\pictures\puzzle_side_cap_opacity" clamp="1"/>
      <shader name="exit_from_get_hint" diffuse="gui\game_panel\pictures\skip_button" opacity="gui\game_panel\pictures\skip_button_opacity" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="get_hint_error" diffuse="gui\game_panel\pictures\misclick" opacity="gui\game_panel\pictures\misclick_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="game_panel" model="game_panel"/>
      <window name="inventory_0" model="inventory_0"/>
      <static name="inventory_count_0" model="inventory_count_0" font_id="4"/>
      <window name="inventory_1" model="inventory_1"/>
      <static name="inventory_count_1" model="inventory_count_1" font_id="4"/>
      <window name="inventory_2" model="inventory_2"/>
      <static name="inventory_count_2" model="inventory_count_2" font_id="4"/>
      <window name="inventory_3" model="inventory_3"/>
      <static name="inventory_count_3" model="inventory_count_3" font_id="4"/>
      <window name="inventory_4" model="inventory_4"/>
      <static name="inventory_count_4" model="inventory_count_4" font_id="4"/>
      <window name="inventory_5" model="inventory_5"/>
      <static name="inventory_count_5" model="inventory_count_5" font_id="4"/>
      <window name="inventory_6" model="inventory_6"/>
      <static name="inventory_count_6" model="inventory_count_6" font_id="4"/>
      <window name="inventory_7" model="inventory_7"/>
      <static name="inventory_count_7" model="inventory_count_7" font_id="4"/>
      <window name="inventory_8" model="inventory_8"/>
      <static name="inventory_count_8" model="inventory_count_8" font_id="4"/>
      <window name="inventory"/>
      <button name="hint_0" model="hint_0"/>
      <button name="hint_1" model="hint_1"/>
      <button name="hint_2" model="hint_2"/>
      <button name="hint_3" model="hint_3"/>
      <button name="hint_4" model="hint_4"/>
      <button name="game_menu" model="game_menu"/>
      <button name="journal" model="journal"/>
      <button name="map" model="map"/>
      <button name="get_hint" model="get_hint"/>
      <window name="hint_stroke_0" model="hint_stroke_0" visible="false"/>
      <window name="hint_stroke_1" model="hint_stroke_1" visible="false"/>
      <window name="hint_stroke_2" model="hint_stroke_2" visible="false"/>
      <window name="hint_stroke_3" model="hint_stroke_3" visible="false"/>
      <window name="hint_stroke_4" model="hint_stroke_4" visible="false"/>
      <window name="hint_arrow_0" model="hint_arrow_0"/>
      <window name="hint_arrow_1" model="hint_arrow_1"/>
      <window name="get_hint_panel_true" model="get_hint_panel_true"/>
      <static name="get_hint_item_00" model="get_hint_item_00" font_id="4"/>
      <static name="get_hint_item_01" model="get_hint_item_01" font_id="4"/>
      <static name="get_hint_item_02" model="get_hint_item_02" font_id="4"/>
      <static name="get_hint_item_03" model="get_hint_item_03" font_id="4"/>
      <static name="get_hint_item_04" model="get_hint_item_04" font_id="4"/>
      <static name="get_hint_item_05" model="get_hint_item_05" font_id="4"/>
      <static name="get_hint_item_06" model="get_hint_item_06" font_id="4"/>
      <static name="get_hint_item_07" model="get_hint_item_07" font_id="4"/>
      <static name="left_true" model="left_true" font_id="0" alignment="cc"/>
      <static name="center_true" model="center_true" font_id="0" alignment="cc"/>
      <static name="right_true" model="right_true" font_id="0" alignment="cc"/>
      <button name="get_hint_exit_true" model="get_hint_exit_true"/>
      <static name="get_hint_exit_true_text" model="get_hint_exit_true_text" font_id="4" alignment="cc"/>
      <button name="map_true" model="map_true"/>
      <window name="medalion_half" model="medalion_half" visible="false"/>
      <window name="medalion_full" model="medalion_full" visible="false"/>
      <window name="amulet" model="amulet" visible="false"/>
      <window name="game_panel_cap" model="game_panel_cap" visible="false"/>
      <window name="timer_cap" model="timer_cap" visible="false"/>
      <button name="exit_from_get_hint" model="exit_from_get_hint" visible="false"/>
      <static name="exit_from_get_hint_text" model="exit_from_get_hint_text" font_id="4" alignment="cc" visible="false"/>
      <window name="get_hint_error" model="get_hint_error" visible="false"/>
    </form>
  </resource>
</resources>
