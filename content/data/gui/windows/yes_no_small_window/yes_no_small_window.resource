<?xml version="1.0" encoding="UTF-8"?>
<!-- The question box: a title, three lines of text, "yes" and "no". -->
<resources>
  <resource name="gui\windows\yes_no_small_window" type="form">
    <models>
      <model name="panel" order="10"/>
      <model name="title_line" order="11"/>
      <model name="text_line_0" order="11"/>
      <model name="text_line_1" order="11"/>
      <model name="text_line_2" order="11"/>
      <model name="yes_plate" order="11"/>
      <model name="yes_text" order="12"/>
      <model name="no_plate" order="11"/>
      <model name="no_text" order="12"/>
    </models>
    <shaders>
      <shader name="panel" diffuse="gui\windows\pictures\panel" clamp="1"/>
      <shader name="yes_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="no_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="panel" model="panel"/>
      <static name="title_text_0" model="title_line" font_id="2"/>
      <static name="main_text_0" model="text_line_0" font_id="4" link="true"/>
      <static name="main_text_1" model="text_line_1" font_id="4" link="true"/>
      <static name="main_text_2" model="text_line_2" font_id="4" link="true"/>
      <button name="yes" model="yes_plate"/>
      <static name="yes_label" model="yes_text" font_id="0" text_id="BUTTON_YES"/>
      <button name="no" model="no_plate"/>
      <static name="no_label" model="no_text" font_id="0" text_id="BUTTON_NO"/>
    </form>
  </resource>
</resources>
