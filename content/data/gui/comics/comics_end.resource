<?xml version="1.0" encoding="UTF-8"?>
<!-- The closing strip after the crown is found, before the credits: three panels down the page, each
     with a caption of two lines beside it, for the six seconds of the backdrop's "working" animation (each click moves it
     on by a third); then the prompt to continue. -->
<resources>
  <resource name="gui\comics\comics_end" type="form">
    <models>
      <model name="backdrop" order="20">
        <state name="working" frames="0 60" speed="6"/>
      </model>
      <model name="panel_0" order="21"/>
      <model name="panel_1" order="21"/>
      <model name="panel_2" order="21"/>
      <model name="caption_0_0" order="22"/>
      <model name="caption_0_1" order="22"/>
      <model name="caption_1_0" order="22"/>
      <model name="caption_1_1" order="22"/>
      <model name="caption_2_0" order="22"/>
      <model name="caption_2_1" order="22"/>
    </models>
    <shaders>
      <shader name="backdrop" diffuse="gui\comics\pictures\backdrop" clamp="1"/>
      <shader name="panel_0" diffuse="gui\comics\pictures\comics_end_0" clamp="1"/>
      <shader name="panel_1" diffuse="gui\comics\pictures\comics_end_1" clamp="1"/>
      <shader name="panel_2" diffuse="gui\comics\pictures\comics_end_2" clamp="1"/>
    </shaders>
    <form>
      <window name="backdrop" model="backdrop"/>
      <window name="panel_0" model="panel_0"/>
      <static name="caption_0_0" model="caption_0_0" font_id="0" alignment="lc" text_id="COMICS_END_0_0"/>
      <static name="caption_0_1" model="caption_0_1" font_id="0" alignment="lc" text_id="COMICS_END_0_1"/>
      <window name="panel_1" model="panel_1"/>
      <static name="caption_1_0" model="caption_1_0" font_id="0" alignment="lc" text_id="COMICS_END_1_0"/>
      <static name="caption_1_1" model="caption_1_1" font_id="0" alignment="lc" text_id="COMICS_END_1_1"/>
      <window name="panel_2" model="panel_2"/>
      <static name="caption_2_0" model="caption_2_0" font_id="0" alignment="lc" text_id="COMICS_END_2_0"/>
      <static name="caption_2_1" model="caption_2_1" font_id="0" alignment="lc" text_id="COMICS_END_2_1"/>
    </form>
  </resource>
</resources>
