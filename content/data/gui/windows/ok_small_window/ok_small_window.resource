<?xml version="1.0" encoding="UTF-8"?>
<!-- The notice box: a title, three lines of text and "ok". -->
<resources>
  <resource name="gui\windows\ok_small_window" type="form">
    <models>
      <model name="panel" order="10"/>
      <model name="title_line" order="11"/>
      <model name="text_line_0" order="11"/>
      <model name="text_line_1" order="11"/>
      <model name="text_line_2" order="11"/>
      <model name="ok_plate" order="11"/>
      <model name="ok_text" order="12"/>
    </models>
    <shaders>
      <shader name="panel" diffuse="gui\windows\pictures\panel" clamp="1"/>
      <shader name="ok_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="panel" model="panel"/>
      <static name="title_text_0" model="title_line" font_id="2"/>
      <static name="main_text_0" model="text_line_0" font_id="4" link="true"/>
      <static name="main_text_1" model="text_line_1" font_id="4" link="true"/>
      <static name="main_text_2" model="text_line_2" font_id="4" link="true"/>
      <button name="ok" model="ok_plate"/>
      <static name="ok_label" model="ok_text" font_id="0" text_id="BUTTON_OK"/>
    </form>
  </resource>
</resources>
