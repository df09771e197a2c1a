<?xml version="1.0" encoding="UTF-8"?>
<!-- Signalling: seven balls run along the wires of the signal board, each a hidden click target and a
     glow on the same path ("flowing", six to ten seconds across, a little faster on each lower wire). Red
     balls are to be caught over the red column, blue ones over the blue; the clock above counts down. A
     click outside the board leaves the game. -->
<resources>
  <resource name="minigames\location_7\signalling\signalling" type="form">
    <models>
      <model name="board" order="0"/>
      <model name="bg_red" order="1"/>
      <model name="bg_blue" order="2"/>
      <model name="ball_0" order="3"><state name="flowing" frames="0 40" speed="4.0"/></model>
      <model name="ball_0_glow" order="4"><state name="flowing" frames="0 40" speed="4.0"/></model>
      <model name="ball_1" order="3"><state name="flowing" frames="0 40" speed="4.5"/></model>
      <model name="ball_1_glow" order="4"><state name="flowing" frames="0 40" speed="4.5"/></model>
      <model name="ball_2" order="3"><state name="flowing" frames="0 40" speed="4.9"/></model>
      <model name="ball_2_glow" order="4"><state name="flowing" frames="0 40" speed="4.9"/></model>
      <model name="ball_3" order="3"><state name="flowing" frames="0 40" speed="5.4"/></model>
      <model name="ball_3_glow" order="4"><state name="flowing" frames="0 40" speed="5.4"/></model>
      <model name="ball_4" order="3"><state name="flowing" frames="0 40" speed="5.9"/></model>
      <model name="ball_4_glow" order="4"><state name="flowing" frames="0 40" speed="5.9"/></model>
      <model name="ball_5" order="3"><state name="flowing" frames="0 40" speed="6.3"/></model>
      <model name="ball_5_glow" order="4"><state name="flowing" frames="0 40" speed="6.3"/></model>
      <model name="ball_6" order="3"><state name="flowing" frames="0 40" speed="6.8"/></model>
      <model name="ball_6_glow" order="4"><state name="flowing" frames="0 40" speed="6.8"/></model>
      <model name="number_3" order="5"/>
      <model name="number_2" order="5"/>
      <model name="number_1" order="5"/>
      <model name="number_0" order="5"/>
    </models>
    <shaders>
      <shader name="board" diffuse="minigames\location_7\signalling\pictures\board" opacity="minigames\location_7\signalling\pictures\board_opacity" clamp="1"/>
      <shader name="bg_red" diffuse="minigames\location_7\signalling\pictures\zone_red" opacity="minigames\location_7\signalling\pictures\zone_red_opacity" clamp="1"/>
      <shader name="bg_blue" diffuse="minigames\location_7\signalling\pictures\zone_blue" opacity="minigames\location_7\signalling\pictures\zone_blue_opacity" clamp="1"/>
      <shader name="ball_0" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_0_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_1" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_1_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_2" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_2_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_3" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_3_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_4" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_4_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_5" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_5_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_6" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="ball_6_glow" diffuse="minigames\location_7\signalling\pictures\glow" opacity="minigames\location_7\signalling\pictures\glow_opacity" clamp="1" sanim="SSAT_NET" swidth="3" sheight="1" sfcount="3" sspeed="0"/>
      <shader name="number_3" diffuse="minigames\location_7\signalling\pictures\digits" opacity="minigames\location_7\signalling\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="10" sheight="1" sfcount="10" sspeed="0"/>
      <shader name="number_2" diffuse="minigames\location_7\signalling\pictures\digits" opacity="minigames\location_7\signalling\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="10" sheight="1" sfcount="10" sspeed="0"/>
      <shader name="number_1" diffuse="minigames\location_7\signalling\pictures\digits" opacity="minigames\location_7\signalling\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="10" sheight="1" sfcount="10" sspeed="0"/>
      <shader name="number_0" diffuse="minigames\location_7\signalling\pictures\digits" opacity="minigames\location_7\signalling\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="10" sheight="1" sfcount="10" sspeed="0"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <window name="bg_red" model="bg_red"/>
      <window name="bg_blue" model="bg_blue"/>
      <window name="ball_0" model="ball_0"/>
      <window name="ball_0_glow" model="ball_0_glow"/>
      <window name="ball_1" model="ball_1"/>
      <window name="ball_1_glow" model="ball_1_glow"/>
      <window name="ball_2" model="ball_2"/>
      <window name="ball_2_glow" model="ball_2_glow"/>
      <window name="ball_3" model="ball_3"/>
      <window name="ball_3_glow" model="ball_3_glow"/>
      <window name="ball_4" model="ball_4"/>
      <window name="ball_4_glow" model="ball_4_glow"/>
      <window name="ball_5" model="ball_5"/>
      <window name="ball_5_glow" model="ball_5_glow"/>
      <window name="ball_6" model="ball_6"/>
      <window name="ball_6_glow" model="ball_6_glow"/>
      <window name="number_3" model="number_3"/>
      <window name="number_2" model="number_2"/>
      <window name="number_1" model="number_1"/>
      <window name="number_0" model="number_0"/>
    </form>
  </resource>
</resources>
