<?xml version="1.0" encoding="UTF-8"?>
<!-- The sprite textures of the characters: one shader per picture, switched as the animation runs. -->
<resources>
  <resource name="characters\cat_sit" type="shader" diffuse="characters\pictures\cat_sit" opacity="characters\pictures\cat_sit_opacity" clamp="1"/>
  <resource name="characters\cat_tail" type="shader" diffuse="characters\pictures\cat_tail" opacity="characters\pictures\cat_tail_opacity" clamp="1"/>
  <resource name="characters\owl_open" type="shader" diffuse="characters\pictures\owl_open" opacity="characters\pictures\owl_open_opacity" clamp="1"/>
  <resource name="characters\owl_closed" type="shader" diffuse="characters\pictures\owl_closed" opacity="characters\pictures\owl_closed_opacity" clamp="1"/>
</resources>
