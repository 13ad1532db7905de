/*
 * Keeps the form, the book state and the prompts by reference, so all three must outlive the
 * panel.
 */
#include "group_panel.h"

GroupPanel::GroupPanel(TForm2& form, BookState& state, Prompts& prompts, const CommandHandler& /*vari*/,
                       QWidget* parent)
    : QWidget(parent), form_(form), state_(state), prompts_(prompts)
{
}

void GroupPanel::Open() {}

void GroupPanel::Apply() {}

void GroupPanel::SelectorChanged() {}

void GroupPanel::Close() {}
