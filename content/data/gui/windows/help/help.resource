<?xml version="1.0" encoding="UTF-8"?>
<!-- The help: how to play, and back. -->
<resources>
  <resource name="gui\windows\help" type="form">
    <models>
      <model name="board" order="4"/>
      <model name="title_line" order="5"/>
      <model name="help_text_0_box" order="6"/>
      <model name="help_text_1_box" order="6"/>
      <model name="help_text_2_box" order="6"/>
      <model name="help_text_3_box" order="6"/>
      <model name="help_text_4_box" order="6"/>
      <model name="help_text_5_box" order="6"/>
      <model name="help_text_6_box" order="6"/>
      <model name="return_btn_plate" order="6"/>
      <model name="return_btn_text" order="7"/>
    </models>
    <shaders>
      <shader name="board" diffuse="gui\windows\pictures\board" clamp="1"/>
      <shader name="return_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <static name="title" model="title_line" font_id="2" alignment="cc" text_id="HELP_TITLE"/>
      <static name="help_text_0" model="help_text_0_box" font_id="4" text_id="HELP_TEXT_0"/>
      <static name="help_text_1" model="help_text_1_box" font_id="4" text_id="HELP_TEXT_1"/>
      <static name="help_text_2" model="help_text_2_box" font_id="4" text_id="HELP_TEXT_2"/>
      <static name="help_text_3" model="help_text_3_box" font_id="4" text_id="HELP_TEXT_3"/>
      <static name="help_text_4" model="help_text_4_box" font_id="4" text_id="HELP_TEXT_4"/>
      <static name="help_text_5" model="help_text_5_box" font_id="4" text_id="HELP_TEXT_5"/>
      <static name="help_text_6" model="help_text_6_box" font_id="4" text_id="HELP_TEXT_6"/>
      <button name="return_btn" model="return_btn_plate"/>
      <static name="return_btn_label" model="return_btn_text" font_id="0" alignment="cc" text_id="HELP_RETURN"/>
    </form>
  </resource>
</resources>
