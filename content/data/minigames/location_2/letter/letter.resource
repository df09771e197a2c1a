<?xml version="1.0" encoding="UTF-8"?>
<resources>
  <!-- The letter read at the door: a document of the mini-game factory. Its text, set on "text_0",
       runs on along the linked lines below it in dark ink. -->
  <resource name="minigames\location_2\letter\letter" type="form">
    <models>
      <model name="letter" order="0"/>
      <model name="letter_line_0" order="1"/>
      <model name="letter_line_1" order="1"/>
      <model name="letter_line_2" order="1"/>
      <model name="letter_line_3" order="1"/>
      <model name="letter_line_4" order="1"/>
      <model name="letter_line_5" order="1"/>
    </models>
    <shaders>
      <shader name="letter" diffuse="minigames\location_2\letter\pictures\letter" opacity="minigames\location_2\letter\pictures\letter_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="letter" model="letter"/>
      <static name="text_0" model="letter_line_0" font_id="4" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_1" model="letter_line_1" font_id="4" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_2" model="letter_line_2" font_id="4" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_3" model="letter_line_3" font_id="4" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_4" model="letter_line_4" font_id="4" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_5" model="letter_line_5" font_id="4" color="0.2 0.12 0.06 1" link="true"/>
    </form>
  </resource>
</resources>
