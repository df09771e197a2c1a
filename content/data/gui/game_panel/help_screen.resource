<?xml version="1.0" encoding="UTF-8"?>
<!-- The tutorial popup: a note with seven lines beside the thing it points at, with a moving arrow on the side of the target. Authored around its origin: the panel moves it beside its target. -->
<resources>
  <resource name="gui\game_panel\help_screen" type="form">
    <models>
      <model name="box" order="30"/>
      <model name="frame" order="30"/>
      <model name="help_arrow_left" order="31"><state name="moving" frames="0 8" speed="1" loop="1"/></model>
      <model name="help_arrow_right" order="31"><state name="moving" frames="0 8" speed="1" loop="1"/></model>
      <model name="line_0" order="32"/>
      <model name="line_1" order="32"/>
      <model name="line_2" order="32"/>
      <model name="line_3" order="32"/>
      <model name="line_4" order="32"/>
      <model name="line_5" order="32"/>
      <model name="line_6" order="32"/>
    </models>
    <shaders>
      <shader name="frame" diffuse="gui\game_panel\pictures\help_frame" opacity="gui\game_panel\pictures\help_frame_opacity" clamp="1"/>
      <shader name="help_arrow_left" diffuse="gui\game_panel\pictures\help_arrow_left" opacity="gui\game_panel\pictures\help_arrow_left_opacity" clamp="1"/>
      <shader name="help_arrow_right" diffuse="gui\game_panel\pictures\help_arrow_right" opacity="gui\game_panel\pictures\help_arrow_right_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="box" model="box"/>
      <window name="help_frame" model="frame"/>
      <window name="help_arrow_left" model="help_arrow_left"/>
      <window name="help_arrow_right" model="help_arrow_right"/>
      <static name="help_text_0" model="line_0" font_id="4" link="true"/>
      <static name="help_text_1" model="line_1" font_id="4" link="true"/>
      <static name="help_text_2" model="line_2" font_id="4" link="true"/>
      <static name="help_text_3" model="line_3" font_id="4" link="true"/>
      <static name="help_text_4" model="line_4" font_id="4" link="true"/>
      <static name="help_text_5" model="line_5" font_id="4" link="true"/>
      <static name="help_text_6" model="line_6" font_id="4" link="true"/>
    </form>
  </resource>
</resources>
