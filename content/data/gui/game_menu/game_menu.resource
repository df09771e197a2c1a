<?xml version="1.0" encoding="UTF-8"?>
<!-- The in-game menu: back to the game, or leave it for the main menu. -->
<resources>
  <resource name="gui\game_menu\game_menu" type="form">
    <models>
      <model name="menu_back" order="0"/>
      <model name="back_to_game" order="1"/>
      <model name="exit_to_menu" order="2"/>
    </models>
    <shaders>
      <shader name="menu_back" diffuse="gui\game_menu\pictures\menu_back" opacity="gui\game_menu\pictures\menu_back_opacity" clamp="1"/>
      <shader name="back_to_game" diffuse="gui\game_menu\pictures\back_to_game" opacity="gui\game_menu\pictures\back_to_game_opacity" clamp="1"/>
      <shader name="exit_to_menu" diffuse="gui\game_menu\pictures\exit_to_menu" opacity="gui\game_menu\pictures\exit_to_menu_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="menu_back" model="menu_back"/>
      <button name="back_to_game" model="back_to_game"/>
      <button name="exit_to_menu" model="exit_to_menu"/>
    </form>
  </resource>
</resources>
