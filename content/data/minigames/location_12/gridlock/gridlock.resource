<?xml version="1.0" encoding="UTF-8"?>
<!-- The gridlock: four boards in a frame of six by six cells. Each board's "main" animation is its track,
     one frame a step, one second long, so that "pos" is its starting step; "vert" marks the upright ones.
     The lying board in the top row blocks the long upright one, which blocks the red board's way out
     together with the short upright one. A click outside the frame leaves the game. -->
<resources>
  <resource name="minigames\location_12\gridlock\gridlock" type="form">
    <models>
      <model name="frame" order="0"/>
      <model name="board_0" order="1"><state name="main" frames="0 4" speed="1"/></model>
      <model name="board_1" order="2"><state name="main" frames="0 2" speed="1"/></model>
      <model name="board_2" order="3"><state name="main" frames="0 1" speed="1"/></model>
      <model name="board_3" order="4"><state name="main" frames="0 3" speed="1"/></model>
    </models>
    <shaders>
      <shader name="frame" diffuse="minigames\location_12\gridlock\pictures\frame" opacity="minigames\location_12\gridlock\pictures\frame_opacity" clamp="1"/>
      <shader name="board_0" diffuse="minigames\location_12\gridlock\pictures\key_board" opacity="minigames\location_12\gridlock\pictures\key_board_opacity" clamp="1"/>
      <shader name="board_1" diffuse="minigames\location_12\gridlock\pictures\wood_upright" opacity="minigames\location_12\gridlock\pictures\wood_upright_opacity" clamp="1"/>
      <shader name="board_2" diffuse="minigames\location_12\gridlock\pictures\wood_upright" opacity="minigames\location_12\gridlock\pictures\wood_upright_opacity" clamp="1"/>
      <shader name="board_3" diffuse="minigames\location_12\gridlock\pictures\wood_lying" opacity="minigames\location_12\gridlock\pictures\wood_lying_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="frame" model="frame"/>
      <window name="board_0" model="board_0" pos="0"/>
      <window name="board_1" model="board_1" pos="0" vert="1"/>
      <window name="board_2" model="board_2" pos="1" vert="1"/>
      <window name="board_3" model="board_3" pos="3"/>
    </form>
  </resource>
</resources>
