<?xml version="1.0" encoding="UTF-8"?>
<!-- The scheme: what is known of it on the left page, the plan on the right page. -->
<resources>
  <resource name="gui\diary\diary_scheme" type="form">
    <models>
      <model name="title" order="5"/>
      <model name="line_0" order="5"/>
      <model name="line_1" order="5"/>
      <model name="line_2" order="5"/>
      <model name="line_3" order="5"/>
      <model name="line_4" order="5"/>
      <model name="line_5" order="5"/>
      <model name="plan" order="5"/>
    </models>
    <shaders>
      <shader name="plan" diffuse="gui\diary\pictures\plan" opacity="gui\diary\pictures\plan_opacity" clamp="1"/>
    </shaders>
    <form>
      <static name="scheme_title" model="title" font_id="2" color="0.35 0.18 0.08 1" text_id="diary_scheme_title"/>
      <static name="scheme_text_00" model="line_0" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="scheme_text_01" model="line_1" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="scheme_text_02" model="line_2" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="scheme_text_03" model="line_3" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="scheme_text_04" model="line_4" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="scheme_text_05" model="line_5" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <window name="scheme_plan" model="plan"/>
    </form>
  </resource>
</resources>
