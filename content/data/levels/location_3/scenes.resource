<?xml version="1.0" encoding="UTF-8"?>
<!-- The scenes of the level. -->
<resources>
  <!-- The attic: a locked chest with the crown in it and a painting. -->
  <resource name="levels\location_3\location_3" type="scene">
    <models>
      <model name="b_room" order="0"/>
      <model name="i_chest" order="10"/>
      <model name="i_crown" order="11"/>
      <model name="i_painting" order="12"/>
    </models>
    <shaders>
      <shader name="b_room" diffuse="levels\location_3\pictures\attic" clamp="1"/>
      <shader name="i_chest" diffuse="levels\location_3\pictures\chest" opacity="levels\location_3\pictures\chest_opacity" clamp="1"/>
      <shader name="i_crown" diffuse="levels\location_3\pictures\crown" opacity="levels\location_3\pictures\crown_opacity" clamp="1"/>
      <shader name="i_painting" diffuse="levels\location_3\pictures\painting" opacity="levels\location_3\pictures\painting_opacity" clamp="1"/>
    </shaders>
  </resource>
  <!-- The painting up close; its first model is its frame. -->
  <resource name="levels\location_3\painting_view" type="scene">
    <models>
      <model name="b_frame" order="0"/>
      <model name="i_back" order="10"/>
    </models>
    <shaders>
      <shader name="b_frame" diffuse="levels\location_3\pictures\painting" opacity="levels\location_3\pictures\painting_opacity" clamp="1"/>
      <shader name="i_back" diffuse="levels\location_3\pictures\back" opacity="levels\location_3\pictures\back_opacity" clamp="1"/>
    </shaders>
  </resource>
</resources>
