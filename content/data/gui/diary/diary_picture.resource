<?xml version="1.0" encoding="UTF-8"?>
<!-- The pictures page: fifteen places, the first large on the left page (the photograph the garden hall gives), the others on the right page; a picture in progress shows its outline and the pieces found. -->
<resources>
  <resource name="gui\diary\diary_picture" type="form">
    <models>
      <model name="title" order="5"/>
      <model name="picture_0" order="5"/>
      <model name="picture_stroke_0" order="5"/>
      <model name="picture_stroke_text_0" order="6"/>
      <model name="picture_1" order="5"/>
      <model name="picture_stroke_1" order="5"/>
      <model name="picture_stroke_text_1" order="6"/>
      <model name="picture_2" order="5"/>
      <model name="picture_stroke_2" order="5"/>
      <model name="picture_stroke_text_2" order="6"/>
      <model name="picture_3" order="5"/>
      <model name="picture_stroke_3" order="5"/>
      <model name="picture_stroke_text_3" order="6"/>
      <model name="picture_4" order="5"/>
      <model name="picture_stroke_4" order="5"/>
      <model name="picture_stroke_text_4" order="6"/>
      <model name="picture_5" order="5"/>
      <model name="picture_stroke_5" order="5"/>
      <model name="picture_stroke_text_5" order="6"/>
      <model name="picture_6" order="5"/>
      <model name="picture_stroke_6" order="5"/>
      <model name="picture_stroke_text_6" order="6"/>
      <model name="picture_7" order="5"/>
      <model name="picture_stroke_7" order="5"/>
      <model name="picture_stroke_text_7" order="6"/>
      <model name="picture_8" order="5"/>
      <model name="picture_stroke_8" order="5"/>
      <model name="picture_stroke_text_8" order="6"/>
      <model name="picture_9" order="5"/>
      <model name="picture_stroke_9" order="5"/>
      <model name="picture_stroke_text_9" order="6"/>
      <model name="picture_10" order="5"/>
      <model name="picture_stroke_10" order="5"/>
      <model name="picture_stroke_text_10" order="6"/>
      <model name="picture_11" order="5"/>
      <model name="picture_stroke_11" order="5"/>
      <model name="picture_stroke_text_11" order="6"/>
      <model name="picture_12" order="5"/>
      <model name="picture_stroke_12" order="5"/>
      <model name="picture_stroke_text_12" order="6"/>
      <model name="picture_13" order="5"/>
      <model name="picture_stroke_13" order="5"/>
      <model name="picture_stroke_text_13" order="6"/>
      <model name="picture_14" order="5"/>
      <model name="picture_stroke_14" order="5"/>
      <model name="picture_stroke_text_14" order="6"/>
    </models>
    <shaders>
      <shader name="picture_0" diffuse="gui\diary\pictures\picture_0" clamp="1"/>
      <shader name="picture_stroke_0" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_1" diffuse="gui\diary\pictures\picture_1" clamp="1"/>
      <shader name="picture_stroke_1" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_2" diffuse="gui\diary\pictures\picture_2" clamp="1"/>
      <shader name="picture_stroke_2" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_3" diffuse="gui\diary\pictures\picture_3" clamp="1"/>
      <shader name="picture_stroke_3" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_4" diffuse="gui\diary\pictures\picture_4" clamp="1"/>
      <shader name="picture_stroke_4" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_5" diffuse="gui\diary\pictures\picture_5" clamp="1"/>
      <shader name="picture_stroke_5" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_6" diffuse="gui\diary\pictures\picture_6" clamp="1"/>
      <shader name="picture_stroke_6" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_7" diffuse="gui\diary\pictures\picture_7" clamp="1"/>
      <shader name="picture_stroke_7" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_8" diffuse="gui\diary\pictures\picture_8" clamp="1"/>
      <shader name="picture_stroke_8" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_9" diffuse="gui\diary\pictures\picture_9" clamp="1"/>
      <shader name="picture_stroke_9" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_10" diffuse="gui\diary\pictures\picture_10" clamp="1"/>
      <shader name="picture_stroke_10" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_11" diffuse="gui\diary\pictures\picture_11" clamp="1"/>
      <shader name="picture_stroke_11" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_12" diffuse="gui\diary\pictures\picture_12" clamp="1"/>
      <shader name="picture_stroke_12" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_13" diffuse="gui\diary\pictures\picture_13" clamp="1"/>
      <shader name="picture_stroke_13" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
      <shader name="picture_14" diffuse="gui\diary\pictures\picture_14" clamp="1"/>
      <shader name="picture_stroke_14" diffuse="gui\diary\pictures\stroke" opacity="gui\diary\pictures\stroke_opacity" clamp="1"/>
    </shaders>
    <form>
      <static name="picture_title" model="title" font_id="2" color="0.35 0.18 0.08 1" text_id="diary_pictures_title"/>
      <window name="picture_0" model="picture_0"/>
      <window name="picture_stroke_0" model="picture_stroke_0"/>
      <static name="picture_stroke_text_0" model="picture_stroke_text_0" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_1" model="picture_1"/>
      <window name="picture_stroke_1" model="picture_stroke_1"/>
      <static name="picture_stroke_text_1" model="picture_stroke_text_1" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_2" model="picture_2"/>
      <window name="picture_stroke_2" model="picture_stroke_2"/>
      <static name="picture_stroke_text_2" model="picture_stroke_text_2" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_3" model="picture_3"/>
      <window name="picture_stroke_3" model="picture_stroke_3"/>
      <static name="picture_stroke_text_3" model="picture_stroke_text_3" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_4" model="picture_4"/>
      <window name="picture_stroke_4" model="picture_stroke_4"/>
      <static name="picture_stroke_text_4" model="picture_stroke_text_4" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_5" model="picture_5"/>
      <window name="picture_stroke_5" model="picture_stroke_5"/>
      <static name="picture_stroke_text_5" model="picture_stroke_text_5" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_6" model="picture_6"/>
      <window name="picture_stroke_6" model="picture_stroke_6"/>
      <static name="picture_stroke_text_6" model="picture_stroke_text_6" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_7" model="picture_7"/>
      <window name="picture_stroke_7" model="picture_stroke_7"/>
      <static name="picture_stroke_text_7" model="picture_stroke_text_7" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_8" model="picture_8"/>
      <window name="picture_stroke_8" model="picture_stroke_8"/>
      <static name="picture_stroke_text_8" model="picture_stroke_text_8" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_9" model="picture_9"/>
      <window name="picture_stroke_9" model="picture_stroke_9"/>
      <static name="picture_stroke_text_9" model="picture_stroke_text_9" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_10" model="picture_10"/>
      <window name="picture_stroke_10" model="picture_stroke_10"/>
      <static name="picture_stroke_text_10" model="picture_stroke_text_10" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_11" model="picture_11"/>
      <window name="picture_stroke_11" model="picture_stroke_11"/>
      <static name="picture_stroke_text_11" model="picture_stroke_text_11" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_12" model="picture_12"/>
      <window name="picture_stroke_12" model="picture_stroke_12"/>
      <static name="picture_stroke_text_12" model="picture_stroke_text_12" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_13" model="picture_13"/>
      <window name="picture_stroke_13" model="picture_stroke_13"/>
      <static name="picture_stroke_text_13" model="picture_stroke_text_13" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
      <window name="picture_14" model="picture_14"/>
      <window name="picture_stroke_14" model="picture_stroke_14"/>
      <static name="picture_stroke_text_14" model="picture_stroke_text_14" font_id="2" alignment="cc" color="0.2 0.12 0.06 1"/>
    </form>
  </resource>
</resources>
