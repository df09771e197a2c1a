<?xml version="1.0" encoding="UTF-8"?>
<!-- The in-game menu: the options of the main menu, back to the game, the help board and the way out to the main menu. -->
<resources>
  <resource name="gui\game_menu\game_menu" type="form">
    <models>
      <model name="board" order="0"/>
      <model name="title_line" order="1"/>
      <model name="sound_volume_label_box" order="1"/>
      <model name="sound_volume_track" order="1"/>
      <model name="sound_volume_knob" order="2"/>
      <model name="music_volume_label_box" order="1"/>
      <model name="music_volume_track" order="1"/>
      <model name="music_volume_knob" order="2"/>
      <model name="full_screen_box" order="1"/>
      <model name="full_screen_label_box" order="1"/>
      <model name="back_to_game_plate" order="2"/>
      <model name="back_to_game_text" order="3"/>
      <model name="help_plate" order="2"/>
      <model name="help_text" order="3"/>
      <model name="exit_to_menu_plate" order="2"/>
      <model name="exit_to_menu_text" order="3"/>
      <model name="ok_btn_plate" order="2"/>
      <model name="ok_btn_text" order="3"/>
      <model name="defaults_btn_plate" order="2"/>
      <model name="defaults_btn_text" order="3"/>
      <model name="cancel_btn_plate" order="2"/>
      <model name="cancel_btn_text" order="3"/>
    </models>
    <shaders>
      <shader name="board" diffuse="gui\windows\pictures\board" clamp="1"/>
      <shader name="sound_volume_track" diffuse="gui\windows\pictures\track" clamp="1"/>
      <shader name="sound_volume_knob" diffuse="gui\windows\pictures\knob" opacity="gui\windows\pictures\knob_opacity" clamp="1"/>
      <shader name="music_volume_track" diffuse="gui\windows\pictures\track" clamp="1"/>
      <shader name="music_volume_knob" diffuse="gui\windows\pictures\knob" opacity="gui\windows\pictures\knob_opacity" clamp="1"/>
      <shader name="full_screen_box" diffuse="gui\windows\pictures\checkbox" opacity="gui\windows\pictures\checkbox_opacity" clamp="1" sanim="SSAT_NET" swidth="4" sheight="4" sfcount="10" sspeed="0"/>
      <shader name="back_to_game_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="help_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="exit_to_menu_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="ok_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="defaults_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="cancel_btn_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="board" model="board"/>
      <static name="title" model="title_line" font_id="2" alignment="cc" text_id="GAME_MENU_TITLE"/>
      <static name="sound_volume_label" model="sound_volume_label_box" font_id="0" alignment="lc" text_id="OPTIONS_SOUND_VOLUME"/>
      <slider name="sound_volume" model="sound_volume_track" min="0" max="100" page="5" toddler_model="sound_volume_knob" toddler_size="32 40"/>
      <static name="music_volume_label" model="music_volume_label_box" font_id="0" alignment="lc" text_id="OPTIONS_MUSIC_VOLUME"/>
      <slider name="music_volume" model="music_volume_track" min="0" max="100" page="5" toddler_model="music_volume_knob" toddler_size="32 40"/>
      <checkbox name="full_screen" model="full_screen_box"/>
      <static name="full_screen_label" model="full_screen_label_box" font_id="0" alignment="lc" text_id="OPTIONS_FULL_SCREEN"/>
      <button name="back_to_game" model="back_to_game_plate"/>
      <static name="back_to_game_label" model="back_to_game_text" font_id="0" alignment="cc" text_id="GAME_MENU_BACK"/>
      <button name="help" model="help_plate"/>
      <static name="help_label" model="help_text" font_id="0" alignment="cc" text_id="GAME_MENU_HELP"/>
      <button name="exit_to_menu" model="exit_to_menu_plate"/>
      <static name="exit_to_menu_label" model="exit_to_menu_text" font_id="0" alignment="cc" text_id="GAME_MENU_EXIT"/>
      <button name="ok_btn" model="ok_btn_plate"/>
      <static name="ok_btn_label" model="ok_btn_text" font_id="0" alignment="cc" text_id="BUTTON_OK"/>
      <button name="defaults_btn" model="defaults_btn_plate"/>
      <static name="defaults_btn_label" model="defaults_btn_text" font_id="0" alignment="cc" text_id="OPTIONS_DEFAULTS"/>
      <button name="cancel_btn" model="cancel_btn_plate"/>
      <static name="cancel_btn_label" model="cancel_btn_text" font_id="0" alignment="cc" text_id="BUTTON_CANCEL"/>
    </form>
  </resource>
</resources>
