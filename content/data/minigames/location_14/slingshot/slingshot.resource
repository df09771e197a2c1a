<?xml version="1.0" encoding="UTF-8"?>
<!-- The slingshot: three targets swing through the middle of the field at depth 300; the game places the
     fork, the rubber and the stone at the aim point and turns them with the mouse while the button is
     held. "push" draws the rubber and the stone back, "pull" flies the stone out to the targets' depth.
     The disc in the corner turns all the time. A click on the field is a shot; a click outside it leaves the game. -->
<resources>
  <resource name="minigames\location_14\slingshot\slingshot" type="form">
    <models>
      <model name="background" order="0"/>
      <model name="disc_big" order="1"><state name="main" frames="0 8" speed="2" loop="1"/></model>
      <model name="aim_0" order="2"><state name="main" frames="0 24" speed="4" loop="1"/></model>
      <model name="aim_1" order="2"><state name="main" frames="0 24" speed="5" loop="1"/></model>
      <model name="aim_2" order="2"><state name="main" frames="0 24" speed="6" loop="1"/></model>
      <model name="slingshot" order="3"></model>
      <model name="stone" order="4"><state name="push" frames="0 2" speed="0.3"/><state name="pull" frames="3 13" speed="0.4"/></model>
      <model name="rubber" order="5"><state name="push" frames="0 2" speed="0.3"/><state name="pull" frames="3 13" speed="0.4"/></model>
    </models>
    <shaders>
      <shader name="background" diffuse="minigames\location_14\slingshot\pictures\orchard" clamp="1"/>
      <shader name="disc_big" diffuse="minigames\location_14\slingshot\pictures\disc" opacity="minigames\location_14\slingshot\pictures\disc_opacity" clamp="1"/>
      <shader name="aim_0" diffuse="minigames\location_14\slingshot\pictures\target" opacity="minigames\location_14\slingshot\pictures\target_opacity" clamp="1" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0"/>
      <shader name="aim_1" diffuse="minigames\location_14\slingshot\pictures\target" opacity="minigames\location_14\slingshot\pictures\target_opacity" clamp="1" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0"/>
      <shader name="aim_2" diffuse="minigames\location_14\slingshot\pictures\target" opacity="minigames\location_14\slingshot\pictures\target_opacity" clamp="1" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0"/>
      <shader name="slingshot" diffuse="minigames\location_14\slingshot\pictures\fork" opacity="minigames\location_14\slingshot\pictures\fork_opacity" clamp="1"/>
      <shader name="stone" diffuse="minigames\location_14\slingshot\pictures\stone" opacity="minigames\location_14\slingshot\pictures\stone_opacity" clamp="1"/>
      <shader name="rubber" diffuse="minigames\location_14\slingshot\pictures\rubber" opacity="minigames\location_14\slingshot\pictures\rubber_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="background" model="background"/>
      <window name="disc_big" model="disc_big"/>
      <window name="aim_0" model="aim_0"/>
      <window name="aim_1" model="aim_1"/>
      <window name="aim_2" model="aim_2"/>
      <window name="slingshot" model="slingshot"/>
      <window name="stone" model="stone"/>
      <window name="rubber" model="rubber"/>
    </form>
  </resource>
</resources>
