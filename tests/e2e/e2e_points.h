// Window pixels (y down) of what the tests click or look at in the sample game, as its models and forms
// place them.
#pragma once

#include "e2e_support.h"

#include <string>

namespace e2e {

// Where a click only reads on: the floor of the study and of the attic, free of things to take.
constexpr ScreenPoint EMPTY_FLOOR{900, 650};

// The panel: the inventory's first slot (each next one 76 pixels to the right), the first hint button
// (each next one 30 to the right), the lens, the map and journal buttons and the game menu's button.
constexpr ScreenPoint FIRST_SLOT{182, 718};
constexpr int SLOT_STEP = 76;
constexpr ScreenPoint FIRST_HINT{859, 697};
constexpr int HINT_STEP = 30;
constexpr ScreenPoint LENS{124, 717};
constexpr ScreenPoint MAP_BUTTON{75, 717};
constexpr ScreenPoint JOURNAL_BUTTON{27, 717};
constexpr ScreenPoint PANEL_MENU{910, 732};
// A golden hint star in the hint button at that index.
inline bool HintShown(const fs::path& shot, int index) {
    const std::string rgb = Pixel(shot, FIRST_HINT.x + HINT_STEP * index, FIRST_HINT.y);
    return Channel(rgb, 0) > 200 && Channel(rgb, 1) > 170 && Channel(rgb, 2) < 140;
}
// The game menu's "exit to menu".
constexpr ScreenPoint GAME_MENU_EXIT{512, 564};

// The small map: the marker of the first location, and the arrow over the house.
constexpr ScreenPoint GATE_MARKER{278, 227};
constexpr ScreenPoint HOUSE_ARROW{374, 128};

// The study's drawer and the things in its close-up, and the note that ends the level.
constexpr ScreenPoint DRAWER{520, 473};
constexpr ScreenPoint COIN{392, 332};
constexpr ScreenPoint RING{612, 282};
constexpr ScreenPoint NOTE{520, 414};

// The attic: the painting and the way back from its close-up, the wall safe and its keypad's door, the
// chest and the crown in it.
constexpr ScreenPoint PAINTING{190, 293};
constexpr ScreenPoint CLOSE_UP_BACK{512, 626};
constexpr ScreenPoint SAFE{840, 393};
// A corner of the open wall safe, away from the card that flies out of its middle.
constexpr ScreenPoint SAFE_INSIDE{870, 360};
// The dark inside of the open wall safe.
inline bool WallSafeOpen(const fs::path& shot) {
    return Channel(Pixel(shot, SAFE_INSIDE.x, SAFE_INSIDE.y), 2) < 40;
}
constexpr ScreenPoint SAFE_DOOR{512, 633};
constexpr ScreenPoint CHEST{500, 558};
constexpr ScreenPoint CROWN{500, 474};

} // namespace e2e
