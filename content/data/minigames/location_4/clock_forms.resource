<?xml version="1.0" encoding="UTF-8"?>
<!-- The hall clock: a dial and two hands; a hand's animation "move" turns it once round in 100 frames, frame 0 at twelve. -->
<resources>
  <resource name="minigames\location_4\clock" type="form">
    <models>
      <model name="dial" order="0"/>
      <model name="hour_hand" order="1"><state name="move" frames="0 100" speed="1"/></model>
      <model name="minute_hand" order="2"><state name="move" frames="0 100" speed="1"/></model>
    </models>
    <shaders>
      <shader name="dial" diffuse="minigames\location_4\pictures\dial" opacity="minigames\location_4\pictures\dial_opacity" clamp="1"/>
      <shader name="hour_hand" diffuse="minigames\location_4\pictures\hour_hand" opacity="minigames\location_4\pictures\hour_hand_opacity" clamp="1"/>
      <shader name="minute_hand" diffuse="minigames\location_4\pictures\minute_hand" opacity="minigames\location_4\pictures\minute_hand_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="dial" model="dial"/>
      <window name="hour_hand" model="hour_hand"/>
      <window name="minute_hand" model="minute_hand"/>
    </form>
  </resource>
</resources>
