<?xml version="1.0" encoding="UTF-8"?>
<!-- The journal: an open book with its tabs on the right edge (the story, the pictures, the scheme and the petition; the aims tab stays hidden) and the comics buttons below the right page. The labels follow their tabs. -->
<resources>
  <resource name="gui\diary\diary_back" type="form">
    <models>
      <model name="history_back" order="0"/>
      <model name="history" order="2"/>
      <model name="picture" order="2"/>
      <model name="history03" order="2"/>
      <model name="petition" order="2"/>
      <model name="goals" order="2"/>
      <model name="history_label" order="3"/>
      <model name="picture_label" order="3"/>
      <model name="history03_label" order="3"/>
      <model name="petition_label" order="3"/>
      <model name="comics_arrow_left" order="4"/>
      <model name="comics_view" order="4"/>
      <model name="comics_arrow_right" order="4"/>
      <model name="comics_view_label" order="5"/>
    </models>
    <shaders>
      <shader name="history_back" diffuse="gui\diary\pictures\book" opacity="gui\diary\pictures\book_opacity" clamp="1"/>
      <shader name="history" diffuse="gui\diary\pictures\tab_history" opacity="gui\diary\pictures\tab_history_opacity" clamp="1"/>
      <shader name="picture" diffuse="gui\diary\pictures\tab_picture" opacity="gui\diary\pictures\tab_picture_opacity" clamp="1"/>
      <shader name="history03" diffuse="gui\diary\pictures\tab_scheme" opacity="gui\diary\pictures\tab_scheme_opacity" clamp="1"/>
      <shader name="petition" diffuse="gui\diary\pictures\tab_petition" opacity="gui\diary\pictures\tab_petition_opacity" clamp="1"/>
      <shader name="goals" diffuse="gui\diary\pictures\tab_goals" opacity="gui\diary\pictures\tab_goals_opacity" clamp="1"/>
      <shader name="comics_arrow_left" diffuse="gui\diary\pictures\arrow_left" opacity="gui\diary\pictures\arrow_left_opacity" clamp="1"/>
      <shader name="comics_view" diffuse="gui\diary\pictures\plate" opacity="gui\diary\pictures\plate_opacity" clamp="1"/>
      <shader name="comics_arrow_right" diffuse="gui\diary\pictures\arrow_right" opacity="gui\diary\pictures\arrow_right_opacity" clamp="1"/>
    </shaders>
    <form>
      <window name="history_back" model="history_back"/>
      <button name="history" model="history"/>
      <button name="picture" model="picture"/>
      <button name="history03" model="history03"/>
      <button name="petition" model="petition"/>
      <button name="goals" model="goals"/>
      <button name="comics_arrow_left" model="comics_arrow_left"/>
      <button name="comics_view" model="comics_view"/>
      <button name="comics_arrow_right" model="comics_arrow_right"/>
      <static name="button_history" model="history_label" font_id="4" alignment="cc" text_id="diary_story"/>
      <static name="button_picture" model="picture_label" font_id="4" alignment="cc" text_id="diary_pictures"/>
      <static name="button_scheme" model="history03_label" font_id="4" alignment="cc" text_id="diary_scheme"/>
      <static name="button_petition" model="petition_label" font_id="4" alignment="cc" text_id="diary_petition"/>
      <static name="button_comics_view" model="comics_view_label" font_id="4" alignment="cc" text_id="diary_view"/>
    </form>
  </resource>
</resources>
