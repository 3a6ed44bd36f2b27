#pragma once
// The interface's component types (Canvas, RectNode, Panel, Image, Button, Text, TextInput) and
// asset kinds (pictures, fonts). Part of registerPlatformComponents().

namespace platform {

void registerUiComponents();

}  // namespace platform
