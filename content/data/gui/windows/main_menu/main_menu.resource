<?xml version="1.0" encoding="UTF-8"?>
<!-- The main menu: the study at night with its six buttons, the greeting of the current player and a pair
     of eyes blinking in the window. The labels "start_game", "options" and "exit" are the hidden way to
     the credits. -->
<resources>
  <resource name="gui\windows\main_menu" type="form">
    <models>
      <model name="background" order="0"/>
      <model name="title_line" order="1"/>
      <model name="profile_line" order="1"/>
      <model name="eyes" order="1"/>
      <model name="start_game_plate" order="2"/>
      <model name="start_game_text" order="3"/>
      <model name="profile_plate" order="2"/>
      <model name="profile_text" order="3"/>
      <model name="options_plate" order="2"/>
      <model name="options_text" order="3"/>
      <model name="records_plate" order="2"/>
      <model name="records_text" order="3"/>
      <model name="help_plate" order="2"/>
      <model name="help_text" order="3"/>
      <model name="exit_plate" order="2"/>
      <model name="exit_text" order="3"/>
    </models>
    <shaders>
      <shader name="background" diffuse="gui\windows\main_menu\pictures\backdrop" clamp="1"/>
      <shader name="eyes" diffuse="gui\windows\main_menu\pictures\eyes" opacity="gui\windows\main_menu\pictures\eyes_opacity" clamp="1"/>
      <shader name="start_game_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="profile_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="options_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="records_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="help_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
      <shader name="exit_plate" diffuse="gui\windows\pictures\plate" sanim="SSAT_NET" swidth="1" sheight="4" sfcount="4" sspeed="0" clamp="1"/>
    </shaders>
    <form>
      <window name="background" model="background"/>
      <static name="title" model="title_line" font_id="2" text_id="MENU_TITLE"/>
      <static name="profile" model="profile_line" font_id="0"/>
      <window name="eyes" model="eyes"/>
      <button name="start_game_btn" model="start_game_plate"/>
      <static name="start_game" model="start_game_text" font_id="0" text_id="MENU_START_GAME"/>
      <button name="profile_btn" model="profile_plate"/>
      <static name="profile_label" model="profile_text" font_id="0" text_id="MENU_PROFILE"/>
      <button name="options_btn" model="options_plate"/>
      <static name="options" model="options_text" font_id="0" text_id="MENU_OPTIONS"/>
      <button name="records_btn" model="records_plate"/>
      <static name="records_label" model="records_text" font_id="0" text_id="MENU_RECORDS"/>
      <button name="help_btn" model="help_plate"/>
      <static name="help_label" model="help_text" font_id="0" text_id="MENU_HELP"/>
      <button name="exit_btn" model="exit_plate"/>
      <static name="exit" model="exit_text" font_id="0" text_id="MENU_EXIT"/>
    </form>
  </resource>
</resources>
