#pragma once

class QWidget;
class TForm1;
class TForm2;

// What a screen reader and a keyboard user need of the windows: accessible names, keys for the
// commands that have none, and the tab order. Each window runs its own at the end of its set-up.
void MakeAccessible(TForm1& form);
void MakeAccessible(TForm2& form);

// The chooser's tab order; run by every FormCreate, since each lists the books in new entries.
void OrderChooserTabs(TForm2& form);

// Gives each control of window that the desktop's screen reader would find without a name its
// hint as its name. Names taken from a text or a label are left to Qt, so that they follow the
// text when it changes (the captions of the extra fields).
void NameControls(QWidget* window);
