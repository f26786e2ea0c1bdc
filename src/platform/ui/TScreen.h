#pragma once

namespace movra::platform::ui {

// `pixels` at 96 pixels per inch scaled to the screen's resolution, rounded.
int ScaleToScreen(int pixels);

} // namespace movra::platform::ui
