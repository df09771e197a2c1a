<?xml version="1.0" encoding="UTF-8"?>
<!-- A page of the chief's notebook; hidden ink ("inking") comes out on it a moment after it opens. -->
<resources>
  <resource name="minigames\location_12\notebook_chief\notebook_chief" type="form">
    <models>
      <model name="page" order="0"/>
      <model name="text_area" order="1"/>
      <model name="inking" order="2"/>
    </models>
    <shaders>
      <shader name="page" diffuse="minigames\location_12\pictures\page" opacity="minigames\location_12\pictures\page_opacity" clamp="1"/>
      <shader name="inking" diffuse="minigames\location_12\pictures\ink" opacity="minigames\location_12\pictures\ink_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="page" model="page"/>
      <static name="text_0" model="text_area" font_id="0"/>
      <window name="inking" model="inking"/>
    </form>
  </resource>
</resources>
