#include "record_editor.h"

RecordEditor::RecordEditor(TForm2& form, BookState& state, ContactTable& table, Prompts& prompts,
                           const CommandHandler& /*vari*/, QWidget* parent)
    : QWidget(parent), form_(form), state_(state), table_(table), prompts_(prompts)
{
}

void RecordEditor::Open(int /*number*/) {}

void RecordEditor::ExtraFieldFocused(int /*index*/) {}

void RecordEditor::Save() {}

void RecordEditor::Cancel() {}

void RecordEditor::ApplyCaption() {}
