#pragma once

#include <span>

class LabelledEdit;
class LimitedEdit;
class Prompts;
class QString;

// A number box takes whatever is typed, however long (a number cut while typing rings somebody
// else); a number pasted past its box is refused whole, and a message says how many characters
// the field holds and which shorter form of the pasted number fits.
void TakeWholeNumbers(LimitedEdit* box, const QString& field, int width, Prompts& prompts);

// That message for a number too long for field.
QString RefusedNumberMessage(const QString& field, int width, const QString& number);

// Before a save: each number longer than its box written in the first shorter form that fits
// (FitNumber), one message saying what was written. False, with a message naming the field,
// when a number does not fit in any form: nothing is to be saved.
bool FitNumbersForSave(std::span<LabelledEdit* const> boxes, Prompts& prompts);
