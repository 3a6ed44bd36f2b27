#pragma once
// What the page may ask the game in the browser, for tests and for a look from the console:
// fizzrun_dump() and fizzrun_inspect(name) return the JSON of the script commands `dump` and
// `inspect`, fizzrun_script(lines) runs script lines and returns their exit status (0, 1 on a
// failed expect, 2 on a bad line), fizzrun_sound() whether the sound is open and how many voices
// play. The page wraps them as window.fizzrun.
#include "headless_driver.h"

namespace fizzrun {

// The driver the hooks use from now on.
void exposeToPage(HeadlessDriver& driver);

}  // namespace fizzrun
