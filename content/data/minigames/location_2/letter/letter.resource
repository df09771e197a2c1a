<?xml version="1.0" encoding="UTF-8"?>
<resources>
  <!-- The letter read at the door: a document of the mini-game factory. -->
  <resource name="minigames\location_2\letter\letter" type="form">
    <models>
      <model name="letter" order="0"/>
      <model name="text_0" order="1"/>
    </models>
    <shaders>
      <shader name="letter" diffuse="minigames\location_2\letter\pictures\letter" opacity="minigames\location_2\letter\pictures\letter_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="letter" model="letter"/>
      <static name="text_0" model="text_0" font_id="4"/>
    </form>
  </resource>
</resources>
