<?xml version="1.0" encoding="UTF-8"?>
<!-- The records: the study's book of records and ok. -->
<resources>
  <resource name="gui\windows\records" type="form">
    <models>
      <model name="board" order="4"/>
      <model name="title_line" order="5"/>
      <model name="records_text_0_box" order="6"/>
      <model name="records_text_1_box" order="6"/>
      <model name="records_text_2_box" order="6"/>
      <model name="records_text_3_box" order="6"/>
      <model name="records_text_4_box" order="6"/>
      <model name="ok_btn_plate" order="6"/>
      <model name="ok_btn_text" order="7"/>
    </models>
    <shaders>
      <shader name="board" diffuse="gui\windows\pictures\board" clamp="1"/>
      <shader name="ok_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <static name="title" model="title_line" font_id="2" alignment="cc" text_id="RECORDS_TITLE"/>
      <static name="records_text_0" model="records_text_0_box" font_id="0" text_id="RECORDS_TEXT_0"/>
      <static name="records_text_1" model="records_text_1_box" font_id="0" text_id="RECORDS_TEXT_1"/>
      <static name="records_text_2" model="records_text_2_box" font_id="0" text_id="RECORDS_TEXT_2"/>
      <static name="records_text_3" model="records_text_3_box" font_id="0" text_id="RECORDS_TEXT_3"/>
      <static name="records_text_4" model="records_text_4_box" font_id="0" text_id="RECORDS_TEXT_4"/>
      <button name="ok_btn" model="ok_btn_plate"/>
      <static name="ok_btn_label" model="ok_btn_text" font_id="0" alignment="cc" text_id="BUTTON_OK"/>
    </form>
  </resource>
</resources>
