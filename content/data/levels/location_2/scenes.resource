<?xml version="1.0" encoding="UTF-8"?>
<!-- The scenes of the level. -->
<resources>
  <!-- The garden hall: a vase, a shovel, a mound of soil with a gem under it and the door on; two torn pieces
       of a photograph and a petition on the wall for the journal; six garden things hidden in the clutter; and
       the things that open the puzzles: the old shop till on its stand, a slingshot on a nail, a heap of
       pebbles, a padlocked tool box and a cork board of picture cards. -->
  <resource name="levels\location_2\location_2" type="scene">
    <models>
      <model name="b_room" order="0"/>
      <model name="i_vase" order="10"/>
      <model name="i_shovel" order="11"/>
      <model name="i_soil" order="12"/>
      <model name="i_gem" order="13"/>
      <model name="i_door" order="14"/>
      <model name="i_photo_left" order="15"/>
      <model name="i_photo_right" order="16"/>
      <model name="i_petition" order="17"/>
      <model name="i_snail" order="18"/>
      <model name="i_glove" order="19"/>
      <model name="i_seeds" order="20"/>
      <model name="i_trowel" order="21"/>
      <model name="i_ladybird" order="22"/>
      <model name="i_can" order="23"/>
      <model name="i_till" order="24"/>
      <model name="i_slingshot" order="25"/>
      <model name="i_pebble" order="26"/>
      <model name="i_padlock" order="27"/>
      <model name="i_picture_cards" order="28"/>
      <model name="i_hedgehog" order="29"/>
      <model name="i_tea_table" order="30"/>
      <model name="f_tea_cup" order="31"/>
      <model name="f_door_gem" order="32"/>
    </models>
    <shaders>
      <shader name="b_room" diffuse="levels\location_2\pictures\hall" clamp="1"/>
      <shader name="i_vase" diffuse="levels\location_2\pictures\vase" opacity="levels\location_2\pictures\vase_opacity" clamp="1"/>
      <shader name="i_shovel" diffuse="levels\location_2\pictures\shovel" opacity="levels\location_2\pictures\shovel_opacity" clamp="1"/>
      <shader name="i_soil" diffuse="levels\location_2\pictures\soil" opacity="levels\location_2\pictures\soil_opacity" clamp="1"/>
      <shader name="i_gem" diffuse="levels\location_2\pictures\gem" opacity="levels\location_2\pictures\gem_opacity" clamp="1"/>
      <shader name="i_door" diffuse="levels\location_2\pictures\door" opacity="levels\location_2\pictures\door_opacity" clamp="1"/>
      <shader name="i_photo_left" diffuse="levels\location_2\pictures\photo_left" opacity="levels\location_2\pictures\photo_left_opacity" clamp="1"/>
      <shader name="i_photo_right" diffuse="levels\location_2\pictures\photo_right" opacity="levels\location_2\pictures\photo_right_opacity" clamp="1"/>
      <shader name="i_petition" diffuse="levels\location_2\pictures\petition" opacity="levels\location_2\pictures\petition_opacity" clamp="1"/>
      <shader name="i_snail" diffuse="levels\location_2\pictures\snail" opacity="levels\location_2\pictures\snail_opacity" clamp="1"/>
      <shader name="i_glove" diffuse="levels\location_2\pictures\glove" opacity="levels\location_2\pictures\glove_opacity" clamp="1"/>
      <shader name="i_seeds" diffuse="levels\location_2\pictures\seeds" opacity="levels\location_2\pictures\seeds_opacity" clamp="1"/>
      <shader name="i_trowel" diffuse="levels\location_2\pictures\trowel" opacity="levels\location_2\pictures\trowel_opacity" clamp="1"/>
      <shader name="i_ladybird" diffuse="levels\location_2\pictures\ladybird" opacity="levels\location_2\pictures\ladybird_opacity" clamp="1"/>
      <shader name="i_till" diffuse="levels\location_2\pictures\till" opacity="levels\location_2\pictures\till_opacity" clamp="1"/>
      <shader name="i_slingshot" diffuse="levels\location_2\pictures\slingshot" opacity="levels\location_2\pictures\slingshot_opacity" clamp="1"/>
      <shader name="i_pebble" diffuse="levels\location_2\pictures\pebbles" opacity="levels\location_2\pictures\pebbles_opacity" clamp="1"/>
      <shader name="i_padlock" diffuse="levels\location_2\pictures\padlock" opacity="levels\location_2\pictures\padlock_opacity" clamp="1"/>
      <shader name="i_picture_cards" diffuse="levels\location_2\pictures\picture_cards" opacity="levels\location_2\pictures\picture_cards_opacity" clamp="1"/>
      <shader name="i_can" diffuse="levels\location_2\pictures\can" opacity="levels\location_2\pictures\can_opacity" clamp="1"/>
      <shader name="i_hedgehog" diffuse="levels\location_2\pictures\hedgehog" opacity="levels\location_2\pictures\hedgehog_opacity" clamp="1"/>
      <shader name="i_tea_table" diffuse="levels\location_2\pictures\tea_table" opacity="levels\location_2\pictures\tea_table_opacity" clamp="1"/>
      <shader name="f_tea_cup" diffuse="levels\location_2\pictures\tea_cup" opacity="levels\location_2\pictures\tea_cup_opacity" clamp="1"/>
      <shader name="f_door_gem" diffuse="levels\location_2\pictures\gem" opacity="levels\location_2\pictures\gem_opacity" clamp="1"/>
    </shaders>
  </resource>
</resources>
