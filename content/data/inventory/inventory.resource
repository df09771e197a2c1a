<?xml version="1.0" encoding="UTF-8"?>
<!-- The inventory scene: one model for every item the scripts add, named like the item and centred on the
     origin; the panel moves each to its slot. -->
<resources>
  <resource name="inventory\inventory" type="scene">
    <models>
      <model name="key" order="0"/>
      <model name="cup" order="1"/>
      <model name="book" order="2"/>
      <model name="apple" order="3"/>
      <model name="feather" order="4"/>
      <model name="candle" order="5"/>
      <model name="coin" order="6"/>
      <model name="ring" order="7"/>
      <model name="shovel" order="8"/>
      <model name="gem" order="9"/>
      <model name="crown" order="10"/>
      <model name="card1" order="11"/>
      <model name="card2" order="12"/>
      <model name="card3" order="13"/>
    </models>
    <shaders>
      <shader name="key" diffuse="levels\location_1\pictures\key" opacity="levels\location_1\pictures\key_opacity" clamp="1"/>
      <shader name="cup" diffuse="levels\location_1\pictures\cup" opacity="levels\location_1\pictures\cup_opacity" clamp="1"/>
      <shader name="book" diffuse="levels\location_1\pictures\book" opacity="levels\location_1\pictures\book_opacity" clamp="1"/>
      <shader name="apple" diffuse="levels\location_1\pictures\apple" opacity="levels\location_1\pictures\apple_opacity" clamp="1"/>
      <shader name="feather" diffuse="levels\location_1\pictures\feather" opacity="levels\location_1\pictures\feather_opacity" clamp="1"/>
      <shader name="candle" diffuse="levels\location_1\pictures\candle" opacity="levels\location_1\pictures\candle_opacity" clamp="1"/>
      <shader name="coin" diffuse="levels\location_1\pictures\coin" opacity="levels\location_1\pictures\coin_opacity" clamp="1"/>
      <shader name="ring" diffuse="levels\location_1\pictures\ring" opacity="levels\location_1\pictures\ring_opacity" clamp="1"/>
      <shader name="shovel" diffuse="levels\location_2\pictures\shovel" opacity="levels\location_2\pictures\shovel_opacity" clamp="1"/>
      <shader name="gem" diffuse="levels\location_2\pictures\gem" opacity="levels\location_2\pictures\gem_opacity" clamp="1"/>
      <shader name="crown" diffuse="levels\location_3\pictures\crown" opacity="levels\location_3\pictures\crown_opacity" clamp="1"/>
      <shader name="card1" diffuse="inventory\pictures\card1" opacity="inventory\pictures\card1_opacity" clamp="1"/>
      <shader name="card2" diffuse="inventory\pictures\card2" opacity="inventory\pictures\card2_opacity" clamp="1"/>
      <shader name="card3" diffuse="inventory\pictures\card3" opacity="inventory\pictures\card3_opacity" clamp="1"/>
    </shaders>
  </resource>
</resources>
