<?xml version="1.0" encoding="UTF-8"?>
<!-- Remember pictures: a stone tablet with three pictures under a sliding cover and sixteen icons, each a
     dark and a lit element over its cell of the icon atlases. The pictures show cell N of the lit atlas as
     frame N of their net animation. A click outside the tablet leaves the game. -->
<resources>
  <resource name="minigames\location_8\remember_pictures\remember_pictures" type="form">
    <models>
      <model name="board" order="0"/>
      <model name="picture_0" order="1"/>
      <model name="picture_1" order="2"/>
      <model name="picture_2" order="3"/>
      <model name="cover" order="4"><state name="up" frames="0 8" speed="0.6"/></model>
      <model name="icon_0_off" order="5"/>
      <model name="icon_0_on" order="6"/>
      <model name="icon_1_off" order="5"/>
      <model name="icon_1_on" order="6"/>
      <model name="icon_2_off" order="5"/>
      <model name="icon_2_on" order="6"/>
      <model name="icon_3_off" order="5"/>
      <model name="icon_3_on" order="6"/>
      <model name="icon_4_off" order="5"/>
      <model name="icon_4_on" order="6"/>
      <model name="icon_5_off" order="5"/>
      <model name="icon_5_on" order="6"/>
      <model name="icon_6_off" order="5"/>
      <model name="icon_6_on" order="6"/>
      <model name="icon_7_off" order="5"/>
      <model name="icon_7_on" order="6"/>
      <model name="icon_8_off" order="5"/>
      <model name="icon_8_on" order="6"/>
      <model name="icon_9_off" order="5"/>
      <model name="icon_9_on" order="6"/>
      <model name="icon_10_off" order="5"/>
      <model name="icon_10_on" order="6"/>
      <model name="icon_11_off" order="5"/>
      <model name="icon_11_on" order="6"/>
      <model name="icon_12_off" order="5"/>
      <model name="icon_12_on" order="6"/>
      <model name="icon_13_off" order="5"/>
      <model name="icon_13_on" order="6"/>
      <model name="icon_14_off" order="5"/>
      <model name="icon_14_on" order="6"/>
      <model name="icon_15_off" order="5"/>
      <model name="icon_15_on" order="6"/>
    </models>
    <shaders>
      <shader name="board" diffuse="minigames\location_8\remember_pictures\pictures\tablet" opacity="minigames\location_8\remember_pictures\pictures\tablet_opacity" clamp="1"/>
      <shader name="picture_0" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0"/>
      <shader name="picture_1" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0"/>
      <shader name="picture_2" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0"/>
      <shader name="cover" diffuse="minigames\location_8\remember_pictures\pictures\cover" opacity="minigames\location_8\remember_pictures\pictures\cover_opacity" clamp="1"/>
      <shader name="icon_0_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_0_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_1_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_1_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_2_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_2_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_3_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_3_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_4_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_4_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_5_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_5_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_6_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_6_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_7_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_7_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_8_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_8_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_9_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_9_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_10_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_10_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_11_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_11_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_12_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_12_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_13_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_13_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_14_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_14_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
      <shader name="icon_15_off" diffuse="minigames\location_8\remember_pictures\pictures\icons" opacity="minigames\location_8\remember_pictures\pictures\icons_opacity" clamp="1"/>
      <shader name="icon_15_on" diffuse="minigames\location_8\remember_pictures\pictures\icons_lit" opacity="minigames\location_8\remember_pictures\pictures\icons_lit_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <window name="picture_0" model="picture_0"/>
      <window name="picture_1" model="picture_1"/>
      <window name="picture_2" model="picture_2"/>
      <window name="cover" model="cover"/>
      <window name="icon_0_off" model="icon_0_off"/>
      <window name="icon_0_on" model="icon_0_on"/>
      <window name="icon_1_off" model="icon_1_off"/>
      <window name="icon_1_on" model="icon_1_on"/>
      <window name="icon_2_off" model="icon_2_off"/>
      <window name="icon_2_on" model="icon_2_on"/>
      <window name="icon_3_off" model="icon_3_off"/>
      <window name="icon_3_on" model="icon_3_on"/>
      <window name="icon_4_off" model="icon_4_off"/>
      <window name="icon_4_on" model="icon_4_on"/>
      <window name="icon_5_off" model="icon_5_off"/>
      <window name="icon_5_on" model="icon_5_on"/>
      <window name="icon_6_off" model="icon_6_off"/>
      <window name="icon_6_on" model="icon_6_on"/>
      <window name="icon_7_off" model="icon_7_off"/>
      <window name="icon_7_on" model="icon_7_on"/>
      <window name="icon_8_off" model="icon_8_off"/>
      <window name="icon_8_on" model="icon_8_on"/>
      <window name="icon_9_off" model="icon_9_off"/>
      <window name="icon_9_on" model="icon_9_on"/>
      <window name="icon_10_off" model="icon_10_off"/>
      <window name="icon_10_on" model="icon_10_on"/>
      <window name="icon_11_off" model="icon_11_off"/>
      <window name="icon_11_on" model="icon_11_on"/>
      <window name="icon_12_off" model="icon_12_off"/>
      <window name="icon_12_on" model="icon_12_on"/>
      <window name="icon_13_off" model="icon_13_off"/>
      <window name="icon_13_on" model="icon_13_on"/>
      <window name="icon_14_off" model="icon_14_off"/>
      <window name="icon_14_on" model="icon_14_on"/>
      <window name="icon_15_off" model="icon_15_off"/>
      <window name="icon_15_on" model="icon_15_on"/>
    </form>
  </resource>
</resources>
