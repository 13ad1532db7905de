#pragma once

// The longest a window test waits for an event it expects (a box, a menu, a window shown, a
// focus moved). Only a guard against a hang, never a measure: a machine busy with other test
// programs, or building its font cache on a first run, may take seconds for what takes
// milliseconds on an idle one.
constexpr int EventGuardMs = 60000;
