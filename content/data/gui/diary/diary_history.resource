<?xml version="1.0" encoding="UTF-8"?>
<!-- The story page: its title; the comics viewer shows the pages found. -->
<resources>
  <resource name="gui\diary\diary_history" type="form">
    <models>
      <model name="title" order="5"/>
    </models>
    <form>
      <static name="history_title" model="title" font_id="2" color="0.35 0.18 0.08 1" text_id="diary_story_title"/>
    </form>
  </resource>
</resources>
