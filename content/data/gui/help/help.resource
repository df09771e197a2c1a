<?xml version="1.0" encoding="UTF-8"?>
<!-- The help of the game menu: how to play, on one board (the same lines as the main menu's help), closed by "OK". -->
<resources>
  <resource name="gui\help\help" type="form">
    <models>
      <model name="board" order="40"/>
      <model name="title" order="41"/>
      <model name="line_0" order="41"/>
      <model name="line_1" order="41"/>
      <model name="line_2" order="41"/>
      <model name="line_3" order="41"/>
      <model name="line_4" order="41"/>
      <model name="line_5" order="41"/>
      <model name="line_6" order="41"/>
      <model name="ok_plate" order="41"/>
      <model name="ok_label" order="42"/>
    </models>
    <shaders>
      <shader name="board" diffuse="gui\windows\pictures\panel" clamp="1"/>
      <shader name="ok_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <static name="help_title" model="title" font_id="2" alignment="cc" text_id="help_title"/>
      <static name="help_text_0" model="line_0" font_id="4" text_id="help_text_0"/>
      <static name="help_text_1" model="line_1" font_id="4" text_id="help_text_1"/>
      <static name="help_text_2" model="line_2" font_id="4" text_id="help_text_2"/>
      <static name="help_text_3" model="line_3" font_id="4" text_id="help_text_3"/>
      <static name="help_text_4" model="line_4" font_id="4" text_id="help_text_4"/>
      <static name="help_text_5" model="line_5" font_id="4" text_id="help_text_5"/>
      <static name="help_text_6" model="line_6" font_id="4" text_id="help_text_6"/>
      <button name="ok_btn" model="ok_plate"/>
      <static name="ok_label" model="ok_label" font_id="0" alignment="cc" text_id="button_ok"/>
    </form>
  </resource>
</resources>
