<?xml version="1.0" encoding="UTF-8"?>
<!-- The stone rings of the chapel door: four rings of one picture, whose quarters at home lie by the corner stones of their colours; a ring's animation "main" turns it once round counter-clockwise in 100 frames, home at frame 0. -->
<resources>
  <resource name="minigames\location_8\circles\circles" type="form">
    <models>
      <model name="door" order="0"/>
      <model name="circle_1" order="1"><state name="main" frames="0 100" speed="1"/></model>
      <model name="circle_2" order="2"><state name="main" frames="0 100" speed="1"/></model>
      <model name="circle_3" order="3"><state name="main" frames="0 100" speed="1"/></model>
      <model name="circle_4" order="4"><state name="main" frames="0 100" speed="1"/></model>
    </models>
    <shaders>
      <shader name="door" diffuse="minigames\location_8\pictures\door" opacity="minigames\location_8\pictures\door_opacity" clamp="1"/>
      <shader name="circle_1" diffuse="minigames\location_8\pictures\mosaic" opacity="minigames\location_8\pictures\mosaic_opacity" clamp="1"/>
      <shader name="circle_2" diffuse="minigames\location_8\pictures\mosaic" opacity="minigames\location_8\pictures\mosaic_opacity" clamp="1"/>
      <shader name="circle_3" diffuse="minigames\location_8\pictures\mosaic" opacity="minigames\location_8\pictures\mosaic_opacity" clamp="1"/>
      <shader name="circle_4" diffuse="minigames\location_8\pictures\mosaic" opacity="minigames\location_8\pictures\mosaic_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="door" model="door"/>
      <window name="circle_1" model="circle_1"/>
      <window name="circle_2" model="circle_2"/>
      <window name="circle_3" model="circle_3"/>
      <window name="circle_4" model="circle_4"/>
    </form>
  </resource>
</resources>
