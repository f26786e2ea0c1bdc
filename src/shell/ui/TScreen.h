#pragma once

namespace movra::shell::ui {

// `pixels` at 96 pixels per inch scaled to the screen's resolution, rounded.
int ScaleToScreen(int pixels);

} // namespace movra::shell::ui
