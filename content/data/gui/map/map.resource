<?xml version="1.0" encoding="UTF-8"?>
<!-- The town map over the whole screen: the places visited, the arrow of the current place, and the routes between the places, drawn step by step when the player travels. -->
<resources>
  <resource name="gui\map\map" type="form">
    <models>
      <model name="map_back" order="0"/>
      <model name="gate" order="10"/>
      <model name="house" order="10"/>
      <model name="lower" order="10"/>
      <model name="bank" order="10"/>
      <model name="shop" order="10"/>
      <model name="police" order="10"/>
      <model name="museum" order="10"/>
      <model name="rar" order="10"/>
      <model name="cave" order="10"/>
      <model name="arrow_location_1_9" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_2_10_11" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_3" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_4" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_5" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_6_12_15" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_7_8" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_13" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="arrow_location_14" order="30">
        <state name="moving" frames="0 1" speed="0.5"/>
      </model>
      <model name="path_1" order="20"/>
      <model name="path_2" order="20"/>
      <model name="path_3" order="20"/>
      <model name="path_4" order="20"/>
      <model name="path_5" order="20"/>
      <model name="path_6" order="20"/>
      <model name="path_7" order="20"/>
      <model name="path_8" order="20"/>
    </models>
    <shaders>
      <shader name="map_back" diffuse="gui\map\pictures\town" clamp="1"/>
      <shader name="gate" diffuse="gui\map\pictures\gate" opacity="gui\map\pictures\gate_opacity" clamp="1"/>
      <shader name="house" diffuse="gui\map\pictures\house" opacity="gui\map\pictures\house_opacity" clamp="1"/>
      <shader name="lower" diffuse="gui\map\pictures\lower" opacity="gui\map\pictures\lower_opacity" clamp="1"/>
      <shader name="bank" diffuse="gui\map\pictures\bank" opacity="gui\map\pictures\bank_opacity" clamp="1"/>
      <shader name="shop" diffuse="gui\map\pictures\shop" opacity="gui\map\pictures\shop_opacity" clamp="1"/>
      <shader name="police" diffuse="gui\map\pictures\police" opacity="gui\map\pictures\police_opacity" clamp="1"/>
      <shader name="museum" diffuse="gui\map\pictures\museum" opacity="gui\map\pictures\museum_opacity" clamp="1"/>
      <shader name="rar" diffuse="gui\map\pictures\rar" opacity="gui\map\pictures\rar_opacity" clamp="1"/>
      <shader name="cave" diffuse="gui\map\pictures\cave" opacity="gui\map\pictures\cave_opacity" clamp="1"/>
      <shader name="arrow_location_1_9" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_2_10_11" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_3" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_4" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_5" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_6_12_15" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_7_8" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_13" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="arrow_location_14" diffuse="gui\map\pictures\arrow" opacity="gui\map\pictures\arrow_opacity" clamp="1"/>
      <shader name="path_1" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_2" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_3" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_4" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_5" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_6" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_7" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
      <shader name="path_8" diffuse="gui\map\pictures\dot" opacity="gui\map\pictures\dot_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="map_back" model="map_back"/>
      <window name="gate" model="gate"/>
      <window name="house" model="house"/>
      <window name="lower" model="lower"/>
      <window name="bank" model="bank"/>
      <window name="shop" model="shop"/>
      <window name="police" model="police"/>
      <window name="museum" model="museum"/>
      <window name="rar" model="rar"/>
      <window name="cave" model="cave"/>
      <window name="arrow_location_1_9" model="arrow_location_1_9"/>
      <window name="arrow_location_2_10_11" model="arrow_location_2_10_11"/>
      <window name="arrow_location_3" model="arrow_location_3"/>
      <window name="arrow_location_4" model="arrow_location_4"/>
      <window name="arrow_location_5" model="arrow_location_5"/>
      <window name="arrow_location_6_12_15" model="arrow_location_6_12_15"/>
      <window name="arrow_location_7_8" model="arrow_location_7_8"/>
      <window name="arrow_location_13" model="arrow_location_13"/>
      <window name="arrow_location_14" model="arrow_location_14"/>
      <window name="path_1" model="path_1" from="1" to="2"/>
      <window name="path_2" model="path_2" from="1" to="2"/>
      <window name="path_3" model="path_3" from="1" to="2"/>
      <window name="path_4" model="path_4" from="1" to="2"/>
      <window name="path_5" model="path_5" from="2" to="3"/>
      <window name="path_6" model="path_6" from="2" to="3"/>
      <window name="path_7" model="path_7" from="2" to="3"/>
      <window name="path_8" model="path_8" from="2" to="3"/>
    </form>
  </resource>
</resources>
