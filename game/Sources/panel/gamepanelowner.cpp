/*
 * Passes a hint dialog's key to the current location, or does nothing without one.
 */
#include "game/Sources/panel/gamepanelowner.h"

#include "game/Sources/location/location.h"

void GamePanelOwner::ShowLocationHint(const std::string& key) const {
    if (Location* location = GetLocation())
        location->ShowHintDialog(key);
}
