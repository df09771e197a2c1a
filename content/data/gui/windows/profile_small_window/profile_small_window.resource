<?xml version="1.0" encoding="UTF-8"?>
<!-- The enter-name dialog: a title, two lines of text, the name field, ok and cancel. -->
<resources>
  <resource name="gui\windows\profile_small_window" type="form">
    <models>
      <model name="panel" order="10"/>
      <model name="title_line" order="11"/>
      <model name="text_line_0" order="11"/>
      <model name="text_line_1" order="11"/>
      <model name="name_field" order="11"/>
      <model name="ok_btn_plate" order="11"/>
      <model name="ok_btn_text" order="12"/>
      <model name="cancel_btn_plate" order="11"/>
      <model name="cancel_btn_text" order="12"/>
    </models>
    <shaders>
      <shader name="panel" diffuse="gui\windows\pictures\panel" clamp="1"/>
      <shader name="name_field" diffuse="gui\windows\pictures\field" clamp="1"/>
      <shader name="ok_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="cancel_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="panel" model="panel"/>
      <static name="title_text_0" model="title_line" font_id="2"/>
      <static name="main_text_0" model="text_line_0" font_id="4" link="true"/>
      <static name="main_text_1" model="text_line_1" font_id="4" link="true"/>
      <editbox name="edit_box_name" model="name_field" font_id="0" text_width="340" text_offset="8 6"/>
      <button name="ok_btn" model="ok_btn_plate"/>
      <static name="ok_btn_label" model="ok_btn_text" font_id="0" text_id="BUTTON_OK"/>
      <button name="cancel_btn" model="cancel_btn_plate"/>
      <static name="cancel_btn_label" model="cancel_btn_text" font_id="0" text_id="BUTTON_CANCEL"/>
    </form>
  </resource>
</resources>
