<?xml version="1.0" encoding="UTF-8"?>
<!-- The cover between the menu and the game: black over everything for the length of "appear", then
     "disappear". -->
<resources>
  <resource name="gui\windows\fade" type="form">
    <models>
      <model name="cover" order="0">
        <state name="appear" frames="0 1" speed="0.4"/>
        <state name="disappear" frames="0 1" speed="0.4"/>
      </model>
    </models>
    <shaders>
      <shader name="cover" diffuse="gui\windows\fade\pictures\black" clamp="1"/>
    </shaders>
    <form>
      <window name="cover" model="cover"/>
    </form>
  </resource>
</resources>
