<?xml version="1.0" encoding="UTF-8"?>
<!-- The wall safe of the attic: a six-place display over a keypad of ten digits, the clear key (C) and the
     enter key (OK), with its rule on the door above them. Display 0 shows the units, so the places run from
     the right. -->
<resources>
  <resource name="minigames\location_4\safe" type="form">
    <models>
      <model name="door" order="0"/>
      <model name="display" order="1"/>
      <model name="rule" order="1"/>
      <model name="display_0" order="2"/>
      <model name="display_1" order="2"/>
      <model name="display_2" order="2"/>
      <model name="display_3" order="2"/>
      <model name="display_4" order="2"/>
      <model name="display_5" order="2"/>
      <model name="key_0" order="3"/>
      <model name="key_1" order="4"/>
      <model name="key_2" order="5"/>
      <model name="key_3" order="6"/>
      <model name="key_4" order="7"/>
      <model name="key_5" order="8"/>
      <model name="key_6" order="9"/>
      <model name="key_7" order="10"/>
      <model name="key_8" order="11"/>
      <model name="key_9" order="12"/>
      <model name="key_c" order="13"/>
      <model name="key_enter" order="14"/>
    </models>
    <shaders>
      <shader name="door" diffuse="minigames\location_4\pictures\safe_door" opacity="minigames\location_4\pictures\safe_door_opacity" clamp="1"/>
      <shader name="display" diffuse="minigames\location_4\pictures\safe_display" opacity="minigames\location_4\pictures\safe_display_opacity" clamp="1"/>
      <shader name="key_0" diffuse="minigames\location_4\pictures\safe_key_0" opacity="minigames\location_4\pictures\safe_key_0_opacity" clamp="1"/>
      <shader name="key_1" diffuse="minigames\location_4\pictures\safe_key_1" opacity="minigames\location_4\pictures\safe_key_1_opacity" clamp="1"/>
      <shader name="key_2" diffuse="minigames\location_4\pictures\safe_key_2" opacity="minigames\location_4\pictures\safe_key_2_opacity" clamp="1"/>
      <shader name="key_3" diffuse="minigames\location_4\pictures\safe_key_3" opacity="minigames\location_4\pictures\safe_key_3_opacity" clamp="1"/>
      <shader name="key_4" diffuse="minigames\location_4\pictures\safe_key_4" opacity="minigames\location_4\pictures\safe_key_4_opacity" clamp="1"/>
      <shader name="key_5" diffuse="minigames\location_4\pictures\safe_key_5" opacity="minigames\location_4\pictures\safe_key_5_opacity" clamp="1"/>
      <shader name="key_6" diffuse="minigames\location_4\pictures\safe_key_6" opacity="minigames\location_4\pictures\safe_key_6_opacity" clamp="1"/>
      <shader name="key_7" diffuse="minigames\location_4\pictures\safe_key_7" opacity="minigames\location_4\pictures\safe_key_7_opacity" clamp="1"/>
      <shader name="key_8" diffuse="minigames\location_4\pictures\safe_key_8" opacity="minigames\location_4\pictures\safe_key_8_opacity" clamp="1"/>
      <shader name="key_9" diffuse="minigames\location_4\pictures\safe_key_9" opacity="minigames\location_4\pictures\safe_key_9_opacity" clamp="1"/>
      <shader name="key_c" diffuse="minigames\location_4\pictures\safe_key_c" opacity="minigames\location_4\pictures\safe_key_c_opacity" clamp="1"/>
      <shader name="key_enter" diffuse="minigames\location_4\pictures\safe_key_enter" opacity="minigames\location_4\pictures\safe_key_enter_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="door" model="door"/>
      <window name="display" model="display"/>
      <static name="rule" model="rule" font_id="4" alignment="cc" color="0.92 0.9 0.82 1" text_id="safe_rule"/>
      <static name="safe_display_0" model="display_0" font_id="2" alignment="cc"/>
      <static name="safe_display_1" model="display_1" font_id="2" alignment="cc"/>
      <static name="safe_display_2" model="display_2" font_id="2" alignment="cc"/>
      <static name="safe_display_3" model="display_3" font_id="2" alignment="cc"/>
      <static name="safe_display_4" model="display_4" font_id="2" alignment="cc"/>
      <static name="safe_display_5" model="display_5" font_id="2" alignment="cc"/>
      <button name="safe_0" model="key_0"/>
      <button name="safe_1" model="key_1"/>
      <button name="safe_2" model="key_2"/>
      <button name="safe_3" model="key_3"/>
      <button name="safe_4" model="key_4"/>
      <button name="safe_5" model="key_5"/>
      <button name="safe_6" model="key_6"/>
      <button name="safe_7" model="key_7"/>
      <button name="safe_8" model="key_8"/>
      <button name="safe_9" model="key_9"/>
      <button name="safe_c" model="key_c"/>
      <button name="safe_enter" model="key_enter"/>
    </form>
  </resource>
</resources>
