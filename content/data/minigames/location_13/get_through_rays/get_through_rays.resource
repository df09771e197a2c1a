<?xml version="1.0" encoding="UTF-8"?>
<!-- Get through rays of location 13: 25 tiles in five rows; each shows a frame of one picture sheet (arrows 0 to 12, 13 wrong, 15 closed). -->
<resources>
  <resource name="minigames\location_13\get_through_rays\get_through_rays" type="form">
    <models>
      <model name="board" order="0"/>
      <model name="picture_1" order="1"/>
      <model name="picture_2" order="2"/>
      <model name="picture_3" order="3"/>
      <model name="picture_4" order="4"/>
      <model name="picture_5" order="5"/>
      <model name="picture_6" order="6"/>
      <model name="picture_7" order="7"/>
      <model name="picture_8" order="8"/>
      <model name="picture_9" order="9"/>
      <model name="picture_10" order="10"/>
      <model name="picture_11" order="11"/>
      <model name="picture_12" order="12"/>
      <model name="picture_13" order="13"/>
      <model name="picture_14" order="14"/>
      <model name="picture_15" order="15"/>
      <model name="picture_16" order="16"/>
      <model name="picture_17" order="17"/>
      <model name="picture_18" order="18"/>
      <model name="picture_19" order="19"/>
      <model name="picture_20" order="20"/>
      <model name="picture_21" order="21"/>
      <model name="picture_22" order="22"/>
      <model name="picture_23" order="23"/>
      <model name="picture_24" order="24"/>
      <model name="picture_25" order="25"/>
    </models>
    <shaders>
      <shader name="board" diffuse="minigames\location_13\get_through_rays\pictures\board" clamp="1"/>
      <shader name="picture_1" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_2" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_3" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_4" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_5" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_6" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_7" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_8" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_9" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_10" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_11" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_12" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_13" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_14" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_15" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_16" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_17" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_18" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_19" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_20" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_21" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_22" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_23" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_24" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
      <shader name="picture_25" diffuse="minigames\location_13\get_through_rays\pictures\tiles" opacity="minigames\location_13\get_through_rays\pictures\tiles_opacity" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="16" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <window name="picture_1" model="picture_1"/>
      <window name="picture_2" model="picture_2"/>
      <window name="picture_3" model="picture_3"/>
      <window name="picture_4" model="picture_4"/>
      <window name="picture_5" model="picture_5"/>
      <window name="picture_6" model="picture_6"/>
      <window name="picture_7" model="picture_7"/>
      <window name="picture_8" model="picture_8"/>
      <window name="picture_9" model="picture_9"/>
      <window name="picture_10" model="picture_10"/>
      <window name="picture_11" model="picture_11"/>
      <window name="picture_12" model="picture_12"/>
      <window name="picture_13" model="picture_13"/>
      <window name="picture_14" model="picture_14"/>
      <window name="picture_15" model="picture_15"/>
      <window name="picture_16" model="picture_16"/>
      <window name="picture_17" model="picture_17"/>
      <window name="picture_18" model="picture_18"/>
      <window name="picture_19" model="picture_19"/>
      <window name="picture_20" model="picture_20"/>
      <window name="picture_21" model="picture_21"/>
      <window name="picture_22" model="picture_22"/>
      <window name="picture_23" model="picture_23"/>
      <window name="picture_24" model="picture_24"/>
      <window name="picture_25" model="picture_25"/>
    </form>
  </resource>
</resources>
