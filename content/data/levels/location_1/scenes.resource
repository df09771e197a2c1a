<?xml version="1.0" encoding="UTF-8"?>
<!-- The scenes of the first location. A model "<scene>\<model>" is the file <scene>/<model>.mlf; the
     prefix of a model name gives the object kind ("b" background, "i" item), "_a" marks an overlay. -->
<resources>
  <!-- The study: six things to find, a locked drawer, a lamp, a cat and an owl, Grandfather's telephone on
       the window sill and the clock on the wall, which open their puzzles, and a row of tokens on the floor
       that open the others. -->
  <resource name="levels\location_1\location_1" type="scene">
    <models>
      <model name="b_room" order="0"/>
      <model name="i_cat" order="10">
        <state name="sit" frames="0 3" speed="2.4"/>
        <state name="tail" frames="4 7" speed="1.6"/>
      </model>
      <model name="i_owl" order="11">
        <state name="perch" frames="0 3" speed="2.0"/>
        <state name="blink" frames="4 5" speed="0.3"/>
      </model>
      <model name="f_light" order="20"/>
      <model name="i_lamp" order="21"/>
      <model name="i_lamp_a" order="22"/>
      <model name="i_drawer" order="30"/>
      <model name="i_drawer_a" order="31"/>
      <model name="i_note" order="40"/>
      <model name="i_note_a" order="41"/>
      <model name="i_key" order="50"/>
      <model name="i_cup" order="51"/>
      <model name="i_book" order="52"/>
      <model name="i_apple" order="53"/>
      <model name="i_feather" order="54"/>
      <model name="i_candle" order="55"/>
      <model name="i_shelf_gap" order="56"/>
      <model name="f_book_back" order="57"/>
      <model name="i_telephone" order="60"/>
      <model name="i_hall_clock" order="62"/>
      <model name="i_stone_rings" order="63"/>
      <model name="i_vending" order="64"/>
      <model name="i_fuse_board" order="65"/>
      <model name="i_notebook" order="66"/>
      <model name="i_cabinet" order="67"/>
    </models>
    <shaders>
      <shader name="b_room" diffuse="levels\location_1\pictures\room" clamp="1"/>
      <shader name="i_cat" diffuse="characters\pictures\cat_sit" opacity="characters\pictures\cat_sit_opacity" clamp="1"/>
      <shader name="i_owl" diffuse="characters\pictures\owl_open" opacity="characters\pictures\owl_open_opacity" clamp="1"/>
      <shader name="f_light" diffuse="levels\location_1\pictures\light" opacity="levels\location_1\pictures\light_opacity" clamp="1"/>
      <shader name="i_lamp" diffuse="levels\location_1\pictures\lamp" opacity="levels\location_1\pictures\lamp_opacity" clamp="1"/>
      <shader name="i_lamp_a" diffuse="levels\location_1\pictures\lamp_a" opacity="levels\location_1\pictures\lamp_a_opacity" clamp="1"/>
      <shader name="i_drawer" diffuse="levels\location_1\pictures\drawer" opacity="levels\location_1\pictures\drawer_opacity" clamp="1"/>
      <shader name="i_drawer_a" diffuse="levels\location_1\pictures\drawer_a" opacity="levels\location_1\pictures\drawer_a_opacity" clamp="1"/>
      <shader name="i_note" diffuse="levels\location_1\pictures\note" opacity="levels\location_1\pictures\note_opacity" clamp="1"/>
      <shader name="i_note_a" diffuse="levels\location_1\pictures\note_a" opacity="levels\location_1\pictures\note_a_opacity" clamp="1"/>
      <shader name="i_key" diffuse="levels\location_1\pictures\key" opacity="levels\location_1\pictures\key_opacity" clamp="1"/>
      <shader name="i_cup" diffuse="levels\location_1\pictures\cup" opacity="levels\location_1\pictures\cup_opacity" clamp="1"/>
      <shader name="i_book" diffuse="levels\location_1\pictures\book" opacity="levels\location_1\pictures\book_opacity" clamp="1"/>
      <shader name="i_apple" diffuse="levels\location_1\pictures\apple" opacity="levels\location_1\pictures\apple_opacity" clamp="1"/>
      <shader name="i_feather" diffuse="levels\location_1\pictures\feather" opacity="levels\location_1\pictures\feather_opacity" clamp="1"/>
      <shader name="i_candle" diffuse="levels\location_1\pictures\candle" opacity="levels\location_1\pictures\candle_opacity" clamp="1"/>
      <shader name="i_shelf_gap" diffuse="levels\location_1\pictures\shelf_gap" opacity="levels\location_1\pictures\shelf_gap_opacity" clamp="1"/>
      <shader name="f_book_back" diffuse="levels\location_1\pictures\book_back" opacity="levels\location_1\pictures\book_back_opacity" clamp="1"/>
      <shader name="i_telephone" diffuse="levels\location_1\pictures\telephone" opacity="levels\location_1\pictures\telephone_opacity" clamp="1"/>
      <shader name="i_hall_clock" diffuse="levels\location_1\pictures\wall_clock" opacity="levels\location_1\pictures\wall_clock_opacity" clamp="1"/>
      <shader name="i_stone_rings" diffuse="levels\location_1\pictures\token_stone_rings" opacity="levels\location_1\pictures\token_stone_rings_opacity" clamp="1"/>
      <shader name="i_vending" diffuse="levels\location_1\pictures\token_vending" opacity="levels\location_1\pictures\token_vending_opacity" clamp="1"/>
      <shader name="i_fuse_board" diffuse="levels\location_1\pictures\token_fuse_board" opacity="levels\location_1\pictures\token_fuse_board_opacity" clamp="1"/>
      <shader name="i_notebook" diffuse="levels\location_1\pictures\token_notebook" opacity="levels\location_1\pictures\token_notebook_opacity" clamp="1"/>
      <shader name="i_cabinet" diffuse="levels\location_1\pictures\token_cabinet" opacity="levels\location_1\pictures\token_cabinet_opacity" clamp="1"/>
    </shaders>
  </resource>
  <!-- The close-up of the open drawer; its first model is the frame a click outside of closes. -->
  <resource name="levels\location_1\drawer" type="scene">
    <models>
      <model name="b_inside" order="0"/>
      <model name="i_coin" order="10"/>
      <model name="i_ring" order="11"/>
    </models>
    <shaders>
      <shader name="b_inside" diffuse="levels\location_1\pictures\drawer_inside" clamp="1"/>
      <shader name="i_coin" diffuse="levels\location_1\pictures\coin" opacity="levels\location_1\pictures\coin_opacity" clamp="1"/>
      <shader name="i_ring" diffuse="levels\location_1\pictures\ring" opacity="levels\location_1\pictures\ring_opacity" clamp="1"/>
    </shaders>
  </resource>
  <!-- The puzzle cabinet's close-up: its frame, then ten tokens that open the puzzles. -->
  <resource name="levels\location_1\cabinet" type="scene">
    <models>
      <model name="b_inside" order="0"/>
      <model name="i_signal_lamp" order="10"/>
      <model name="i_spare_parts" order="11"/>
      <model name="i_sliding_boards" order="12"/>
      <model name="i_slingshot" order="13"/>
      <model name="i_picture_cards" order="14"/>
      <model name="i_padlock" order="15"/>
      <model name="i_pebble" order="16"/>
      <model name="i_prism" order="17"/>
      <model name="i_music_box" order="18"/>
      <model name="i_round_puzzle" order="19"/>
    </models>
    <shaders>
      <shader name="b_inside" diffuse="levels\location_1\pictures\cabinet_inside" clamp="1"/>
      <shader name="i_signal_lamp" diffuse="levels\location_1\pictures\token_signal_lamp" opacity="levels\location_1\pictures\token_signal_lamp_opacity" clamp="1"/>
      <shader name="i_spare_parts" diffuse="levels\location_1\pictures\token_spare_parts" opacity="levels\location_1\pictures\token_spare_parts_opacity" clamp="1"/>
      <shader name="i_sliding_boards" diffuse="levels\location_1\pictures\token_sliding_boards" opacity="levels\location_1\pictures\token_sliding_boards_opacity" clamp="1"/>
      <shader name="i_slingshot" diffuse="levels\location_1\pictures\token_slingshot" opacity="levels\location_1\pictures\token_slingshot_opacity" clamp="1"/>
      <shader name="i_picture_cards" diffuse="levels\location_1\pictures\token_picture_cards" opacity="levels\location_1\pictures\token_picture_cards_opacity" clamp="1"/>
      <shader name="i_padlock" diffuse="levels\location_1\pictures\token_padlock" opacity="levels\location_1\pictures\token_padlock_opacity" clamp="1"/>
      <shader name="i_pebble" diffuse="levels\location_1\pictures\token_pebble" opacity="levels\location_1\pictures\token_pebble_opacity" clamp="1"/>
      <shader name="i_prism" diffuse="levels\location_1\pictures\token_prism" opacity="levels\location_1\pictures\token_prism_opacity" clamp="1"/>
      <shader name="i_music_box" diffuse="levels\location_1\pictures\token_music_box" opacity="levels\location_1\pictures\token_music_box_opacity" clamp="1"/>
      <shader name="i_round_puzzle" diffuse="levels\location_1\pictures\token_round_puzzle" opacity="levels\location_1\pictures\token_round_puzzle_opacity" clamp="1"/>
    </shaders>
  </resource>
</resources>
