#pragma once
// fizzrun-author shapes: what a shape gate's and a shape wall's settings make of their pieces,
// written into every scene and template of the content folder; --check fails when a file's
// pieces do not follow their settings.
#include <string>

namespace fizzrun {

extern const char* const kShapesHelp;

// Applies the settings of every shape gate and wall and writes back the files they change. 0, or
// 2 when a file cannot be read or written.
int applyShapes(const std::string& contentDir);
// 0 when every gate's and wall's pieces follow their settings, 1 (with one line naming the file,
// the object and the field) when one does not, 2 when a file cannot be read.
int checkShapes(const std::string& contentDir);

}  // namespace fizzrun
