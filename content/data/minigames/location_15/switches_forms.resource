<?xml version="1.0" encoding="UTF-8"?>
<!-- The fuse board of the boiler room: five switches, each under a red lamp. -->
<resources>
  <resource name="minigames\location_15\switches\switches" type="form">
    <models>
      <model name="board" order="0"/>
      <model name="switch_off_0" order="1"/>
      <model name="switch_on_0" order="2"/>
      <model name="light_0" order="3"/>
      <model name="light_red_0" order="4"/>
      <model name="switch_off_1" order="5"/>
      <model name="switch_on_1" order="6"/>
      <model name="light_1" order="7"/>
      <model name="light_red_1" order="8"/>
      <model name="switch_off_2" order="9"/>
      <model name="switch_on_2" order="10"/>
      <model name="light_2" order="11"/>
      <model name="light_red_2" order="12"/>
      <model name="switch_off_3" order="13"/>
      <model name="switch_on_3" order="14"/>
      <model name="light_3" order="15"/>
      <model name="light_red_3" order="16"/>
      <model name="switch_off_4" order="17"/>
      <model name="switch_on_4" order="18"/>
      <model name="light_4" order="19"/>
      <model name="light_red_4" order="20"/>
    </models>
    <shaders>
      <shader name="board" diffuse="minigames\location_15\pictures\board" opacity="minigames\location_15\pictures\board_opacity" clamp="1"/>
      <shader name="switch_off_0" diffuse="minigames\location_15\pictures\lever_down" opacity="minigames\location_15\pictures\lever_down_opacity" clamp="1"/>
      <shader name="switch_on_0" diffuse="minigames\location_15\pictures\lever_up" opacity="minigames\location_15\pictures\lever_up_opacity" clamp="1"/>
      <shader name="light_0" diffuse="minigames\location_15\pictures\lamp_dark" opacity="minigames\location_15\pictures\lamp_dark_opacity" clamp="1"/>
      <shader name="light_red_0" diffuse="minigames\location_15\pictures\lamp_red" opacity="minigames\location_15\pictures\lamp_red_opacity" clamp="1"/>
      <shader name="switch_off_1" diffuse="minigames\location_15\pictures\lever_down" opacity="minigames\location_15\pictures\lever_down_opacity" clamp="1"/>
      <shader name="switch_on_1" diffuse="minigames\location_15\pictures\lever_up" opacity="minigames\location_15\pictures\lever_up_opacity" clamp="1"/>
      <shader name="light_1" diffuse="minigames\location_15\pictures\lamp_dark" opacity="minigames\location_15\pictures\lamp_dark_opacity" clamp="1"/>
      <shader name="light_red_1" diffuse="minigames\location_15\pictures\lamp_red" opacity="minigames\location_15\pictures\lamp_red_opacity" clamp="1"/>
      <shader name="switch_off_2" diffuse="minigames\location_15\pictures\lever_down" opacity="minigames\location_15\pictures\lever_down_opacity" clamp="1"/>
      <shader name="switch_on_2" diffuse="minigames\location_15\pictures\lever_up" opacity="minigames\location_15\pictures\lever_up_opacity" clamp="1"/>
      <shader name="light_2" diffuse="minigames\location_15\pictures\lamp_dark" opacity="minigames\location_15\pictures\lamp_dark_opacity" clamp="1"/>
      <shader name="light_red_2" diffuse="minigames\location_15\pictures\lamp_red" opacity="minigames\location_15\pictures\lamp_red_opacity" clamp="1"/>
      <shader name="switch_off_3" diffuse="minigames\location_15\pictures\lever_down" opacity="minigames\location_15\pictures\lever_down_opacity" clamp="1"/>
      <shader name="switch_on_3" diffuse="minigames\location_15\pictures\lever_up" opacity="minigames\location_15\pictures\lever_up_opacity" clamp="1"/>
      <shader name="light_3" diffuse="minigames\location_15\pictures\lamp_dark" opacity="minigames\location_15\pictures\lamp_dark_opacity" clamp="1"/>
      <shader name="light_red_3" diffuse="minigames\location_15\pictures\lamp_red" opacity="minigames\location_15\pictures\lamp_red_opacity" clamp="1"/>
      <shader name="switch_off_4" diffuse="minigames\location_15\pictures\lever_down" opacity="minigames\location_15\pictures\lever_down_opacity" clamp="1"/>
      <shader name="switch_on_4" diffuse="minigames\location_15\pictures\lever_up" opacity="minigames\location_15\pictures\lever_up_opacity" clamp="1"/>
      <shader name="light_4" diffuse="minigames\location_15\pictures\lamp_dark" opacity="minigames\location_15\pictures\lamp_dark_opacity" clamp="1"/>
      <shader name="light_red_4" diffuse="minigames\location_15\pictures\lamp_red" opacity="minigames\location_15\pictures\lamp_red_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <window name="switch_off_0" model="switch_off_0"/>
      <window name="switch_on_0" model="switch_on_0"/>
      <window name="light_0" model="light_0"/>
      <window name="light_red_0" model="light_red_0"/>
      <window name="switch_off_1" model="switch_off_1"/>
      <window name="switch_on_1" model="switch_on_1"/>
      <window name="light_1" model="light_1"/>
      <window name="light_red_1" model="light_red_1"/>
      <window name="switch_off_2" model="switch_off_2"/>
      <window name="switch_on_2" model="switch_on_2"/>
      <window name="light_2" model="light_2"/>
      <window name="light_red_2" model="light_red_2"/>
      <window name="switch_off_3" model="switch_off_3"/>
      <window name="switch_on_3" model="switch_on_3"/>
      <window name="light_3" model="light_3"/>
      <window name="light_red_3" model="light_red_3"/>
      <window name="switch_off_4" model="switch_off_4"/>
      <window name="switch_on_4" model="switch_on_4"/>
      <window name="light_4" model="light_4"/>
      <window name="light_red_4" model="light_red_4"/>
    </form>
  </resource>
</resources>
