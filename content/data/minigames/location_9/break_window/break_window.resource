<?xml version="1.0" encoding="UTF-8"?>
<!-- Break window of location 9: a yard with a fence and a house window; the stone starts at its "xyz" and flies through the game's own camera, whose view is "bbox". -->
<resources>
  <resource name="minigames\location_9\break_window\break_window" type="form">
    <models>
      <model name="background" order="0"/>
      <model name="bbox" order="1"/>
      <model name="window_0" order="2"/>
      <model name="window_1" order="3"/>
      <model name="window_2" order="4"/>
      <model name="fence" order="5"/>
      <model name="stone" order="6"/>
      <model name="arrow" order="7"/>
      <model name="indicator" order="8"/>
      <model name="indicator_full" order="9"><state name="main" frames="0 1" speed="1.2"/></model>
      <model name="boom" order="10"/>
      <model name="frame" order="11"/>
    </models>
    <shaders>
      <shader name="background" diffuse="minigames\location_9\break_window\pictures\yard" clamp="1"/>
      <shader name="bbox" diffuse="minigames\location_9\break_window\pictures\yard" clamp="1"/>
      <shader name="window_0" diffuse="minigames\location_9\break_window\pictures\window_whole" opacity="minigames\location_9\break_window\pictures\window_whole_opacity" clamp="1"/>
      <shader name="window_1" diffuse="minigames\location_9\break_window\pictures\window_cracked" opacity="minigames\location_9\break_window\pictures\window_cracked_opacity" clamp="1"/>
      <shader name="window_2" diffuse="minigames\location_9\break_window\pictures\window_broken" opacity="minigames\location_9\break_window\pictures\window_broken_opacity" clamp="1"/>
      <shader name="fence" diffuse="minigames\location_9\break_window\pictures\fence" opacity="minigames\location_9\break_window\pictures\fence_opacity" clamp="1"/>
      <shader name="stone" diffuse="minigames\location_9\break_window\pictures\stone" opacity="minigames\location_9\break_window\pictures\stone_opacity" clamp="1"/>
      <shader name="arrow" diffuse="minigames\location_9\break_window\pictures\arrow" opacity="minigames\location_9\break_window\pictures\arrow_opacity" clamp="1"/>
      <shader name="indicator" diffuse="minigames\location_9\break_window\pictures\meter" opacity="minigames\location_9\break_window\pictures\meter_opacity" clamp="1"/>
      <shader name="indicator_full" diffuse="minigames\location_9\break_window\pictures\meter_full" opacity="minigames\location_9\break_window\pictures\meter_full_opacity" clamp="1"/>
      <shader name="boom" diffuse="minigames\location_9\break_window\pictures\boom" opacity="minigames\location_9\break_window\pictures\boom_opacity" clamp="1"/>
      <shader name="frame" diffuse="minigames\location_9\break_window\pictures\frame" opacity="minigames\location_9\break_window\pictures\frame_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="background" model="background"/>
      <window name="bbox" model="bbox"/>
      <window name="window_0" model="window_0"/>
      <window name="window_1" model="window_1"/>
      <window name="window_2" model="window_2"/>
      <window name="fence" model="fence"/>
      <window name="stone" model="stone" xyz="120,120,0"/>
      <window name="arrow" model="arrow"/>
      <window name="indicator" model="indicator"/>
      <window name="indicator_full" model="indicator_full"/>
      <window name="boom" model="boom"/>
      <window name="frame" model="frame"/>
    </form>
  </resource>
</resources>
