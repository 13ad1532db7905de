#pragma once

#include <initializer_list>

class QWidget;

// Names for the controls that show no text, label or hint of their own, and descriptions where
// the name alone does not say enough. A null name leaves the name to Qt; a null control is one
// of Qt's own that this version does not make.
struct AccessibleName {
    QWidget* control;
    const char* name;
    const char* description = nullptr;
};

void GiveAccessibleNames(std::initializer_list<AccessibleName> names);

// Gives each control of window that the desktop's screen reader would find without a name its
// hint as its name. Names taken from a text or a label are left to Qt, so that they follow the
// text when it changes (the captions of the extra fields).
void NameControls(QWidget* window);
