<?xml version="1.0" encoding="UTF-8"?>
<!-- A page of the chief's notebook; hidden ink ("inking") comes out on it a moment after it opens.
     The text, set on "text_0", runs on along the linked lines in dark ink. -->
<resources>
  <resource name="minigames\location_12\notebook_chief\notebook_chief" type="form">
    <models>
      <model name="page" order="0"/>
      <model name="notebook_line_0" order="1"/>
      <model name="notebook_line_1" order="1"/>
      <model name="notebook_line_2" order="1"/>
      <model name="inking" order="2"/>
    </models>
    <shaders>
      <shader name="page" diffuse="minigames\location_12\pictures\page" opacity="minigames\location_12\pictures\page_opacity" clamp="1"/>
      <shader name="inking" diffuse="minigames\location_12\pictures\ink" opacity="minigames\location_12\pictures\ink_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="page" model="page"/>
      <static name="text_0" model="notebook_line_0" font_id="0" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_1" model="notebook_line_1" font_id="0" color="0.2 0.12 0.06 1" link="true"/>
      <static name="text_2" model="notebook_line_2" font_id="0" color="0.2 0.12 0.06 1" link="true"/>
      <window name="inking" model="inking"/>
    </form>
  </resource>
</resources>
