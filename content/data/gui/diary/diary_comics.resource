<?xml version="1.0" encoding="UTF-8"?>
<!-- The comics viewer of the story page: one picture per comics page on the right page, its caption on the left page. -->
<resources>
  <resource name="gui\diary\diary_comics" type="form">
    <models>
      <model name="comics_1" order="5"/>
      <model name="comics_2" order="5"/>
      <model name="comics_line_0" order="5"/>
      <model name="comics_line_1" order="5"/>
      <model name="comics_line_2" order="5"/>
      <model name="comics_line_3" order="5"/>
      <model name="comics_line_4" order="5"/>
      <model name="comics_line_5" order="5"/>
    </models>
    <shaders>
      <shader name="comics_1" diffuse="gui\diary\pictures\comics_1" clamp="1"/>
      <shader name="comics_2" diffuse="gui\diary\pictures\comics_2" clamp="1"/>
    </shaders>
    <form>
      <window name="comics_1" model="comics_1"/>
      <window name="comics_2" model="comics_2"/>
      <static name="comics_text_00" model="comics_line_0" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="comics_text_01" model="comics_line_1" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="comics_text_02" model="comics_line_2" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="comics_text_03" model="comics_line_3" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="comics_text_04" model="comics_line_4" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
      <static name="comics_text_05" model="comics_line_5" font_id="4" link="true" color="0.2 0.12 0.06 1"/>
    </form>
  </resource>
</resources>
