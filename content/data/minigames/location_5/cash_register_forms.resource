<?xml version="1.0" encoding="UTF-8"?>
<!-- The shop's old cash register: ten number keys, five operator keys and a five-place display whose places show the frames of one picture of characters. -->
<resources>
  <resource name="minigames\location_5\cash_register\cash_register" type="form">
    <models>
      <model name="register" order="0"/>
      <model name="number_0" order="1"/>
      <model name="number_1" order="2"/>
      <model name="number_2" order="3"/>
      <model name="number_3" order="4"/>
      <model name="number_4" order="5"/>
      <model name="key_0" order="6"/>
      <model name="key_1" order="7"/>
      <model name="key_2" order="8"/>
      <model name="key_3" order="9"/>
      <model name="key_4" order="10"/>
      <model name="key_5" order="11"/>
      <model name="key_6" order="12"/>
      <model name="key_7" order="13"/>
      <model name="key_8" order="14"/>
      <model name="key_9" order="15"/>
      <model name="key_plus" order="16"/>
      <model name="key_number" order="17"/>
      <model name="key_multiply" order="18"/>
      <model name="key_divide" order="19"/>
      <model name="key_minus" order="20"/>
    </models>
    <shaders>
      <shader name="register" diffuse="minigames\location_5\pictures\register" opacity="minigames\location_5\pictures\register_opacity" clamp="1"/>
      <shader name="number_0" diffuse="minigames\location_5\pictures\digits" opacity="minigames\location_5\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="13" sspeed="0"/>
      <shader name="number_1" diffuse="minigames\location_5\pictures\digits" opacity="minigames\location_5\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="13" sspeed="0"/>
      <shader name="number_2" diffuse="minigames\location_5\pictures\digits" opacity="minigames\location_5\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="13" sspeed="0"/>
      <shader name="number_3" diffuse="minigames\location_5\pictures\digits" opacity="minigames\location_5\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="13" sspeed="0"/>
      <shader name="number_4" diffuse="minigames\location_5\pictures\digits" opacity="minigames\location_5\pictures\digits_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="13" sspeed="0"/>
      <shader name="key_0" diffuse="minigames\location_5\pictures\key_0" opacity="minigames\location_5\pictures\key_0_opacity" clamp="1"/>
      <shader name="key_1" diffuse="minigames\location_5\pictures\key_1" opacity="minigames\location_5\pictures\key_1_opacity" clamp="1"/>
      <shader name="key_2" diffuse="minigames\location_5\pictures\key_2" opacity="minigames\location_5\pictures\key_2_opacity" clamp="1"/>
      <shader name="key_3" diffuse="minigames\location_5\pictures\key_3" opacity="minigames\location_5\pictures\key_3_opacity" clamp="1"/>
      <shader name="key_4" diffuse="minigames\location_5\pictures\key_4" opacity="minigames\location_5\pictures\key_4_opacity" clamp="1"/>
      <shader name="key_5" diffuse="minigames\location_5\pictures\key_5" opacity="minigames\location_5\pictures\key_5_opacity" clamp="1"/>
      <shader name="key_6" diffuse="minigames\location_5\pictures\key_6" opacity="minigames\location_5\pictures\key_6_opacity" clamp="1"/>
      <shader name="key_7" diffuse="minigames\location_5\pictures\key_7" opacity="minigames\location_5\pictures\key_7_opacity" clamp="1"/>
      <shader name="key_8" diffuse="minigames\location_5\pictures\key_8" opacity="minigames\location_5\pictures\key_8_opacity" clamp="1"/>
      <shader name="key_9" diffuse="minigames\location_5\pictures\key_9" opacity="minigames\location_5\pictures\key_9_opacity" clamp="1"/>
      <shader name="key_plus" diffuse="minigames\location_5\pictures\key_plus" opacity="minigames\location_5\pictures\key_plus_opacity" clamp="1"/>
      <shader name="key_number" diffuse="minigames\location_5\pictures\key_number" opacity="minigames\location_5\pictures\key_number_opacity" clamp="1"/>
      <shader name="key_multiply" diffuse="minigames\location_5\pictures\key_multiply" opacity="minigames\location_5\pictures\key_multiply_opacity" clamp="1"/>
      <shader name="key_divide" diffuse="minigames\location_5\pictures\key_divide" opacity="minigames\location_5\pictures\key_divide_opacity" clamp="1"/>
      <shader name="key_minus" diffuse="minigames\location_5\pictures\key_minus" opacity="minigames\location_5\pictures\key_minus_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="register" model="register"/>
      <window name="number_0" model="number_0"/>
      <window name="number_1" model="number_1"/>
      <window name="number_2" model="number_2"/>
      <window name="number_3" model="number_3"/>
      <window name="number_4" model="number_4"/>
      <button name="0" model="key_0"/>
      <button name="1" model="key_1"/>
      <button name="2" model="key_2"/>
      <button name="3" model="key_3"/>
      <button name="4" model="key_4"/>
      <button name="5" model="key_5"/>
      <button name="6" model="key_6"/>
      <button name="7" model="key_7"/>
      <button name="8" model="key_8"/>
      <button name="9" model="key_9"/>
      <button name="plus" model="key_plus"/>
      <button name="number" model="key_number"/>
      <button name="multiply" model="key_multiply"/>
      <button name="divide" model="key_divide"/>
      <button name="minus" model="key_minus"/>
    </form>
  </resource>
</resources>
