<?xml version="1.0" encoding="UTF-8"?>
<!-- The lock of location 3: four rods with their nuts on a brass plate; a rod slides along its track ("main") to the middle, where its sign lights: frame 0 green for a rod in order, frame 1 red for one that broke it. -->
<resources>
  <resource name="minigames\location_3\lock" type="form">
    <models>
      <model name="plate" order="0"/>
      <model name="rod1" order="1"><state name="main" frames="0 1" speed="1"/></model>
      <model name="nut1q" order="2"><state name="main" frames="0 1" speed="1"/></model>
      <model name="mark1" order="3"/>
      <model name="rod2" order="4"><state name="main" frames="0 1" speed="1"/></model>
      <model name="nut2" order="5"><state name="main" frames="0 1" speed="1"/></model>
      <model name="mark2" order="6"/>
      <model name="rod3" order="7"><state name="main" frames="0 1" speed="1"/></model>
      <model name="nut3" order="8"><state name="main" frames="0 1" speed="1"/></model>
      <model name="mark3" order="9"/>
      <model name="rod4" order="10"><state name="main" frames="0 1" speed="1"/></model>
      <model name="nut4" order="11"><state name="main" frames="0 1" speed="1"/></model>
      <model name="mark4" order="12"/>
    </models>
    <shaders>
      <shader name="plate" diffuse="minigames\location_3\pictures\plate" opacity="minigames\location_3\pictures\plate_opacity" clamp="1"/>
      <shader name="rod1" diffuse="minigames\location_3\pictures\rod" opacity="minigames\location_3\pictures\rod_opacity" clamp="1"/>
      <shader name="nut1q" diffuse="minigames\location_3\pictures\nut" opacity="minigames\location_3\pictures\nut_opacity" clamp="1"/>
      <shader name="mark1" diffuse="minigames\location_3\pictures\mark" opacity="minigames\location_3\pictures\mark_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="rod2" diffuse="minigames\location_3\pictures\rod" opacity="minigames\location_3\pictures\rod_opacity" clamp="1"/>
      <shader name="nut2" diffuse="minigames\location_3\pictures\nut" opacity="minigames\location_3\pictures\nut_opacity" clamp="1"/>
      <shader name="mark2" diffuse="minigames\location_3\pictures\mark" opacity="minigames\location_3\pictures\mark_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="rod3" diffuse="minigames\location_3\pictures\rod" opacity="minigames\location_3\pictures\rod_opacity" clamp="1"/>
      <shader name="nut3" diffuse="minigames\location_3\pictures\nut" opacity="minigames\location_3\pictures\nut_opacity" clamp="1"/>
      <shader name="mark3" diffuse="minigames\location_3\pictures\mark" opacity="minigames\location_3\pictures\mark_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="rod4" diffuse="minigames\location_3\pictures\rod" opacity="minigames\location_3\pictures\rod_opacity" clamp="1"/>
      <shader name="nut4" diffuse="minigames\location_3\pictures\nut" opacity="minigames\location_3\pictures\nut_opacity" clamp="1"/>
      <shader name="mark4" diffuse="minigames\location_3\pictures\mark" opacity="minigames\location_3\pictures\mark_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="plate" model="plate"/>
      <window name="rod1" model="rod1"/>
      <window name="nut1q" model="nut1q"/>
      <window name="mark1" model="mark1"/>
      <window name="rod2" model="rod2"/>
      <window name="nut2" model="nut2"/>
      <window name="mark2" model="mark2"/>
      <window name="rod3" model="rod3"/>
      <window name="nut3" model="nut3"/>
      <window name="mark3" model="mark3"/>
      <window name="rod4" model="rod4"/>
      <window name="nut4" model="nut4"/>
      <window name="mark4" model="mark4"/>
    </form>
  </resource>
</resources>
