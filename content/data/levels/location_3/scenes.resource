<?xml version="1.0" encoding="UTF-8"?>
<!-- The scenes of the level. -->
<resources>
  <!-- The attic: a locked chest with the crown in it, a painting and a wall safe; the two halves of a
       locket, and a stone lion whose amulet hangs on the wall ("lion" is the lion wearing it); six old things
       hidden in the clutter; and the things that open the puzzles: a toy food machine, a signal board, a
       round puzzle board and a tray of sliding blocks. -->
  <resource name="levels\location_3\location_3" type="scene">
    <models>
      <model name="b_room" order="0"/>
      <model name="i_chest" order="10"/>
      <model name="i_crown" order="11"/>
      <model name="i_painting" order="12"/>
      <model name="i_safe" order="13"/>
      <model name="f_safe_open" order="14"/>
      <model name="i_locket_left" order="15"/>
      <model name="i_locket_right" order="16"/>
      <model name="i_amulet" order="17"/>
      <model name="i_statue" order="18"/>
      <model name="f_lion" order="19"/>
      <model name="i_spider" order="20"/>
      <model name="i_thimble" order="21"/>
      <model name="i_spyglass" order="22"/>
      <model name="i_soldier" order="23"/>
      <model name="i_watch" order="24"/>
      <model name="i_teddy" order="25"/>
      <model name="i_vending" order="26"/>
      <model name="i_signal_lamp" order="27"/>
      <model name="i_round_puzzle" order="28"/>
      <model name="i_sliding_boards" order="29"/>
      <model name="f_glow" order="30"/>
      <model name="i_money_box" order="31"/>
      <model name="i_dark" order="32"/>
    </models>
    <shaders>
      <shader name="b_room" diffuse="levels\location_3\pictures\attic" clamp="1"/>
      <shader name="i_chest" diffuse="levels\location_3\pictures\chest" opacity="levels\location_3\pictures\chest_opacity" clamp="1"/>
      <shader name="i_crown" diffuse="levels\location_3\pictures\crown" opacity="levels\location_3\pictures\crown_opacity" clamp="1"/>
      <shader name="i_painting" diffuse="levels\location_3\pictures\painting" opacity="levels\location_3\pictures\painting_opacity" clamp="1"/>
      <shader name="i_safe" diffuse="levels\location_3\pictures\safe" opacity="levels\location_3\pictures\safe_opacity" clamp="1"/>
      <shader name="f_safe_open" diffuse="levels\location_3\pictures\safe_open" opacity="levels\location_3\pictures\safe_open_opacity" clamp="1"/>
      <shader name="i_locket_left" diffuse="gui\game_panel\pictures\medallion_half" opacity="gui\game_panel\pictures\medallion_half_opacity" clamp="1"/>
      <shader name="i_locket_right" diffuse="levels\location_3\pictures\locket_right" opacity="levels\location_3\pictures\locket_right_opacity" clamp="1"/>
      <shader name="i_amulet" diffuse="gui\game_panel\pictures\amulet" opacity="gui\game_panel\pictures\amulet_opacity" clamp="1"/>
      <shader name="i_statue" diffuse="levels\location_3\pictures\statue" opacity="levels\location_3\pictures\statue_opacity" clamp="1"/>
      <shader name="f_lion" diffuse="levels\location_3\pictures\lion" opacity="levels\location_3\pictures\lion_opacity" clamp="1"/>
      <shader name="i_spider" diffuse="levels\location_3\pictures\spider" opacity="levels\location_3\pictures\spider_opacity" clamp="1"/>
      <shader name="i_thimble" diffuse="levels\location_3\pictures\thimble" opacity="levels\location_3\pictures\thimble_opacity" clamp="1"/>
      <shader name="i_spyglass" diffuse="levels\location_3\pictures\spyglass" opacity="levels\location_3\pictures\spyglass_opacity" clamp="1"/>
      <shader name="i_soldier" diffuse="levels\location_3\pictures\soldier" opacity="levels\location_3\pictures\soldier_opacity" clamp="1"/>
      <shader name="i_watch" diffuse="levels\location_3\pictures\watch" opacity="levels\location_3\pictures\watch_opacity" clamp="1"/>
      <shader name="i_teddy" diffuse="levels\location_3\pictures\teddy" opacity="levels\location_3\pictures\teddy_opacity" clamp="1"/>
      <shader name="i_vending" diffuse="levels\location_3\pictures\vending" opacity="levels\location_3\pictures\vending_opacity" clamp="1"/>
      <shader name="i_signal_lamp" diffuse="levels\location_3\pictures\signal_lamp" opacity="levels\location_3\pictures\signal_lamp_opacity" clamp="1"/>
      <shader name="i_round_puzzle" diffuse="levels\location_3\pictures\round_puzzle" opacity="levels\location_3\pictures\round_puzzle_opacity" clamp="1"/>
      <shader name="i_sliding_boards" diffuse="levels\location_3\pictures\sliding_boards" opacity="levels\location_3\pictures\sliding_boards_opacity" clamp="1"/>
      <shader name="f_glow" diffuse="levels\location_3\pictures\glow" opacity="levels\location_3\pictures\glow_opacity" clamp="1"/>
      <shader name="i_money_box" diffuse="levels\location_3\pictures\money_box" opacity="levels\location_3\pictures\money_box_opacity" clamp="1"/>
      <shader name="i_dark" diffuse="levels\location_3\pictures\dark" opacity="levels\location_3\pictures\dark_opacity" clamp="1"/>
    </shaders>
  </resource>
  <!-- The painting up close; its first model is its frame. A label in the frame holds the safe's number. -->
  <resource name="levels\location_3\painting_view" type="scene">
    <models>
      <model name="b_frame" order="0"/>
      <model name="i_back" order="10"/>
      <model name="f_label" order="11"/>
    </models>
    <shaders>
      <shader name="b_frame" diffuse="levels\location_3\pictures\painting" opacity="levels\location_3\pictures\painting_opacity" clamp="1"/>
      <shader name="i_back" diffuse="levels\location_3\pictures\back" opacity="levels\location_3\pictures\back_opacity" clamp="1"/>
      <shader name="f_label" diffuse="levels\location_3\pictures\label" opacity="levels\location_3\pictures\label_opacity" clamp="1"/>
    </shaders>
  </resource>
</resources>
