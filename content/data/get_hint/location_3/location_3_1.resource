<?xml version="1.0" encoding="UTF-8"?>
<!-- An i-spy search of location 3 (layout 1): ten things in the picture, of which the panel names
     eight to find; four of them lie partly behind things in front of the picture. -->
<resources>
  <resource name="get_hint\location_3\location_3_1" type="form">
    <models>
      <model name="background" order="0"/>
      <model name="star" order="10"/>
      <model name="heart" order="10"/>
      <model name="moon" order="10"/>
      <model name="bell" order="10"/>
      <model name="fish" order="10"/>
      <model name="leaf" order="10"/>
      <model name="crown" order="10"/>
      <model name="mushroom" order="10"/>
      <model name="umbrella" order="10"/>
      <model name="anchor" order="10"/>
      <model name="cover_1" order="20"/>
      <model name="cover_2" order="20"/>
      <model name="cover_3" order="20"/>
      <model name="cover_4" order="20"/>
    </models>
    <shaders>
      <shader name="background" diffuse="get_hint\pictures\scene_3" clamp="1"/>
      <shader name="star" diffuse="get_hint\pictures\star" opacity="get_hint\pictures\star_opacity" clamp="1"/>
      <shader name="heart" diffuse="get_hint\pictures\heart" opacity="get_hint\pictures\heart_opacity" clamp="1"/>
      <shader name="moon" diffuse="get_hint\pictures\moon" opacity="get_hint\pictures\moon_opacity" clamp="1"/>
      <shader name="bell" diffuse="get_hint\pictures\bell" opacity="get_hint\pictures\bell_opacity" clamp="1"/>
      <shader name="fish" diffuse="get_hint\pictures\fish" opacity="get_hint\pictures\fish_opacity" clamp="1"/>
      <shader name="leaf" diffuse="get_hint\pictures\leaf" opacity="get_hint\pictures\leaf_opacity" clamp="1"/>
      <shader name="crown" diffuse="get_hint\pictures\crown" opacity="get_hint\pictures\crown_opacity" clamp="1"/>
      <shader name="mushroom" diffuse="get_hint\pictures\mushroom" opacity="get_hint\pictures\mushroom_opacity" clamp="1"/>
      <shader name="umbrella" diffuse="get_hint\pictures\umbrella" opacity="get_hint\pictures\umbrella_opacity" clamp="1"/>
      <shader name="anchor" diffuse="get_hint\pictures\anchor" opacity="get_hint\pictures\anchor_opacity" clamp="1"/>
      <shader name="cover_1" diffuse="get_hint\pictures\cover_cloth" opacity="get_hint\pictures\cover_cloth_opacity" clamp="1"/>
      <shader name="cover_2" diffuse="get_hint\pictures\cover_web" opacity="get_hint\pictures\cover_web_opacity" clamp="1"/>
      <shader name="cover_3" diffuse="get_hint\pictures\cover_cloth" opacity="get_hint\pictures\cover_cloth_opacity" clamp="1"/>
      <shader name="cover_4" diffuse="get_hint\pictures\cover_web" opacity="get_hint\pictures\cover_web_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="background" model="background">
        <window name="cover_1" model="cover_1"/>
        <window name="cover_2" model="cover_2"/>
        <window name="cover_3" model="cover_3"/>
        <window name="cover_4" model="cover_4"/>
      </window>
      <window name="star" model="star" item="true"/>
      <window name="heart" model="heart" item="true"/>
      <window name="moon" model="moon" item="true"/>
      <window name="bell" model="bell" item="true"/>
      <window name="fish" model="fish" item="true"/>
      <window name="leaf" model="leaf" item="true"/>
      <window name="crown" model="crown" item="true"/>
      <window name="mushroom" model="mushroom" item="true"/>
      <window name="umbrella" model="umbrella" item="true"/>
      <window name="anchor" model="anchor" item="true"/>
    </form>
  </resource>
</resources>
