<?xml version="1.0" encoding="UTF-8"?>
<!-- The particle systems of the game: each "particles" resource draws the particle system of its name with
     the shader of its name. The templates that the game copies draw with the shader "particle": the spark. -->
<resources>
  <resource name="particle" type="shader" diffuse="particle systems\pictures\spark" opacity="particle systems\pictures\spark_opacity" clamp="1"/>
  <resource name="particle systems\hint_effect" type="particles"/>
  <resource name="particle systems\hint_effect" type="shader" diffuse="particle systems\pictures\spark" opacity="particle systems\pictures\spark_opacity" clamp="1"/>
  <resource name="particle systems\fly_effect" type="particles"/>
  <resource name="particle systems\fly_effect" type="shader" diffuse="particle systems\pictures\spark" opacity="particle systems\pictures\spark_opacity" clamp="1"/>
  <resource name="particle systems\i_spy_effect" type="particles"/>
  <resource name="particle systems\i_spy_effect" type="shader" diffuse="particle systems\pictures\spark" opacity="particle systems\pictures\spark_opacity" clamp="1"/>
  <resource name="particle systems\i_spy2_effect" type="particles"/>
  <resource name="particle systems\i_spy2_effect" type="shader" diffuse="particle systems\pictures\spark" opacity="particle systems\pictures\spark_opacity" clamp="1"/>
  <resource name="particle systems\appear_card" type="particles"/>
  <resource name="particle systems\appear_card" type="shader" diffuse="particle systems\pictures\spark" opacity="particle systems\pictures\spark_opacity" clamp="1"/>
</resources>
