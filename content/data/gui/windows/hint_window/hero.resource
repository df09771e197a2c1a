<?xml version="1.0" encoding="UTF-8"?>
<!-- The hero's speech window: a bubble with three text lines; a phrase that does not fit on the first
     line runs on along the linked ones. The bubble is an element's model, so that it is drawn in the
     window's place in the window tree, above the location. -->
<resources>
  <resource name="gui\windows\hint_window\hero" type="form">
    <models>
      <model name="bubble" order="0"/>
      <model name="line_0" order="1"/>
      <model name="line_1" order="2"/>
      <model name="line_2" order="3"/>
    </models>
    <shaders>
      <shader name="bubble" diffuse="gui\windows\hint_window\pictures\bubble" opacity="gui\windows\hint_window\pictures\bubble_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="bubble" model="bubble"/>
      <static name="string_0" model="line_0" font_id="1" link="true"/>
      <static name="string_1" model="line_1" font_id="1" link="true"/>
      <static name="string_2" model="line_2" font_id="1" link="true"/>
    </form>
  </resource>
</resources>
