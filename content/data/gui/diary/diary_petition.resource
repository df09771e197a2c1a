<?xml version="1.0" encoding="UTF-8"?>
<!-- The petition: its text on the left page, what the latest stage adds and the signatures gathered on the right page. -->
<resources>
  <resource name="gui\diary\diary_petition" type="form">
    <models>
      <model name="title" order="5"/>
      <model name="line_0" order="5"/>
      <model name="line_1" order="5"/>
      <model name="line_2" order="5"/>
      <model name="line_3" order="5"/>
      <model name="line_4" order="5"/>
      <model name="line_5" order="5"/>
      <model name="line_6" order="5"/>
      <model name="line_7" order="5"/>
      <model name="stage_line_0" order="5"/>
      <model name="stage_line_1" order="5"/>
      <model name="stage_line_2" order="5"/>
      <model name="stage_line_3" order="5"/>
      <model name="sign_0" order="5"/>
      <model name="sign_1" order="5"/>
      <model name="sign_2" order="5"/>
      <model name="sign_3" order="5"/>
      <model name="sign_4" order="5"/>
    </models>
    <shaders>
      <shader name="sign_0" diffuse="gui\diary\pictures\sign_0" opacity="gui\diary\pictures\sign_0_opacity" clamp="1"/>
      <shader name="sign_1" diffuse="gui\diary\pictures\sign_1" opacity="gui\diary\pictures\sign_1_opacity" clamp="1"/>
      <shader name="sign_2" diffuse="gui\diary\pictures\sign_2" opacity="gui\diary\pictures\sign_2_opacity" clamp="1"/>
      <shader name="sign_3" diffuse="gui\diary\pictures\sign_3" opacity="gui\diary\pictures\sign_3_opacity" clamp="1"/>
      <shader name="sign_4" diffuse="gui\diary\pictures\sign_4" opacity="gui\diary\pictures\sign_4_opacity" clamp="1"/>
    </shaders>
    <form>
      <static name="petition_text_00" model="title" font_id="2" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_00" model="line_0" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_01" model="line_1" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_02" model="line_2" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_03" model="line_3" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_04" model="line_4" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_05" model="line_5" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_06" model="line_6" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_07" model="line_7" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_08" model="stage_line_0" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_09" model="stage_line_1" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_10" model="stage_line_2" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="petition_additional_text_11" model="stage_line_3" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <window name="sign_0" model="sign_0"/>
      <window name="sign_1" model="sign_1"/>
      <window name="sign_2" model="sign_2"/>
      <window name="sign_3" model="sign_3"/>
      <window name="sign_4" model="sign_4"/>
    </form>
  </resource>
</resources>
