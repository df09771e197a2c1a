<?xml version="1.0" encoding="UTF-8"?>
<!-- The players: six names to choose from, and new, rename, delete and back. -->
<resources>
  <resource name="gui\windows\users_menu" type="form">
    <models>
      <model name="board" order="4"/>
      <model name="title_line" order="5"/>
      <model name="list_back" order="5"/>
      <model name="frame_0_bar" order="6"/>
      <model name="frame_1_bar" order="6"/>
      <model name="frame_2_bar" order="6"/>
      <model name="frame_3_bar" order="6"/>
      <model name="frame_4_bar" order="6"/>
      <model name="frame_5_bar" order="6"/>
      <model name="new_plate" order="6"/>
      <model name="new_text" order="7"/>
      <model name="rename_plate" order="6"/>
      <model name="rename_text" order="7"/>
      <model name="delete_plate" order="6"/>
      <model name="delete_text" order="7"/>
      <model name="back_to_game_plate" order="6"/>
      <model name="back_to_game_text" order="7"/>
      <model name="choose_hint_box" order="6"/>
    </models>
    <shaders>
      <shader name="board" diffuse="gui\windows\pictures\board" clamp="1"/>
      <shader name="list_back" diffuse="gui\windows\pictures\list" clamp="1"/>
      <shader name="frame_0_bar" diffuse="gui\windows\pictures\bar" clamp="1"/>
      <shader name="frame_1_bar" diffuse="gui\windows\pictures\bar" clamp="1"/>
      <shader name="frame_2_bar" diffuse="gui\windows\pictures\bar" clamp="1"/>
      <shader name="frame_3_bar" diffuse="gui\windows\pictures\bar" clamp="1"/>
      <shader name="frame_4_bar" diffuse="gui\windows\pictures\bar" clamp="1"/>
      <shader name="frame_5_bar" diffuse="gui\windows\pictures\bar" clamp="1"/>
      <shader name="new_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="rename_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="delete_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="back_to_game_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <static name="title" model="title_line" font_id="2" alignment="cc" text_id="PROFILES_TITLE"/>
      <window name="list_back" model="list_back"/>
      <menuitem name="frame_0" model="frame_0_bar" font_id="0" select_font_id="2" alignment="lc"/>
      <menuitem name="frame_1" model="frame_1_bar" font_id="0" select_font_id="2" alignment="lc"/>
      <menuitem name="frame_2" model="frame_2_bar" font_id="0" select_font_id="2" alignment="lc"/>
      <menuitem name="frame_3" model="frame_3_bar" font_id="0" select_font_id="2" alignment="lc"/>
      <menuitem name="frame_4" model="frame_4_bar" font_id="0" select_font_id="2" alignment="lc"/>
      <menuitem name="frame_5" model="frame_5_bar" font_id="0" select_font_id="2" alignment="lc"/>
      <button name="new" model="new_plate"/>
      <static name="new_label" model="new_text" font_id="0" alignment="cc" text_id="PROFILES_NEW"/>
      <button name="rename" model="rename_plate"/>
      <static name="rename_label" model="rename_text" font_id="0" alignment="cc" text_id="PROFILES_RENAME"/>
      <button name="delete" model="delete_plate"/>
      <static name="delete_label" model="delete_text" font_id="0" alignment="cc" text_id="PROFILES_DELETE"/>
      <button name="back_to_game" model="back_to_game_plate"/>
      <static name="back_to_game_label" model="back_to_game_text" font_id="0" alignment="cc" text_id="PROFILES_BACK"/>
      <static name="choose_hint" model="choose_hint_box" font_id="4" alignment="lc" text_id="PROFILES_HINT"/>
    </form>
  </resource>
</resources>
