<?xml version="1.0" encoding="UTF-8"?>
<!-- The round puzzle of location 11: seven chips, one in the middle and six around it, each outer chip with its hidden home point and its symbol; six buttons turn the triangles of chips; the goal at the top left shows the solved board. -->
<resources>
  <resource name="minigames\location_11\round_puzzle\round_puzzle" type="form">
    <models>
      <model name="board" order="0"/>
      <model name="goal" order="0"/>
      <model name="chip_0" order="1"/>
      <model name="chip_1" order="2"/>
      <model name="point_1" order="3"/>
      <model name="chip_2" order="4"/>
      <model name="point_2" order="5"/>
      <model name="chip_3" order="6"/>
      <model name="point_3" order="7"/>
      <model name="chip_4" order="8"/>
      <model name="point_4" order="9"/>
      <model name="chip_5" order="10"/>
      <model name="point_5" order="11"/>
      <model name="chip_6" order="12"/>
      <model name="point_6" order="13"/>
      <model name="symbol_1" order="14"/>
      <model name="symbol_2" order="15"/>
      <model name="symbol_3" order="16"/>
      <model name="symbol_4" order="17"/>
      <model name="symbol_5" order="18"/>
      <model name="symbol_6" order="19"/>
      <model name="button_turn_0" order="20"/>
      <model name="button_turn_1" order="21"/>
      <model name="button_turn_2" order="22"/>
      <model name="button_turn_3" order="23"/>
      <model name="button_turn_4" order="24"/>
      <model name="button_turn_5" order="25"/>
    </models>
    <shaders>
      <shader name="goal" diffuse="minigames\location_11\round_puzzle\pictures\goal" opacity="minigames\location_11\round_puzzle\pictures\goal_opacity" clamp="1"/>
      <shader name="board" diffuse="minigames\location_11\round_puzzle\pictures\board" opacity="minigames\location_11\round_puzzle\pictures\board_opacity" clamp="1"/>
      <shader name="chip_0" diffuse="minigames\location_11\round_puzzle\pictures\chip_0" opacity="minigames\location_11\round_puzzle\pictures\chip_0_opacity" clamp="1"/>
      <shader name="chip_1" diffuse="minigames\location_11\round_puzzle\pictures\chip_1" opacity="minigames\location_11\round_puzzle\pictures\chip_1_opacity" clamp="1"/>
      <shader name="point_1" diffuse="minigames\location_11\round_puzzle\pictures\point" opacity="minigames\location_11\round_puzzle\pictures\point_opacity" clamp="1"/>
      <shader name="chip_2" diffuse="minigames\location_11\round_puzzle\pictures\chip_2" opacity="minigames\location_11\round_puzzle\pictures\chip_2_opacity" clamp="1"/>
      <shader name="point_2" diffuse="minigames\location_11\round_puzzle\pictures\point" opacity="minigames\location_11\round_puzzle\pictures\point_opacity" clamp="1"/>
      <shader name="chip_3" diffuse="minigames\location_11\round_puzzle\pictures\chip_3" opacity="minigames\location_11\round_puzzle\pictures\chip_3_opacity" clamp="1"/>
      <shader name="point_3" diffuse="minigames\location_11\round_puzzle\pictures\point" opacity="minigames\location_11\round_puzzle\pictures\point_opacity" clamp="1"/>
      <shader name="chip_4" diffuse="minigames\location_11\round_puzzle\pictures\chip_4" opacity="minigames\location_11\round_puzzle\pictures\chip_4_opacity" clamp="1"/>
      <shader name="point_4" diffuse="minigames\location_11\round_puzzle\pictures\point" opacity="minigames\location_11\round_puzzle\pictures\point_opacity" clamp="1"/>
      <shader name="chip_5" diffuse="minigames\location_11\round_puzzle\pictures\chip_5" opacity="minigames\location_11\round_puzzle\pictures\chip_5_opacity" clamp="1"/>
      <shader name="point_5" diffuse="minigames\location_11\round_puzzle\pictures\point" opacity="minigames\location_11\round_puzzle\pictures\point_opacity" clamp="1"/>
      <shader name="chip_6" diffuse="minigames\location_11\round_puzzle\pictures\chip_6" opacity="minigames\location_11\round_puzzle\pictures\chip_6_opacity" clamp="1"/>
      <shader name="point_6" diffuse="minigames\location_11\round_puzzle\pictures\point" opacity="minigames\location_11\round_puzzle\pictures\point_opacity" clamp="1"/>
      <shader name="symbol_1" diffuse="minigames\location_11\round_puzzle\pictures\chip_1" opacity="minigames\location_11\round_puzzle\pictures\chip_1_opacity" clamp="1"/>
      <shader name="symbol_2" diffuse="minigames\location_11\round_puzzle\pictures\chip_2" opacity="minigames\location_11\round_puzzle\pictures\chip_2_opacity" clamp="1"/>
      <shader name="symbol_3" diffuse="minigames\location_11\round_puzzle\pictures\chip_3" opacity="minigames\location_11\round_puzzle\pictures\chip_3_opacity" clamp="1"/>
      <shader name="symbol_4" diffuse="minigames\location_11\round_puzzle\pictures\chip_4" opacity="minigames\location_11\round_puzzle\pictures\chip_4_opacity" clamp="1"/>
      <shader name="symbol_5" diffuse="minigames\location_11\round_puzzle\pictures\chip_5" opacity="minigames\location_11\round_puzzle\pictures\chip_5_opacity" clamp="1"/>
      <shader name="symbol_6" diffuse="minigames\location_11\round_puzzle\pictures\chip_6" opacity="minigames\location_11\round_puzzle\pictures\chip_6_opacity" clamp="1"/>
      <shader name="button_turn_0" diffuse="minigames\location_11\round_puzzle\pictures\turn" opacity="minigames\location_11\round_puzzle\pictures\turn_opacity" clamp="1"/>
      <shader name="button_turn_1" diffuse="minigames\location_11\round_puzzle\pictures\turn" opacity="minigames\location_11\round_puzzle\pictures\turn_opacity" clamp="1"/>
      <shader name="button_turn_2" diffuse="minigames\location_11\round_puzzle\pictures\turn" opacity="minigames\location_11\round_puzzle\pictures\turn_opacity" clamp="1"/>
      <shader name="button_turn_3" diffuse="minigames\location_11\round_puzzle\pictures\turn" opacity="minigames\location_11\round_puzzle\pictures\turn_opacity" clamp="1"/>
      <shader name="button_turn_4" diffuse="minigames\location_11\round_puzzle\pictures\turn" opacity="minigames\location_11\round_puzzle\pictures\turn_opacity" clamp="1"/>
      <shader name="button_turn_5" diffuse="minigames\location_11\round_puzzle\pictures\turn" opacity="minigames\location_11\round_puzzle\pictures\turn_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <window name="goal" model="goal"/>
      <window name="chip_0" model="chip_0"/>
      <window name="chip_1" model="chip_1"/>
      <window name="point_1" model="point_1"/>
      <window name="chip_2" model="chip_2"/>
      <window name="point_2" model="point_2"/>
      <window name="chip_3" model="chip_3"/>
      <window name="point_3" model="point_3"/>
      <window name="chip_4" model="chip_4"/>
      <window name="point_4" model="point_4"/>
      <window name="chip_5" model="chip_5"/>
      <window name="point_5" model="point_5"/>
      <window name="chip_6" model="chip_6"/>
      <window name="point_6" model="point_6"/>
      <window name="symbol_1" model="symbol_1"/>
      <window name="symbol_2" model="symbol_2"/>
      <window name="symbol_3" model="symbol_3"/>
      <window name="symbol_4" model="symbol_4"/>
      <window name="symbol_5" model="symbol_5"/>
      <window name="symbol_6" model="symbol_6"/>
      <button name="button_turn_0" model="button_turn_0"/>
      <button name="button_turn_1" model="button_turn_1"/>
      <button name="button_turn_2" model="button_turn_2"/>
      <button name="button_turn_3" model="button_turn_3"/>
      <button name="button_turn_4" model="button_turn_4"/>
      <button name="button_turn_5" model="button_turn_5"/>
    </form>
  </resource>
</resources>
