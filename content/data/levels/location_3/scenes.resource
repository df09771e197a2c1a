<?xml version="1.0" encoding="UTF-8"?>
<!-- The scenes of the level. -->
<resources>
  <!-- The attic: a locked chest with the crown in it, a painting and a wall safe. -->
  <resource name="levels\location_3\location_3" type="scene">
    <models>
      <model name="b_room" order="0"/>
      <model name="i_chest" order="10"/>
      <model name="i_crown" order="11"/>
      <model name="i_painting" order="12"/>
      <model name="i_safe" order="13"/>
      <model name="f_safe_open" order="14"/>
    </models>
    <shaders>
      <shader name="b_room" diffuse="levels\location_3\pictures\attic" clamp="1"/>
      <shader name="i_chest" diffuse="levels\location_3\pictures\chest" opacity="levels\location_3\pictures\chest_opacity" clamp="1"/>
      <shader name="i_crown" diffuse="levels\location_3\pictures\crown" opacity="levels\location_3\pictures\crown_opacity" clamp="1"/>
      <shader name="i_painting" diffuse="levels\location_3\pictures\painting" opacity="levels\location_3\pictures\painting_opacity" clamp="1"/>
      <shader name="i_safe" diffuse="levels\location_3\pictures\safe" opacity="levels\location_3\pictures\safe_opacity" clamp="1"/>
      <shader name="f_safe_open" diffuse="levels\location_3\pictures\safe_open" opacity="levels\location_3\pictures\safe_open_opacity" clamp="1"/>
    </shaders>
  </resource>
  <!-- The painting up close; its first model is its frame. A label in the frame holds the safe's number. -->
  <resource name="levels\location_3\painting_view" type="scene">
    <models>
      <model name="b_frame" order="0"/>
      <model name="i_back" order="10"/>
      <model name="f_label" order="11"/>
    </models>
    <shaders>
      <shader name="b_frame" diffuse="levels\location_3\pictures\painting" opacity="levels\location_3\pictures\painting_opacity" clamp="1"/>
      <shader name="i_back" diffuse="levels\location_3\pictures\back" opacity="levels\location_3\pictures\back_opacity" clamp="1"/>
      <shader name="f_label" diffuse="levels\location_3\pictures\label" opacity="levels\location_3\pictures\label_opacity" clamp="1"/>
    </shaders>
  </resource>
</resources>
