<?xml version="1.0" encoding="UTF-8"?>
<!-- The telephone of the porter's lodge: a keypad of ten digits under a number window. -->
<resources>
  <resource name="minigames\location_2\phone" type="form">
    <models>
      <model name="body" order="0"/>
      <model name="field" order="1"/>
      <model name="field_text" order="2"/>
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
    </models>
    <shaders>
      <shader name="body" diffuse="minigames\location_2\pictures\phone_body" opacity="minigames\location_2\pictures\phone_body_opacity" clamp="1"/>
      <shader name="field" diffuse="minigames\location_2\pictures\field" opacity="minigames\location_2\pictures\field_opacity" clamp="1"/>
      <shader name="key_0" diffuse="minigames\location_2\pictures\key_0" opacity="minigames\location_2\pictures\key_0_opacity" clamp="1"/>
      <shader name="key_1" diffuse="minigames\location_2\pictures\key_1" opacity="minigames\location_2\pictures\key_1_opacity" clamp="1"/>
      <shader name="key_2" diffuse="minigames\location_2\pictures\key_2" opacity="minigames\location_2\pictures\key_2_opacity" clamp="1"/>
      <shader name="key_3" diffuse="minigames\location_2\pictures\key_3" opacity="minigames\location_2\pictures\key_3_opacity" clamp="1"/>
      <shader name="key_4" diffuse="minigames\location_2\pictures\key_4" opacity="minigames\location_2\pictures\key_4_opacity" clamp="1"/>
      <shader name="key_5" diffuse="minigames\location_2\pictures\key_5" opacity="minigames\location_2\pictures\key_5_opacity" clamp="1"/>
      <shader name="key_6" diffuse="minigames\location_2\pictures\key_6" opacity="minigames\location_2\pictures\key_6_opacity" clamp="1"/>
      <shader name="key_7" diffuse="minigames\location_2\pictures\key_7" opacity="minigames\location_2\pictures\key_7_opacity" clamp="1"/>
      <shader name="key_8" diffuse="minigames\location_2\pictures\key_8" opacity="minigames\location_2\pictures\key_8_opacity" clamp="1"/>
      <shader name="key_9" diffuse="minigames\location_2\pictures\key_9" opacity="minigames\location_2\pictures\key_9_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="body" model="body"/>
      <window name="field" model="field"/>
      <static name="input_field" model="field_text" font_id="2"/>
      <button name="0" model="key_0"/>
      <button name="1" model="key_1"/>
      <button name="2" model="key_2"/>
      <button name="3" model="key_3"/>
      <button name="4" model="key_4"/>
      <button name="5" model="key_5"/>
      <button name="6" model="key_6"/>
      <button name="7" model="key_7"/>
      <button name="8" model="key_8"/>
      <button name="9" model="key_9"/>
    </form>
  </resource>
</resources>
