<?xml version="1.0" encoding="UTF-8"?>
<!-- The credits: the people of the study under a starry sky for six seconds, the length of the
     backdrop's "working" animation; then the prompt to continue. -->
<resources>
  <resource name="gui\credits\credits" type="form">
    <models>
      <model name="backdrop" order="20">
        <state name="working" frames="0 29" speed="6"/>
      </model>
      <model name="line_0" order="21"/>
      <model name="line_1" order="21"/>
      <model name="line_2" order="21"/>
      <model name="line_3" order="21"/>
      <model name="line_4" order="21"/>
      <model name="line_5" order="21"/>
    </models>
    <shaders>
      <shader name="backdrop" diffuse="gui\credits\pictures\backdrop" clamp="1"/>
    </shaders>
    <form>
      <window name="backdrop" model="backdrop"/>
      <static name="credits_0" model="line_0" font_id="2" text_id="CREDITS_0"/>
      <static name="credits_1" model="line_1" font_id="0" text_id="CREDITS_1"/>
      <static name="credits_2" model="line_2" font_id="0" text_id="CREDITS_2"/>
      <static name="credits_3" model="line_3" font_id="0" text_id="CREDITS_3"/>
      <static name="credits_4" model="line_4" font_id="0" text_id="CREDITS_4"/>
      <static name="credits_5" model="line_5" font_id="0" text_id="CREDITS_5"/>
    </form>
  </resource>
</resources>
