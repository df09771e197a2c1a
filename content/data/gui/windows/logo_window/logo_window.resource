<?xml version="1.0" encoding="UTF-8"?>
<!-- The start-up logo: the emblem on a white screen for three seconds, the length of the white
     background's "working" animation; the pointer comes back in its last ten frames. -->
<resources>
  <resource name="gui\windows\logo_window\logo_window" type="form">
    <models>
      <model name="white_background" order="0">
        <state name="working" frames="0 29" speed="3"/>
      </model>
      <model name="logo" order="1"/>
    </models>
    <shaders>
      <shader name="logo" diffuse="gui\windows\logo_window\pictures\logo" opacity="gui\windows\logo_window\pictures\logo_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="white_background" model="white_background"/>
      <window name="logo" model="logo"/>
    </form>
  </resource>
</resources>
