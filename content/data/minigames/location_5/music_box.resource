<?xml version="1.0" encoding="UTF-8"?>
<!-- The music box of location 5: a ring of twelve lamps (four sector shines and eight small lamps), four big lamps that show a colour as a frame, four colour buttons and the results of the stages. -->
<resources>
  <resource name="minigames\location_5\music_box" type="form">
    <models>
      <model name="box" order="0"/>
      <model name="blue_shine" order="1"/>
      <model name="small_0" order="2"/>
      <model name="small_1" order="3"/>
      <model name="red_shine" order="4"/>
      <model name="small_2" order="5"/>
      <model name="small_3" order="6"/>
      <model name="yellow_shine" order="7"/>
      <model name="small_4" order="8"/>
      <model name="small_5" order="9"/>
      <model name="green_shine" order="10"/>
      <model name="small_6" order="11"/>
      <model name="small_7" order="12"/>
      <model name="big_blue" order="13"/>
      <model name="big_red" order="14"/>
      <model name="big_yellow" order="15"/>
      <model name="big_green" order="16"/>
      <model name="blue" order="17"/>
      <model name="red" order="18"/>
      <model name="yellow" order="19"/>
      <model name="green" order="20"/>
      <model name="indicator_1" order="21"/>
      <model name="indicator_2" order="22"/>
      <model name="indicator_3" order="23"/>
      <model name="indicator_4" order="24"/>
      <model name="small_12" order="25"/>
      <model name="result_1" order="26"/>
      <model name="result_2" order="27"/>
      <model name="result_3" order="28"/>
    </models>
    <shaders>
      <shader name="box" diffuse="minigames\location_5\pictures\box" opacity="minigames\location_5\pictures\box_opacity" clamp="1"/>
      <shader name="blue_shine" diffuse="minigames\location_5\pictures\shine_blue" opacity="minigames\location_5\pictures\shine_blue_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="small_0" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="small_1" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="red_shine" diffuse="minigames\location_5\pictures\shine_red" opacity="minigames\location_5\pictures\shine_red_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="small_2" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="small_3" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="yellow_shine" diffuse="minigames\location_5\pictures\shine_yellow" opacity="minigames\location_5\pictures\shine_yellow_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="small_4" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="small_5" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="green_shine" diffuse="minigames\location_5\pictures\shine_green" opacity="minigames\location_5\pictures\shine_green_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="small_6" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="small_7" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="big_blue" diffuse="minigames\location_5\pictures\big" opacity="minigames\location_5\pictures\big_opacity" sanim="SSAT_NET" swidth="4" sheight="1" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="big_red" diffuse="minigames\location_5\pictures\big" opacity="minigames\location_5\pictures\big_opacity" sanim="SSAT_NET" swidth="4" sheight="1" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="big_yellow" diffuse="minigames\location_5\pictures\big" opacity="minigames\location_5\pictures\big_opacity" sanim="SSAT_NET" swidth="4" sheight="1" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="big_green" diffuse="minigames\location_5\pictures\big" opacity="minigames\location_5\pictures\big_opacity" sanim="SSAT_NET" swidth="4" sheight="1" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="blue" diffuse="minigames\location_5\pictures\button_blue" opacity="minigames\location_5\pictures\button_blue_opacity" clamp="1"/>
      <shader name="red" diffuse="minigames\location_5\pictures\button_red" opacity="minigames\location_5\pictures\button_red_opacity" clamp="1"/>
      <shader name="yellow" diffuse="minigames\location_5\pictures\button_yellow" opacity="minigames\location_5\pictures\button_yellow_opacity" clamp="1"/>
      <shader name="green" diffuse="minigames\location_5\pictures\button_green" opacity="minigames\location_5\pictures\button_green_opacity" clamp="1"/>
      <shader name="indicator_1" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="indicator_2" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="indicator_3" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="indicator_4" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="small_12" diffuse="minigames\location_5\pictures\small" opacity="minigames\location_5\pictures\small_opacity" clamp="1"/>
      <shader name="result_1" diffuse="minigames\location_5\pictures\result" opacity="minigames\location_5\pictures\result_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="result_2" diffuse="minigames\location_5\pictures\result" opacity="minigames\location_5\pictures\result_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
      <shader name="result_3" diffuse="minigames\location_5\pictures\result" opacity="minigames\location_5\pictures\result_opacity" sanim="SSAT_NET" swidth="2" sheight="1" sfcount="2" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="box" model="box"/>
      <window name="blue_shine" model="blue_shine"/>
      <window name="small_0" model="small_0"/>
      <window name="small_1" model="small_1"/>
      <window name="red_shine" model="red_shine"/>
      <window name="small_2" model="small_2"/>
      <window name="small_3" model="small_3"/>
      <window name="yellow_shine" model="yellow_shine"/>
      <window name="small_4" model="small_4"/>
      <window name="small_5" model="small_5"/>
      <window name="green_shine" model="green_shine"/>
      <window name="small_6" model="small_6"/>
      <window name="small_7" model="small_7"/>
      <window name="big_blue" model="big_blue"/>
      <window name="big_red" model="big_red"/>
      <window name="big_yellow" model="big_yellow"/>
      <window name="big_green" model="big_green"/>
      <button name="blue" model="blue"/>
      <button name="red" model="red"/>
      <button name="yellow" model="yellow"/>
      <button name="green" model="green"/>
      <window name="indicator_1" model="indicator_1"/>
      <window name="indicator_2" model="indicator_2"/>
      <window name="indicator_3" model="indicator_3"/>
      <window name="indicator_4" model="indicator_4"/>
      <window name="small_12" model="small_12"/>
      <window name="result_1" model="result_1"/>
      <window name="result_2" model="result_2"/>
      <window name="result_3" model="result_3"/>
    </form>
  </resource>
</resources>
