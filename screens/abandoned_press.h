#pragma once
// A failure while the focus leaves a control abandons the mouse press that moved the focus, as
// the failure path drops any mouse capture: the mouse button events still on their way are
// dropped until the event loop has run once more, so the button pressed never clicks.

void abandonMousePress();
