#pragma once

// A test's handle on a running command: when QUIBRO_TEST_HOLD is "point=fifo" and the command
// reaches point, it waits until the test writes a byte to fifo (or kills it there). Nothing
// happens otherwise; the program never sets the variable itself.
void TestHold(const char* point);
