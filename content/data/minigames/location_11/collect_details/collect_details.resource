<?xml version="1.0" encoding="UTF-8"?>
<!-- Collect details: a picture cut into 7 x 7 pieces lies on the workbench, its centre piece already in
     the frame; each piece shows its cell of the picture,
     and the whole picture lies below the frame, nearly as large as it. The places ("empty") and the border are hidden
     by the game; the four doors around the frame fade in as the picture fills. A click off the workbench
     leaves the game. -->
<resources>
  <resource name="minigames\location_11\collect_details\collect_details" type="form">
    <models>
      <model name="background" order="0"/>
      <model name="preview" order="1"/>
      <model name="border" order="0"/>
      <model name="empty1_1" order="1"/>
      <model name="empty1_2" order="1"/>
      <model name="empty1_3" order="1"/>
      <model name="empty1_4" order="1"/>
      <model name="empty1_5" order="1"/>
      <model name="empty1_6" order="1"/>
      <model name="empty1_7" order="1"/>
      <model name="empty2_1" order="1"/>
      <model name="empty2_2" order="1"/>
      <model name="empty2_3" order="1"/>
      <model name="empty2_4" order="1"/>
      <model name="empty2_5" order="1"/>
      <model name="empty2_6" order="1"/>
      <model name="empty2_7" order="1"/>
      <model name="empty3_1" order="1"/>
      <model name="empty3_2" order="1"/>
      <model name="empty3_3" order="1"/>
      <model name="empty3_4" order="1"/>
      <model name="empty3_5" order="1"/>
      <model name="empty3_6" order="1"/>
      <model name="empty3_7" order="1"/>
      <model name="empty4_1" order="1"/>
      <model name="empty4_2" order="1"/>
      <model name="empty4_3" order="1"/>
      <model name="empty4_4" order="1"/>
      <model name="empty4_5" order="1"/>
      <model name="empty4_6" order="1"/>
      <model name="empty4_7" order="1"/>
      <model name="empty5_1" order="1"/>
      <model name="empty5_2" order="1"/>
      <model name="empty5_3" order="1"/>
      <model name="empty5_4" order="1"/>
      <model name="empty5_5" order="1"/>
      <model name="empty5_6" order="1"/>
      <model name="empty5_7" order="1"/>
      <model name="empty6_1" order="1"/>
      <model name="empty6_2" order="1"/>
      <model name="empty6_3" order="1"/>
      <model name="empty6_4" order="1"/>
      <model name="empty6_5" order="1"/>
      <model name="empty6_6" order="1"/>
      <model name="empty6_7" order="1"/>
      <model name="empty7_1" order="1"/>
      <model name="empty7_2" order="1"/>
      <model name="empty7_3" order="1"/>
      <model name="empty7_4" order="1"/>
      <model name="empty7_5" order="1"/>
      <model name="empty7_6" order="1"/>
      <model name="empty7_7" order="1"/>
      <model name="picture1_1" order="2"/>
      <model name="picture1_2" order="2"/>
      <model name="picture1_3" order="2"/>
      <model name="picture1_4" order="2"/>
      <model name="picture1_5" order="2"/>
      <model name="picture1_6" order="2"/>
      <model name="picture1_7" order="2"/>
      <model name="picture2_1" order="2"/>
      <model name="picture2_2" order="2"/>
      <model name="picture2_3" order="2"/>
      <model name="picture2_4" order="2"/>
      <model name="picture2_5" order="2"/>
      <model name="picture2_6" order="2"/>
      <model name="picture2_7" order="2"/>
      <model name="picture3_1" order="2"/>
      <model name="picture3_2" order="2"/>
      <model name="picture3_3" order="2"/>
      <model name="picture3_4" order="2"/>
      <model name="picture3_5" order="2"/>
      <model name="picture3_6" order="2"/>
      <model name="picture3_7" order="2"/>
      <model name="picture4_1" order="2"/>
      <model name="picture4_2" order="2"/>
      <model name="picture4_3" order="2"/>
      <model name="picture4_4" order="2"/>
      <model name="picture4_5" order="2"/>
      <model name="picture4_6" order="2"/>
      <model name="picture4_7" order="2"/>
      <model name="picture5_1" order="2"/>
      <model name="picture5_2" order="2"/>
      <model name="picture5_3" order="2"/>
      <model name="picture5_4" order="2"/>
      <model name="picture5_5" order="2"/>
      <model name="picture5_6" order="2"/>
      <model name="picture5_7" order="2"/>
      <model name="picture6_1" order="2"/>
      <model name="picture6_2" order="2"/>
      <model name="picture6_3" order="2"/>
      <model name="picture6_4" order="2"/>
      <model name="picture6_5" order="2"/>
      <model name="picture6_6" order="2"/>
      <model name="picture6_7" order="2"/>
      <model name="picture7_1" order="2"/>
      <model name="picture7_2" order="2"/>
      <model name="picture7_3" order="2"/>
      <model name="picture7_4" order="2"/>
      <model name="picture7_5" order="2"/>
      <model name="picture7_6" order="2"/>
      <model name="picture7_7" order="2"/>
      <model name="door1" order="3"/>
      <model name="door2" order="3"/>
      <model name="door3" order="3"/>
      <model name="door4" order="3"/>
    </models>
    <shaders>
      <shader name="background" diffuse="minigames\location_11\collect_details\pictures\workbench" clamp="1"/>
      <shader name="preview" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture1_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture2_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture3_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture4_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture5_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture6_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_1" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_2" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_3" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_4" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_5" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_6" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="picture7_7" diffuse="minigames\location_11\collect_details\pictures\picture" clamp="1"/>
      <shader name="door1" diffuse="minigames\location_11\collect_details\pictures\door" opacity="minigames\location_11\collect_details\pictures\door_opacity" clamp="1"/>
      <shader name="door2" diffuse="minigames\location_11\collect_details\pictures\door" opacity="minigames\location_11\collect_details\pictures\door_opacity" clamp="1"/>
      <shader name="door3" diffuse="minigames\location_11\collect_details\pictures\door" opacity="minigames\location_11\collect_details\pictures\door_opacity" clamp="1"/>
      <shader name="door4" diffuse="minigames\location_11\collect_details\pictures\door" opacity="minigames\location_11\collect_details\pictures\door_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="background" model="background"/>
      <window name="preview" model="preview"/>
      <window name="border" model="border"/>
      <window name="empty1_1" model="empty1_1"/>
      <window name="empty1_2" model="empty1_2"/>
      <window name="empty1_3" model="empty1_3"/>
      <window name="empty1_4" model="empty1_4"/>
      <window name="empty1_5" model="empty1_5"/>
      <window name="empty1_6" model="empty1_6"/>
      <window name="empty1_7" model="empty1_7"/>
      <window name="empty2_1" model="empty2_1"/>
      <window name="empty2_2" model="empty2_2"/>
      <window name="empty2_3" model="empty2_3"/>
      <window name="empty2_4" model="empty2_4"/>
      <window name="empty2_5" model="empty2_5"/>
      <window name="empty2_6" model="empty2_6"/>
      <window name="empty2_7" model="empty2_7"/>
      <window name="empty3_1" model="empty3_1"/>
      <window name="empty3_2" model="empty3_2"/>
      <window name="empty3_3" model="empty3_3"/>
      <window name="empty3_4" model="empty3_4"/>
      <window name="empty3_5" model="empty3_5"/>
      <window name="empty3_6" model="empty3_6"/>
      <window name="empty3_7" model="empty3_7"/>
      <window name="empty4_1" model="empty4_1"/>
      <window name="empty4_2" model="empty4_2"/>
      <window name="empty4_3" model="empty4_3"/>
      <window name="empty4_4" model="empty4_4"/>
      <window name="empty4_5" model="empty4_5"/>
      <window name="empty4_6" model="empty4_6"/>
      <window name="empty4_7" model="empty4_7"/>
      <window name="empty5_1" model="empty5_1"/>
      <window name="empty5_2" model="empty5_2"/>
      <window name="empty5_3" model="empty5_3"/>
      <window name="empty5_4" model="empty5_4"/>
      <window name="empty5_5" model="empty5_5"/>
      <window name="empty5_6" model="empty5_6"/>
      <window name="empty5_7" model="empty5_7"/>
      <window name="empty6_1" model="empty6_1"/>
      <window name="empty6_2" model="empty6_2"/>
      <window name="empty6_3" model="empty6_3"/>
      <window name="empty6_4" model="empty6_4"/>
      <window name="empty6_5" model="empty6_5"/>
      <window name="empty6_6" model="empty6_6"/>
      <window name="empty6_7" model="empty6_7"/>
      <window name="empty7_1" model="empty7_1"/>
      <window name="empty7_2" model="empty7_2"/>
      <window name="empty7_3" model="empty7_3"/>
      <window name="empty7_4" model="empty7_4"/>
      <window name="empty7_5" model="empty7_5"/>
      <window name="empty7_6" model="empty7_6"/>
      <window name="empty7_7" model="empty7_7"/>
      <window name="picture1_1" model="picture1_1"/>
      <window name="picture1_2" model="picture1_2"/>
      <window name="picture1_3" model="picture1_3"/>
      <window name="picture1_4" model="picture1_4"/>
      <window name="picture1_5" model="picture1_5"/>
      <window name="picture1_6" model="picture1_6"/>
      <window name="picture1_7" model="picture1_7"/>
      <window name="picture2_1" model="picture2_1"/>
      <window name="picture2_2" model="picture2_2"/>
      <window name="picture2_3" model="picture2_3"/>
      <window name="picture2_4" model="picture2_4"/>
      <window name="picture2_5" model="picture2_5"/>
      <window name="picture2_6" model="picture2_6"/>
      <window name="picture2_7" model="picture2_7"/>
      <window name="picture3_1" model="picture3_1"/>
      <window name="picture3_2" model="picture3_2"/>
      <window name="picture3_3" model="picture3_3"/>
      <window name="picture3_4" model="picture3_4"/>
      <window name="picture3_5" model="picture3_5"/>
      <window name="picture3_6" model="picture3_6"/>
      <window name="picture3_7" model="picture3_7"/>
      <window name="picture4_1" model="picture4_1"/>
      <window name="picture4_2" model="picture4_2"/>
      <window name="picture4_3" model="picture4_3"/>
      <window name="picture4_4" model="picture4_4"/>
      <window name="picture4_5" model="picture4_5"/>
      <window name="picture4_6" model="picture4_6"/>
      <window name="picture4_7" model="picture4_7"/>
      <window name="picture5_1" model="picture5_1"/>
      <window name="picture5_2" model="picture5_2"/>
      <window name="picture5_3" model="picture5_3"/>
      <window name="picture5_4" model="picture5_4"/>
      <window name="picture5_5" model="picture5_5"/>
      <window name="picture5_6" model="picture5_6"/>
      <window name="picture5_7" model="picture5_7"/>
      <window name="picture6_1" model="picture6_1"/>
      <window name="picture6_2" model="picture6_2"/>
      <window name="picture6_3" model="picture6_3"/>
      <window name="picture6_4" model="picture6_4"/>
      <window name="picture6_5" model="picture6_5"/>
      <window name="picture6_6" model="picture6_6"/>
      <window name="picture6_7" model="picture6_7"/>
      <window name="picture7_1" model="picture7_1"/>
      <window name="picture7_2" model="picture7_2"/>
      <window name="picture7_3" model="picture7_3"/>
      <window name="picture7_4" model="picture7_4"/>
      <window name="picture7_5" model="picture7_5"/>
      <window name="picture7_6" model="picture7_6"/>
      <window name="picture7_7" model="picture7_7"/>
      <window name="door1" model="door1"/>
      <window name="door2" model="door2"/>
      <window name="door3" model="door3"/>
      <window name="door4" model="door4"/>
    </form>
  </resource>
</resources>
