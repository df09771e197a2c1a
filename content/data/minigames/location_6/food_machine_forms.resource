<?xml version="1.0" encoding="UTF-8"?>
<!-- The station's food machine: coins fly in from the left, the bat below keeps them up, the slot at the right takes them, and every coin drops a donut from the shelf. "helper" gives the bat its range (its "main" moves it 600 to the right); "bbox" is the glass the game is drawn within. -->
<resources>
  <resource name="minigames\location_6\food_machine" type="form">
    <models>
      <model name="food_machine_back" order="0"/>
      <model name="bbox" order="1"/>
      <model name="helper" order="2"><state name="main" frames="0 1" speed="1"/></model>
      <model name="hole" order="3"/>
      <model name="edge" order="4"/>
      <model name="donut_0" order="5"><state name="donut" frames="0 1" speed="0.6"/></model>
      <model name="donut_1" order="6"><state name="donut" frames="0 1" speed="0.6"/></model>
      <model name="donut_2" order="7"><state name="donut" frames="0 1" speed="0.6"/></model>
      <model name="donut_3" order="8"><state name="donut" frames="0 1" speed="0.6"/></model>
      <model name="donut_4" order="9"><state name="donut" frames="0 1" speed="0.6"/></model>
      <model name="bat" order="10"><state name="bat" frames="0 1" speed="0.15"/></model>
      <model name="coin" order="11"/>
      <model name="food_machine" order="12"/>
    </models>
    <shaders>
      <shader name="food_machine_back" diffuse="minigames\location_6\pictures\machine_back" opacity="minigames\location_6\pictures\machine_back_opacity" clamp="1"/>
      <shader name="hole" diffuse="minigames\location_6\pictures\slot" opacity="minigames\location_6\pictures\slot_opacity" clamp="1"/>
      <shader name="edge" diffuse="minigames\location_6\pictures\bumper" opacity="minigames\location_6\pictures\bumper_opacity" clamp="1"/>
      <shader name="donut_0" diffuse="minigames\location_6\pictures\donut" opacity="minigames\location_6\pictures\donut_opacity" clamp="1"/>
      <shader name="donut_1" diffuse="minigames\location_6\pictures\donut" opacity="minigames\location_6\pictures\donut_opacity" clamp="1"/>
      <shader name="donut_2" diffuse="minigames\location_6\pictures\donut" opacity="minigames\location_6\pictures\donut_opacity" clamp="1"/>
      <shader name="donut_3" diffuse="minigames\location_6\pictures\donut" opacity="minigames\location_6\pictures\donut_opacity" clamp="1"/>
      <shader name="donut_4" diffuse="minigames\location_6\pictures\donut" opacity="minigames\location_6\pictures\donut_opacity" clamp="1"/>
      <shader name="bat" diffuse="minigames\location_6\pictures\bat" opacity="minigames\location_6\pictures\bat_opacity" clamp="1"/>
      <shader name="coin" diffuse="minigames\location_6\pictures\coin" opacity="minigames\location_6\pictures\coin_opacity" clamp="1"/>
      <shader name="food_machine" diffuse="minigames\location_6\pictures\machine_front" opacity="minigames\location_6\pictures\machine_front_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="food_machine_back" model="food_machine_back"/>
      <window name="bbox" model="bbox"/>
      <window name="helper" model="helper"/>
      <window name="hole" model="hole"/>
      <window name="edge" model="edge"/>
      <window name="donut_0" model="donut_0"/>
      <window name="donut_1" model="donut_1"/>
      <window name="donut_2" model="donut_2"/>
      <window name="donut_3" model="donut_3"/>
      <window name="donut_4" model="donut_4"/>
      <window name="bat" model="bat"/>
      <window name="coin" model="coin"/>
      <window name="food_machine" model="food_machine"/>
    </form>
  </resource>
</resources>
