#pragma once

class QAbstractButton;

// Makes button its window's default: Enter presses it while it is on screen, unless the focus
// is on another push button, which Enter then presses.
void MakeDefaultButton(QAbstractButton* button);
