<?xml version="1.0" encoding="UTF-8"?>
<!-- The aims page (the journal never shows it). -->
<resources>
  <resource name="gui\diary\diary_goals" type="form">
    <models>
      <model name="title" order="5"/>
    </models>
    <form>
      <static name="goals_title" model="title" font_id="2" color="0.35 0.18 0.08 1" text_id="diary_goals_title"/>
    </form>
  </resource>
</resources>
