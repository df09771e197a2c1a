<?xml version="1.0" encoding="UTF-8"?>
<!-- The scenes of the first location. A model "<scene>\<model>" is the file <scene>/<model>.mlf; the
     prefix of a model name gives the object kind ("b" background, "i" item), "_a" marks an overlay. -->
<resources>
  <!-- The study: six things to find, a locked drawer, a lamp, a cat and an owl, and the things that open
       the puzzles: Grandfather's telephone and a glass prism on the window sill, the clock, a carved stone
       disc and the fuse board on the walls, the notebook on the desk, the music box on top of the bookshelf
       and a box of jigsaw pieces on the floor. -->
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
      <model name="i_prism" order="64"/>
      <model name="i_fuse_board" order="65"/>
      <model name="i_notebook" order="66"/>
      <model name="i_music_box" order="67"/>
      <model name="i_spare_parts" order="68"/>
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
      <shader name="i_stone_rings" diffuse="levels\location_1\pictures\stone_rings" opacity="levels\location_1\pictures\stone_rings_opacity" clamp="1"/>
      <shader name="i_prism" diffuse="levels\location_1\pictures\prism" opacity="levels\location_1\pictures\prism_opacity" clamp="1"/>
      <shader name="i_fuse_board" diffuse="levels\location_1\pictures\fuse_board" opacity="levels\location_1\pictures\fuse_board_opacity" clamp="1"/>
      <shader name="i_notebook" diffuse="levels\location_1\pictures\notebook" opacity="levels\location_1\pictures\notebook_opacity" clamp="1"/>
      <shader name="i_music_box" diffuse="levels\location_1\pictures\music_box" opacity="levels\location_1\pictures\music_box_opacity" clamp="1"/>
      <shader name="i_spare_parts" diffuse="levels\location_1\pictures\spare_parts" opacity="levels\location_1\pictures\spare_parts_opacity" clamp="1"/>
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
</resources>
