<?xml version="1.0" encoding="UTF-8"?>
<!-- The sounds the GUI library asks for by its own names, which a file's lower-case name cannot carry:
     each names its sound file in this folder. -->
<resources>
  <resource name="GUI_SOUND_SLIDER_TODDLER_SELECT" type="sound" file="slider_select.wav"/>
  <resource name="GUI_SOUND_SLIDER_TODDLER_CLICK" type="sound" file="slider_click.wav"/>
</resources>
